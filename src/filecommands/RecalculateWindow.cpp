/*
 * Decides from the window's file record whether its data can be calibrated again, and hands a
 * shown raw file back to the raw-file loader; the other cases end in a message or do nothing.
 */
#include "filecommands/RecalculateWindow.h"

#include "filecommands/FileLoaders.h"
#include "instrument/WindowContext.h"
#include "util/UserServices.h"

void RecalculateWindow(WindowContext& window)
{
    if (!window.SlotInfo.InUse)
        return;
    const LogFileSet& files = window.Record.Files;
    const QString title = window.SlotInfo.Caption;
    if (files.RawFileNum != 0) {
        ShowErrorMessage(
            QStringLiteral("Data in '") + title + QStringLiteral("' are being saved to a file.  ") +
            QStringLiteral("Data that have already been saved to the file cannot be recalculated "
                           "until the file is closed and reopened for reading."));
    } else if (!files.LoadedRawFile.isEmpty()) {
        const QString rawFile = files.LoadedRawFile; // the reload may change the record
        // With reread true the loader starts at LoadedRawPos when that is above zero, so it is the
        // group on display that is calibrated again.
        LoadRawFileToGraph(rawFile, true, window);
    } else if (!files.LoadedDatFile.isEmpty()) {
        ShowErrorMessage(QStringLiteral("Data in '") + title +
                         QStringLiteral("' will not be recalculated because they were read from a calibrated "
                                        "file.  "));
    }
}
