// The main window's menus as one table: each item's name, caption, shortcut
// and state when the window is made. An item is enabled only once its command
// is wired (MainForm::WireCommand), so the items of commands still to come
// are shown but cannot be chosen.

#include "app/forms/MainForm.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <initializer_list>

namespace {

// Builds the menu bar from one static table. BuildMenus walks the table in order and AddItem turns
// each row into an action that carries the row's name as its object name, which is how the command
// code finds it later. The menus therefore have to exist before commands are wired by those names.
// Each action starts disabled whatever its row says; the row's own choice is kept in a property on
// the action.
enum ItemState : unsigned {
    Enabled = 0,
    Disabled = 1, // enabled later by what the window shows or is connected to
    Hidden = 2,   // never shown, or shown later
    Checkable = 4,
    // Contains the Checkable bit, so its value is 12 and a row marked Checked needs no separate
    // Checkable. A test for it must compare both bits.
    Checked = 8 | Checkable,
};

// Only a separator may leave the strings null: AddItem reads the first character of shortcut, so
// an item without a shortcut needs "". The state is unsigned because flags joined with | no longer
// have the enum's type.
struct MenuItemRow {
    const char* name; // nullptr: a separator
    const char* caption;
    const char* shortcut;
    unsigned state;
};

// The initializer_list does not own its rows, it only refers to them. They live as long as the
// table because each MenuRow is initialised in place there; a MenuRow filled by assignment from a
// temporary list would be left dangling.
struct MenuRow {
    const char* name;
    const char* caption;
    std::initializer_list<MenuItemRow> items;
};

// AddItem recognises it by the null name alone and returns before reading the other fields.
constexpr MenuItemRow Separator{nullptr, nullptr, nullptr, 0};

// Table order is the order on screen. The names are keys used by the wiring, the plot code and the
// instrument state display, so changing one here means changing it there; captions can change
// freely.
const MenuRow Menus[] = {
    {"File_menu",
     "&File",
     {
         {"New_File_Menu", "&New File", "Ctrl+N", Enabled},
         {"NewWindow_Menu", "New &Window", "Ctrl+W", Enabled},
         {"Open_File_menu", "&Open...", "Ctrl+O", Enabled},
         {"CloseFile_menu", "&Close", "", Disabled},
         {"SaveFileItem", "Save", "Ctrl+S", Disabled},
         {"SaveAsItem", "&Save As...", "", Disabled},
         {"FileHeaderMenu", "Show File &Header", "", Disabled},
         {"CopyToClipboard_menu", "Copy Graph to Clipboard", "Ctrl+C", Hidden | Disabled},
         {"OpenTuromenu", "Open Turo...", "Ctrl+D", Hidden},
         Separator,
         {"Preferences_menu", "General Pr&eferences...", "", Enabled},
         Separator,
         {"CloseWindowMenu", "Close Window", "", Hidden},
         {"Exit_Menu", "E&xit", "", Enabled},
     }},
    {"Inst_menu",
     "&Instrument",
     {
         {"Connect_menu", "&Connect...", "Ctrl+X", Enabled},
         {"Baud_menu", "Change &Baud Rate...", "", Disabled},
         {"Disconnect_menu", "&Disconnect", "", Disabled},
         {"Reset_menu", "Reset...", "", Enabled},
         Separator,
         {"Start_Stop_menu", "Start/Stop", "F5", Disabled},
         {"Sleep_menu", "Sleep", "F6", Disabled},
         {"SamplingOptionsMenu", "Sampling &Options...", "", Disabled},
         {"Date_Time_menu", "Set Date/&Time...", "", Disabled},
         {"Transfer_menu", "&Get Data From Instrument...", "Ctrl+G", Disabled},
         {"Terminal_menu", "Show &Terminal", "", Enabled},
         Separator,
         {"DoCalMenu", "Calibrate...", "", Enabled},
         {"Inst_Status_menu", "&About Instrument", "", Disabled},
     }},
    {"Processing_menu",
     "&Processing",
     {
         {"ViewCalItem", "&View Calibration File...", "", Disabled},
         {"SelectCalItem", "Se&lect Calibration File...", "", Enabled},
         {"SaveCalFileItem", "Save Calibration File...", "", Disabled},
         {"CompareCalItem", "Compare Calibrations...", "", Disabled},
         Separator,
         {"SigmaParamsItem", "Sigma Parameters...", "", Enabled},
         {"bbParamsItem", "Backscattering Parameters...", "", Enabled},
         Separator,
         {"ProcessFilesItem", "Process Raw Files...", "", Enabled},
     }},
    {"Graph_menu",
     "&Graph",
     {
         {"Vs_Depth_menu", "Plot vs &Depth", "", Checked},
         {"Vs_Time_menu", "Plot vs &Time", "", Checkable},
         {"Vs_Channel_menu", "Plot vs &Wavelength (in separate window)", "", Enabled},
         {"Turo_menu", "&Turo Profile", "", Hidden | Checkable},
         Separator,
         {"SigmaOffItem", "Show Uncorrected bb", "", Checkable},
         {"SigmaOnItem", "Show Sigma-corrected bb", "", Checkable},
         Separator,
         {"View_All_menu", "&Auto scale", "Ctrl+A", Disabled},
         {"Zoom_In_menu", "Zoom &In", "", Disabled},
         {"Zoom_Out_menu", "Zoom &Out", "", Disabled},
         {"Previous_menu", "Previous &Zoom", "Alt+Backspace", Disabled},
         Separator,
         {"Graph_Prefs_menu", "&Properties...", "", Enabled},
         {"ApplyDefaults_menu", "Apply De&fault Properties", "", Disabled},
         Separator,
         {"Print_menu", "&Print Graph...", "Ctrl+P", Disabled},
         {"ExportGraph_menu", "Export &Graph...", "", Disabled},
     }},
    {"Window_menu",
     "&Window",
     {
         {"Arrange_menu_0", "&Tile Graphs", "", Enabled},
         {"Arrange_menu_1", "&Stack Graphs", "", Enabled},
         {"Arrange_menu_2", "Tile Graphs Side by Side", "", Enabled},
         {"Arrange_menu_3", "Tile Graphs Top To Bottom", "", Enabled},
         Separator,
     }},
    {"Help_Menu",
     "&Help",
     {
         {"QuickStart_menu", "&Quick Start (opens in web browser)", "", Enabled},
         {"ReleaseNotesMenu", "&Release Notes (opens in web browser)", "", Enabled},
         {"UsersManualItem", "User's Manual (.pdf)", "", Enabled},
         Separator,
         {"VarkonWebItem", "Varkon Services Web Site", "", Enabled},
         Separator,
         {"About_menu", "&About Keldavine...", "", Enabled},
     }},
};

void AddItem(QMenu* menu, const MenuItemRow& row)
{
    // Has to come first, since the code below dereferences the caption, name and shortcut.
    if (!row.name) {
        menu->addSeparator();
        return;
    }
    // The menu owns the new action, so nothing here has to delete it.
    QAction* action = menu->addAction(QString::fromLatin1(row.caption));
    action->setObjectName(QString::fromLatin1(row.name));
    if (*row.shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
    // Must precede setChecked, because a check mark only counts on a checkable action.
    action->setCheckable((row.state & Checkable) != 0);
    // Compares the whole mask, since a plain non-zero test would also tick items that are merely
    // checkable. Vs_Time_menu has 4, and 4 & 12 is 4, so it stays unticked; Vs_Depth_menu has 12
    // and starts ticked.
    action->setChecked((row.state & Checked) == Checked);
    // A hidden action does not answer its shortcut either, so Ctrl+D does nothing while
    // OpenTuromenu is hidden.
    action->setVisible((row.state & Hidden) == 0);
    // Records the state the table asks for, which the setEnabled(false) below would otherwise
    // lose: true for Open_File_menu (0), false for SaveAsItem (1) and for CopyToClipboard_menu
    // (Hidden | Disabled, 3).
    action->setProperty(DesignEnabledProperty, (row.state & Disabled) == 0);
    action->setEnabled(false); // until its command is wired
}

} // namespace

void MainForm::BuildMenus()
{
    for (const MenuRow& row : Menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(row.caption));
        // Menus need names as well as items: the instrument state display refers to File_menu,
        // Inst_menu, Graph_menu and Help_Menu by them.
        menu->setObjectName(QString::fromLatin1(row.name));
        for (const MenuItemRow& item : row.items)
            AddItem(menu, item);
        // This menu is remembered because its contents can change after it is built. Its rows end
        // with a separator, which sets off whatever is added later; Qt does not draw a trailing
        // separator while nothing follows it.
        if (menu->objectName() == QLatin1String("Window_menu"))
            m_windowMenu = menu;
    }
}
