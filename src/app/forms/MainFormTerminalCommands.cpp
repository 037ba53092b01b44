// The main window's terminal: made hidden when the window loads, shown by
// "Show Terminal" and the terminal button, and handed the main window's
// commands it repeats.

#include "app/forms/MainForm.h"

#include "instdialogs/forms/TermulatorForm.h"
#include "instrument/WindowContext.h"

#include <QAction>
#include <utility>

namespace {

// The terminal's items that do what the main window's item of the other
// name does.
constexpr std::pair<const char*, const char*> RepeatedItems[] = {
    {"Open_File_menu", "Open_File_menu"},
    {"SaveFileItem", "SaveFileItem"},
    {"SaveAsItem", "SaveAsItem"},
    {"CloseFile_menu", "CloseFile_menu"},
    {"Exit_Menu", "Exit_Menu"},
    {"Sampling_options_menu", "SamplingOptionsMenu"},
    {"Set_date_time_menu", "Date_Time_menu"},
    {"transfer_files_menu", "Transfer_menu"},
    {"DoCalMenu", "DoCalMenu"},
    {"Inst_Status_menu", "Inst_Status_menu"},
};

} // namespace

void MainForm::WireTerminalCommands()
{
    for (const char* name : {"Terminal_menu", "Termulator_Button"}) {
        WireCommand(QString::fromLatin1(name), [this] {
            if (TermulatorForm* terminal = TerminalOf(m_window))
                terminal->ShowTerminal();
        });
    }
}

void MainForm::MakeTerminal()
{
    WindowContext& window = m_window;
    if (TerminalOf(window))
        return;
    auto* terminal = new TermulatorForm(window, this);
    for (const auto& [own, main] : RepeatedItems) {
        const QString mainName = QString::fromLatin1(main);
        if (!HasCommand(mainName))
            continue; // stays off until the main window has the command
        QAction* item = MenuItem(mainName);
        terminal->WireCommand(QString::fromLatin1(own), [item] { item->trigger(); });
    }
    // The terminal's Save As is usable exactly while this window's is: both
    // go with the graph commands.
    QAction* saveAs = MenuItem(QStringLiteral("SaveAsItem"));
    const auto followSaveAs = [terminal](bool enabled) {
        terminal->SetCommandEnabled(QStringLiteral("SaveAsItem"), enabled);
    };
    followSaveAs(saveAs->isEnabled());
    connect(saveAs, &QAction::enabledChanged, terminal, followSaveAs);
    if (HasCommand(QStringLiteral("New_File_Menu"))) {
        terminal->WireCommand(QStringLiteral("New_File_Menu"), [this, terminal] {
            newFile();
            terminal->activateWindow(); // the terminal takes the focus back
        });
    }
    terminal->ShowTitle();
}
