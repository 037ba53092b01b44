// The main window's commands for files beside the one it shows: the batch
// conversion of raw files and the header viewer.

#include "app/forms/MainForm.h"

#include "filecommands/forms/FileHeaderForm.h"
#include "filecommands/forms/ProcessFilesForm.h"
#include "instrument/WindowContext.h"

void MainForm::WireBatchCommands()
{
    WireCommand(QStringLiteral("ProcessFilesItem"),
                [this] { ShowProcessFilesForm(m_window.CurrentCalFile, this); });
    WireCommand(QStringLiteral("FileHeaderMenu"), [this] { ShowFileHeaderForm(m_window, this); });
}
