// The program's small commands on the main window: New File, the reset
// dialog (the Instrument menu's item and the terminal call it), the general
// preferences, the help documents, the web site and the about box. The open, print, sampling-options,
// instrument-information and graph properties items get their commands with their dialogs.

#include "app/forms/MainForm.h"

#include "app/AboutBoxTexts.h"
#include "app/Startup.h"
#include "app/forms/AboutVarkonLabs.h"
#include "app/forms/PreferencesForm.h"
#include "instdialogs/forms/ConnectForm.h"
#include "instdialogs/forms/ResetForm.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/StartLogging.h"
#include "util/ProgramFolders.h"
#include "util/UserServices.h"

void MainForm::WireProgramCommands()
{
    WireCommand(QStringLiteral("New_File_Menu"), [this] { newFile(); });
    WireCommand(QStringLiteral("Preferences_menu"), [this] { ShowPreferences(this); });
    WireCommand(QStringLiteral("QuickStart_menu"),
                [] { ShowResultMessage(ShowHelpFile(QStringLiteral("quickstart.htm"))); });
    WireCommand(QStringLiteral("ReleaseNotesMenu"), [] { ShowResultMessage(ShowReleaseNotes()); });
    WireCommand(QStringLiteral("UsersManualItem"),
                [] { ShowResultMessage(ShowHelpFile(QStringLiteral("Manual.pdf"))); });
    WireCommand(QStringLiteral("VarkonWebItem"),
                [this] { ShellOpen(QString::fromUtf8(ProgramWebAddress), this); });
    WireCommand(QStringLiteral("About_menu"), [this] { ShowAboutBox(this); });
}

void MainForm::newFile()
{
    WindowContext& window = m_window;
    if (!window.OnPort.IsOwnSensor())
        ShowConnectDialog(m_window, this);
    if (window.OnPort.IsOwnSensor())
        OpenDataFilesFor(window, QStringLiteral("raw"), true);
}

void MainForm::ResetCommand()
{
    ResetForm dialog(
        m_window, [this] { ShowConnectDialog(m_window, this); }, this);
    dialog.exec();
}
