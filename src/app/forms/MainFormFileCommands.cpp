// The file commands of the main window: Save and Close, and what the window
// shows of its logs (the Close items, the sigma choice while a Lumivane logs).

#include "app/forms/MainForm.h"

#include "instrument/WindowContext.h"

#include "filecommands/LogFiles.h"

#include <QRadioButton>

void MainForm::WireFileCommands()
{
    WireCommand(QStringLiteral("CloseFile_menu"), [this] { CloseFileCommand(m_window); });
    WireCommand(QStringLiteral("CloseFileButton"), [this] { CloseFileCommand(m_window); });
    WireCommand(QStringLiteral("SaveFileItem"), [this] { SaveFileMenuCommand(m_window); });
}

void MainForm::ShowFileControls(bool logsOpen, bool sigmaLocked)
{
    SetCommandEnabled(QStringLiteral("CloseFile_menu"), logsOpen);
    SetCommandEnabled(QStringLiteral("FileHeaderMenu"), false);
    if (QWidget* button = Control(QStringLiteral("CloseFileButton")))
        button->setVisible(logsOpen);
    for (const char* name : {"SigmaOption_0", "SigmaOption_1"}) {
        if (QWidget* option = Control(QString::fromLatin1(name)))
            option->setEnabled(!sigmaLocked);
    }
    // The menu items choose the same options, so they are locked with them.
    for (const char* name : {"SigmaOffItem", "SigmaOnItem"})
        SetCommandEnabled(QString::fromLatin1(name), !sigmaLocked);
}
