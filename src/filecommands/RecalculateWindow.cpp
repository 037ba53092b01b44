#include "filecommands/RecalculateWindow.h"

#include "filecommands/FileLoaders.h"
#include "instrument/WindowContext.h"
#include "util/UserServices.h"
#include "windowregistry/MainWindowSlots.h"

void RecalculateWindow(int slot)
{
    if (!WindowInUse(slot))
        return;
    const LogFileSet& files = InstInfo(slot).Files;
    const QString title = Window(slot).SlotInfo.Caption;
    if (files.RawFileNum != 0) {
        ShowErrorMessage(
            QStringLiteral("Data in '") + title + QStringLiteral("' are being saved to a file.  ") +
            QStringLiteral("Data that have already been saved to the file cannot be recalculated "
                           "until the file is closed and reopened for reading."));
    } else if (!files.LoadedRawFile.isEmpty()) {
        const QString rawFile = files.LoadedRawFile; // the reload may change the record
        LoadRawFileToGraph(rawFile, true, slot);
    } else if (!files.LoadedDatFile.isEmpty()) {
        ShowErrorMessage(QStringLiteral("Data in '") + title +
                         QStringLiteral("' will not be recalculated because they were read from a calibrated "
                                        "file.  "));
    }
}
