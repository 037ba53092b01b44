#include "instrument/HeldDataTitle.h"

#include "instrument/WindowContext.h"
#include "util/ConversionUtils.h"
#include "util/PathUtils.h"

namespace {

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

} // namespace

QString HeldDataTitle(const WindowContext& window)
{
    const LogFileSet& files = window.Record.Files;
    if (LogsOpen(files))
        return LogName(window.Slot(), files);
    if (!files.LoadedRawFile.isEmpty())
        return GetFileName(files.LoadedRawFile);
    if (!files.LoadedDatFile.isEmpty())
        return GetFileName(files.LoadedDatFile);
    return QString();
}
