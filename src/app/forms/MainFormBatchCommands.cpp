// The main window's commands for files beside the one it shows: the batch
// conversion of raw files and the header viewer.

#include "app/forms/MainForm.h"

#include "filecommands/forms/FileHeaderForm.h"
#include "filecommands/forms/ProcessFilesForm.h"

void MainForm::WireBatchCommands()
{
    WireCommand(QStringLiteral("ProcessFilesItem"), [] { ShowProcessFilesForm(); });
    WireCommand(QStringLiteral("FileHeaderMenu"), [this] { ShowFileHeaderForm(this); });
}
