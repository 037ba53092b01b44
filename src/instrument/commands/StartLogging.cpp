/*
 * Both functions open logs through the window's view; when preparing a start, only the answer -1
 * ends it early, before the tick is started.
 */
#include "instrument/commands/StartLogging.h"

#include "instrument/WindowContext.h"

int16_t OpenDataFilesFor(WindowContext& window, const QString& rawFileType, bool withCalibratedLog)
{
    return window.View().OpenLogs(rawFileType, withCalibratedLog);
}

int16_t PrepareStartLogging(WindowContext& window)
{
    const LogFileSet& files = window.Record.Files;
    if (!LogsOpen(files) && window.View().OpenLogs(QStringLiteral("raw"), true) == -1)
        return -1;
    window.View().StartTick();
    return 1;
}
