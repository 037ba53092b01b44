// The terminal's menus and what it takes over from its main window: the
// instrument state, the status texts, the captions and the Window menu.

#include "instdialogs/forms/TermulatorForm.h"

#include "instdialogs/DisconnectCommand.h"
#include "instdialogs/StartCommand.h"
#include "instdialogs/forms/BaudRateForm.h"
#include "instdialogs/forms/ConnectForm.h"
#include "instdialogs/forms/InstrumentStatusDisplay.h"
#include "instdialogs/forms/ResetForm.h"
#include "instdialogs/forms/WindowMenuChoice.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/InstrumentCommands.h"
#include "instrument/commands/InstrumentStatus.h"
#include "instrument/connection/ConnectionMenus.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"
#include "mainwindows/WindowMenu.h"

#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <initializer_list>

namespace {

// A row's caption and shortcut may be null only when its name is: BuildMenus skips on the null
// name before it reads either. An item without a shortcut therefore has "", not nullptr.
struct ItemRow {
    const char* name; // nullptr: a separator
    const char* caption;
    const char* shortcut;
};

// The items list only points at its array. The arrays live as long as the program because Menus is
// a static object initialized directly from braces; a row assigned from a temporary list would be
// left pointing at nothing.
struct MenuRow {
    const char* name;
    const char* caption;
    std::initializer_list<ItemRow> items;
};

constexpr ItemRow Separator{nullptr, nullptr, nullptr};

// The names become the object names by which findChild, MenuItem and WireCommand find a menu or
// item, so renaming one here means renaming it at each of those places as well. The Window menu
// ends with a separator because BuildWindowMenu appends the window entries below it.
const MenuRow Menus[] = {
    {"File_menu",
     "&File",
     {
         {"New_File_Menu", "&New File", "Ctrl+N"},
         {"Open_File_menu", "&Open", ""},
         {"SaveFileItem", "Save", "Ctrl+S"},
         {"SaveAsItem", "Save As...", ""},
         {"CloseFile_menu", "Close File", ""},
         Separator,
         {"Close_Termulator_Menu", "&Close Terminal", ""},
         {"Exit_Menu", "E&xit Keldavine", ""},
     }},
    {"Inst_menu",
     "&Instrument",
     {
         {"Connect_menu", "&Connect...", "Ctrl+X"},
         {"Baud_menu", "Change &Baud Rate...", ""},
         {"Disconnect_menu", "&Disconnect", ""},
         {"Reset_menu", "Reset...", ""},
         Separator,
         {"Start_Stop_menu", "Start/Stop", "F5"},
         {"Sleep_menu", "Sleep", "F6"},
         {"Sampling_options_menu", "Sampling &Options...", ""},
         {"Set_date_time_menu", "Set Date/&Time...", ""},
         {"transfer_files_menu", "&Get Data From Instrument...", "Ctrl+G"},
         Separator,
         {"DoCalMenu", "Calibrate...", ""},
         {"Inst_Status_menu", "&About Instrument", ""},
     }},
    {"Window_menu",
     "&Window",
     {
         {"Arrange_menu_0", "Tile Graphs Left to Right", ""},
         {"Arrange_menu_1", "Tile Graphs Top to Bottom", ""},
         {"Arrange_menu_2", "Stack Graphs", ""},
         Separator,
     }},
};

// Items whose state follows the main window's (its connection, or for Save
// As its graph commands); they start off.
const char* const FollowingItems[] = {
    "Baud_menu",          "Disconnect_menu",     "Start_Stop_menu",  "Sleep_menu",   "Sampling_options_menu",
    "Set_date_time_menu", "transfer_files_menu", "Inst_Status_menu", "SaveFileItem", "CloseFile_menu",
    "SaveAsItem"};

// The terminal's own names of the controls the instrument state display
// reaches.
const InstrumentStatusNames TerminalStatusNames = [] {
    // Filled in once, when the program's static objects are initialized, and const from then on.
    InstrumentStatusNames names;
    names.statusTexts = {"StatusPanel_1"};
    names.connectButton = "AutoDetect_Button";
    names.samplingOptionsItem = "Sampling_options_menu";
    names.dateTimeItem = "Set_date_time_menu";
    names.transferItem = "transfer_files_menu";
    names.menus = {"File_menu", "Inst_menu"};
    names.connectedPanels = {"StatusPanel_2", "StatusPanel_3", "StatusPanel_4", "StatusPanel_5"};
    return names;
}();

} // namespace

