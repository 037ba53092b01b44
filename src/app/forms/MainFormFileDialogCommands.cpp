// The file commands of the main window that ask for a file: Open and Save As
// (menu items and the tool row's open and save buttons; the save button
// always asks for names).

#include "app/forms/MainForm.h"

#include "instrument/WindowContext.h"

#include "filecommands/OpenCommands.h"
#include "filecommands/SaveAsCommand.h"

#include <QWidget>

void MainForm::WireFileDialogCommands()
{
    WireCommand(QStringLiteral("Open_File_menu"), [this] { OpenFileCommand(m_window); });
    WireCommand(QStringLiteral("Load_Button"), [this] { OpenFileCommand(m_window); });
    WireCommand(QStringLiteral("SaveAsItem"), [this] { SaveAsMenuCommand(m_window); });
    WireCommand(QStringLiteral("Save_Button"), [this] { SaveAsMenuCommand(m_window); });
}

void MainForm::ShowLoadedFileControls()
{
    SetCommandEnabled(QStringLiteral("CloseFile_menu"), true);
    SetCommandEnabled(QStringLiteral("FileHeaderMenu"), true);
    if (QWidget* button = Control(QStringLiteral("CloseFileButton")))
        button->setVisible(true);
}
