#include "mainwindows/WindowTitles.h"

#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"
#include "util/ConversionUtils.h"
#include "util/PathUtils.h"

namespace {

bool PortOpen(WindowContext& window)
{
    return window.Link().PortOpen();
}

QString PortText(const InstrumentRecord& record)
{
    return QStringLiteral("Port") + LeadingBlankNumberText(record.CommPort);
}

// The name of the open logs: "untitled" (and the window's number after the
// first) until the user names them, else the names of the files they were
// saved to: "cast (raw, dat)" for a pair of one name.
QString LogName(int slot, const LogFileSet& files)
{
    if (files.Untitled) {
        if (slot == 0)
            return QStringLiteral("untitled");
        return QStringLiteral("untitled") + LeadingBlankNumberText(slot + 1);
    }
    const bool raw = files.RawFileNum != 0 && !files.RawFileName.isEmpty();
    const bool dat = files.DatFileNum != 0 && !files.DatFileName.isEmpty();
    if (raw && dat) {
        if (GetBaseName(files.RawFileName) != GetBaseName(files.DatFileName))
            return GetFileName(files.RawFileName) + QStringLiteral(", ") + GetFileName(files.DatFileName);
        return GetBaseName(files.RawFileName) + QStringLiteral(" (") + GetExtension(files.RawFileName) +
               QStringLiteral(", ") + GetExtension(files.DatFileName) + QStringLiteral(")");
    }
    if (!raw && !dat)
        return GetFileName(files.RawFileNum != 0 ? files.RawFileName : files.DatFileName);
    return GetFileName(raw ? files.RawFileName : files.DatFileName);
}

QString WindowName(WindowContext& window)
{
    const InstrumentRecord& record = window.Record;
    const LogFileSet& files = record.Files;
    const QString& serial = record.Instrument.Serial;
    if (LogsOpen(files)) {
        QString name = LogName(window.Slot(), files);
        if (PortOpen(window)) {
            if (!serial.isEmpty())
                name += QStringLiteral(" (") + serial + QStringLiteral(")");
            else
                name += QStringLiteral(" ") + PortText(record);
        }
        return name;
    }
    if (!files.LoadedRawFile.isEmpty())
        return GetFileName(files.LoadedRawFile);
    if (!files.LoadedDatFile.isEmpty())
        return GetFileName(files.LoadedDatFile);
    if (PortOpen(window))
        return serial.isEmpty() ? QStringLiteral(" ") + PortText(record) : serial;
    return QStringLiteral("No connection");
}

} // namespace

QString MainWindowTitleText(WindowContext& window)
{
    return WindowName(window) + ProgramTitleSuffix;
}

QString TerminalTitleText(WindowContext& window)
{
    QString title;
    if (PortOpen(window)) {
        title = PortText(window.Record);
        if (!window.Record.Instrument.Serial.isEmpty())
            title += QStringLiteral(" (") + window.Record.Instrument.Serial + QStringLiteral(")");
    }
    return title + QStringLiteral(" Terminal") + ProgramTitleSuffix;
}

void UpdateWindowTitles(WindowContext& window)
{
    MainWindowSlot& info = window.SlotInfo;
    info.Caption = MainWindowTitleText(window);
    info.TerminalCaption = TerminalTitleText(window);
    ShowStoredWindowTitles(window.Slot());
    RebuildWindowMenus();
}

QString TitleWithoutProgramName(const QString& title)
{
    const qsizetype at = title.indexOf(ProgramTitleSuffix, 0, Qt::CaseInsensitive);
    return at < 0 ? title : title.left(at);
}