// Turns the Menus table into menus in two passes: the first creates the items, all disabled, and
// the second marks the ones that follow the main window. It has to run before anything is wired or
// looked up by name.
void TermulatorForm::BuildMenus()
{
    for (const MenuRow& row : Menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(row.caption));
        menu->setObjectName(QString::fromLatin1(row.name));
        for (const ItemRow& item : row.items) {
            if (!item.name) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            // Tests the first character: "" starts with its terminator and gets no shortcut, while
            // "F5" does.
            if (*item.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            action->setProperty("designEnabled", true);
            action->setEnabled(false); // until it has its command
        }
    }
    // Needs the finished menus, and the result of MenuItem is used unchecked, so each name in
    // FollowingItems must also stand in Menus.
    for (const char* name : FollowingItems)
        MenuItem(QString::fromLatin1(name))->setProperty("designEnabled", false);
    // Kept for ShowConnectionMenus and BuildWindowMenu, which use these two pointers without a
    // check.
    m_instrumentMenu = findChild<QMenu*>(QStringLiteral("Inst_menu"));
    m_windowMenu = findChild<QMenu*>(QStringLiteral("Window_menu"));
}

void TermulatorForm::WireOwnCommands()
{
    // The lambdas capture this reference by reference, which binds them to the WindowContext
    // itself and not to the local name, so they stay valid after this method returns, for as long
    // as the window exists.
    WindowContext& window = m_window;
    WireCommand(QStringLiteral("AutoDetect_Button"), [this] { ConnectClicked(); });
    WireCommand(QStringLiteral("Start_Button"), [&window] { StartCommand(window); });
    WireCommand(QStringLiteral("Stop_Button"), [&window] { StopCommand(window); });
    // Only hides: the queue, both boxes and the display choice stay (the
    // title bar's close starts the terminal afresh).
    WireCommand(QStringLiteral("Close_Termulator_Menu"), [this] { hide(); });
    WireCommand(QStringLiteral("Connect_menu"), [this, &window] { ShowConnectDialog(window, this); });
    WireCommand(QStringLiteral("Baud_menu"), [this, &window] {
        // The form lives on the stack: exec returns only once the dialog is closed, and the form
        // is destroyed right after.
        BaudRateForm form(window, this);
        form.exec();
    });
    WireCommand(QStringLiteral("Disconnect_menu"), [this, &window] { DisconnectCommand(window, this); });
    WireCommand(QStringLiteral("Reset_menu"), [this, &window] {
        // The reset dialog gets its way to the connect dialog as a callback, so that one too is
        // opened with this terminal as its owner.
        ResetForm form(
            window, [this, &window] { ShowConnectDialog(window, this); }, this);
        form.exec();
    });
    WireCommand(QStringLiteral("Start_Stop_menu"), [&window] { StartStopCommand(window); });
    WireCommand(QStringLiteral("Sleep_menu"), [&window] { SleepCommand(window); });
    // The mode is captured by value because the loop variable is gone when the item is clicked.
    // The number in the name is the mode handed on: "Arrange_menu_2" calls ArrangeWindows(2).
    for (int mode = 0; mode < 3; ++mode)
        WireCommand(QStringLiteral("Arrange_menu_%1").arg(mode), [mode] { ArrangeWindows(mode); });
}

// Detecting() is true only during this call. The Connect menu item opens the same dialog directly
// and leaves the flag false.
void TermulatorForm::ConnectClicked()
{
    m_detecting = true;
    ShowConnectDialog(m_window, this);
    m_detecting = false;
    m_command->setFocus();
}

// The drawing is shared code: TerminalStatusNames tells it which of this window's controls to
// reach, and the callback makes it switch items through SetCommandEnabled instead of on the action
// directly.
void TermulatorForm::ShowInstrumentStatus(bool redrawn)
{
    ShowInstrumentStatusOn(
        *this, TerminalStatusNames,
        [this](const QString& name, bool enabled) { SetCommandEnabled(name, enabled); },
        m_window.StatusControls, redrawn);
}

void TermulatorForm::ShowStatusText(const QString& text)
{
    // The label is found by name and used unchecked, so the controls must have been built first.
    // The instrument state display is given this same panel for its status text.
    findChild<QLabel*>(QStringLiteral("StatusPanel_1"))->setText(text);
}

