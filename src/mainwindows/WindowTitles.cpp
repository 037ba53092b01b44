/*
 * Builds the titles of a main window and its terminal from the window's logs, held data, port and
 * sensor. UpdateWindowTitles stores both captions before it has them shown and the menus rebuilt,
 * because the menu entries are made from the stored captions.
 */
#include "mainwindows/WindowTitles.h"

#include "instrument/HeldDataTitle.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"
#include "util/ConversionUtils.h"

namespace {

bool PortOpen(WindowContext& window)
{
    return window.Link().PortOpen();
}

QString PortText(const InstrumentRecord& record)
{
    return QStringLiteral("Port") + LeadingBlankNumberText(record.CommPort);
}

// The serial number of the sensor on the window's port, as the port's owner
// knows it; "" when nobody said who they are (or said no serial number).
QString SerialOnPort(const WindowContext& window)
{
    return window.OnPort.SensorOnPort() ? window.OnPort.Sensor().Serial : QString();
}

QString WindowName(WindowContext& window)
{
    const InstrumentRecord& record = window.Record;
    const LogFileSet& files = record.Files;
    const QString serial = SerialOnPort(window);
    const QString held = HeldDataTitle(window);
    // Open logs take precedence, and an open port only adds to their name: the serial number in
    // brackets, or the port while no serial number is known. A held title "untitled 2" becomes
    // "untitled 2 (AB-1234)" or "untitled 2 Port 4".
    if (LogsOpen(files)) {
        QString name = held;
        if (PortOpen(window)) {
            if (!serial.isEmpty())
                name += QStringLiteral(" (") + serial + QStringLiteral(")");
            else
                name += QStringLiteral(" ") + PortText(record);
        }
        return name;
    }
    // Without open logs the held title stands alone, even while the port is open; port and sensor
    // name the window only when nothing is held.
    if (!held.isEmpty())
        return held;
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
    // With the port closed the title stays empty here, so the result begins with the blank of "
    // Terminal".
    if (PortOpen(window)) {
        title = PortText(window.Record);
        if (const QString serial = SerialOnPort(window); !serial.isEmpty())
            title += QStringLiteral(" (") + serial + QStringLiteral(")");
    }
    return title + QStringLiteral(" Terminal") + ProgramTitleSuffix;
}

void UpdateWindowTitles(WindowContext& window)
{
    MainWindowSlot& info = window.SlotInfo;
    info.Caption = MainWindowTitleText(window);
    info.TerminalCaption = TerminalTitleText(window);
    // Only the slot is passed on, so the new captions must already be in SlotInfo.
    ShowStoredWindowTitles(window.Slot());
    RebuildWindowMenus();
}

QString TitleWithoutProgramName(const QString& title)
{
    // Cuts at the first occurrence of the suffix, in any letter case, and drops whatever follows
    // it too.
    const qsizetype at = title.indexOf(ProgramTitleSuffix, 0, Qt::CaseInsensitive);
    return at < 0 ? title : title.left(at);
}
