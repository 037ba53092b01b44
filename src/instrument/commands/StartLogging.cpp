#include "instrument/commands/StartLogging.h"

#include "instrument/WindowContext.h"

namespace {

OpenDataFilesFunction& OpenDataFiles()
{
    static OpenDataFilesFunction open;
    return open;
}

EnableWindowTickFunction& EnableWindowTick()
{
    static EnableWindowTickFunction enable;
    return enable;
}

} // namespace

OpenDataFilesFunction InstallOpenDataFiles(OpenDataFilesFunction open)
{
    return std::exchange(OpenDataFiles(), std::move(open));
}

EnableWindowTickFunction InstallEnableWindowTick(EnableWindowTickFunction enable)
{
    return std::exchange(EnableWindowTick(), std::move(enable));
}

int16_t OpenDataFilesFor(WindowContext& window, const QString& rawFileType, bool withCalibratedLog)
{
    if (!OpenDataFiles())
        return 0;
    return OpenDataFiles()(window, rawFileType, withCalibratedLog);
}

int16_t PrepareStartLogging(WindowContext& window)
{
    const LogFileSet& files = window.Record.Files;
    if (files.RawFileNum == 0 && files.DatFileNum == 0 && OpenDataFiles()) {
        if (OpenDataFiles()(window, QStringLiteral("raw"), true) == -1)
            return -1;
    }
    if (EnableWindowTick())
        EnableWindowTick()(window);
    return 1;
}

int16_t PrepareStartLogging(int slot)
{
    return PrepareStartLogging(Window(slot));
}