void TermulatorForm::SetElapsedTime(const QString& text)
{
    findChild<QLabel*>(QStringLiteral("StatusPanel_2"))->setText(text);
}

void TermulatorForm::ShowConnectionMenus()
{
    const ConnectionMenuState state = ConnectionMenusFor(m_window);
    m_instrumentMenu->setTitle(state.InstrumentMenuCaption);
    SetCommandEnabled(QStringLiteral("DoCalMenu"), state.CalibrateEnabled);
}

void TermulatorForm::ShowTitle()
{
    const QString& caption = m_window.SlotInfo.TerminalCaption;
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Terminal Emulator") : caption);
}

// Entries are reused by index and never removed, only hidden. If the menu had four entries and now
// needs two, AddWindows_menu_0 and _1 get new texts and keys, while _2 and _3 are hidden until the
// list grows again.
void TermulatorForm::BuildWindowMenu()
{
    const bool anyWindow = CountOpenWindows() > 0;
    for (int mode = 0; mode < 3; ++mode)
        SetCommandEnabled(QStringLiteral("Arrange_menu_%1").arg(mode), anyWindow);
    const std::vector<WindowMenuEntry> entries =
        WindowMenuEntries(m_window.Slot(), WindowMenuOwner::Terminal);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int index = int(i);
        QAction* action = MenuItem(QStringLiteral("AddWindows_menu_%1").arg(index));
        if (!action) {
            action = m_windowMenu->addAction(QString());
            action->setObjectName(QStringLiteral("AddWindows_menu_%1").arg(index));
            action->setCheckable(true);
            // Connected only when the action is created; connecting on each rebuild would run the
            // choice several times per click. The lambda needs just the index, since the key is
            // read from the action when it is clicked.
            connect(action, &QAction::triggered, this, [this, index] { SelectWindowEntry(index); });
        }
        action->setText(entries[i].Caption);
        action->setData(entries[i].Key);
        action->setChecked(entries[i].Checked);
        // A reused action may have been hidden by an earlier, shorter list.
        action->setVisible(true);
    }
    // Has no upper bound: the indexes are created without gaps, so the first name not found marks
    // the end.
    for (int i = int(entries.size());; ++i) {
        QAction* action = MenuItem(QStringLiteral("AddWindows_menu_%1").arg(i));
        if (!action)
            break;
        action->setVisible(false);
    }
}

void TermulatorForm::SelectWindowEntry(int index)
{
    QAction* action = MenuItem(QStringLiteral("AddWindows_menu_%1").arg(index));
    if (!action)
        return;
    // Qt has already flipped the check mark of a checkable action when triggered arrives. Clicking
    // another window's entry would leave that one ticked too, and clicking the terminal's own
    // would untick it, hence the setChecked below.
    const WindowMenuChoice choice = WindowMenuChoiceForKey(action->data().toString());
    // The check mark stays on this terminal's own entry.
    action->setChecked(choice.Slot == m_window.Slot() && choice.Target == WindowMenuTarget::TerminalWindow);
    ShowWindowMenuChoice(choice);
}

// Makes this terminal's window the current one, then copies what may have changed in the main
// window while the terminal was inactive. The slot is set first, so that the menus rebuilt at the
// end are built with it in place.
void TermulatorForm::Activated()
{
    const int slot = m_window.Slot();
    CurrentWindowIndex = slot;
    SetActiveMainForm(slot);
    // The File menu and its Close File item as the main window has them.
    if (QObject* main = m_window.SlotInfo.Form.data()) {
        // Both windows use the same object names for these. Where the main window lacks one, the
        // terminal's own keeps its state. Disabling the menu's action greys the whole menu in the
        // menu bar.
        if (auto* fileMenu = main->findChild<QMenu*>(QStringLiteral("File_menu")))
            findChild<QMenu*>(QStringLiteral("File_menu"))
                ->menuAction()
                ->setEnabled(fileMenu->menuAction()->isEnabled());
        if (auto* closeFile = main->findChild<QAction*>(QStringLiteral("CloseFile_menu")))
            SetCommandEnabled(QStringLiteral("CloseFile_menu"), closeFile->isEnabled());
    }
    // A Fathra or Nerio sends decimal lines only: nothing to choose.
    m_dataDisplay->setVisible(!IsFathraOrNerio(m_window.Record.Instrument.DeviceType));
    RebuildWindowMenus();
}
