#pragma once
// The steps of a main window's life that the work of other folders fills
// in: parts of the tick, of loading and of closing a window, and of start-up.
// The program installs them once at start-up (InstallProgramWindowHooks, in
// app/forms/ProgramHooks.cpp, one line per hook); until a hook is installed
// its step does what the program can do without it, as told at each one.
// Tests install the hooks they need.

#include <QRect>
#include <QString>
#include <functional>

struct MainWindowHooks {
    // The tick (WindowTick.h), in its order, after the input side has read
    // the port and queued the window's lines. The reply parser handles the
    // pending command; default: nothing is parsed.
    std::function<void(int slot)> processCommandReply;
    // The terminal window's refresh. Default: nothing (no terminal).
    std::function<void(int slot)> updateTerminal;
    // The instrument state display; force redraws an unchanged state.
    // Default: nothing.
    std::function<void(int slot, bool force)> updateInstrumentStatus;
    // The live-line stage: takes queued lines, calibrates, logs and plots
    // them. Default: nothing, so the lines wait in the window's queue.
    std::function<void(int slot)> liveLines;

    // Closing a window (PrepToCloseForm), each returning -1 to keep it open.
    // The calibration dialog working for the window may close (it has asked
    // about its unsaved data and stopped its procedure) and is closed;
    // default 1.
    std::function<int(int slot)> closeCalWindow;
    // Closes the log files, asking first whether to keep unsaved data;
    // default 0 (no logs).
    std::function<int(int slot, bool force)> closeDataFiles;
    // Offers to save a changed calibration; default 0.
    std::function<int(int slot)> promptSaveCalChanges;
    // The disconnect command: offers to stop or put the sensor to sleep and
    // closes the port; leaves DialogAnswer at -1 when the user cancelled.
    // Default: DialogAnswer 1 and the port closed.
    std::function<void(int slot)> disconnectCommand;

    // Loading a window. Loads a calibration file into the window (and, with
    // setType, makes its device type the window's and sets the chart up);
    // default: nothing loads.
    std::function<void(const QString& path, int slot, bool setType)> loadCalFileForWindow;
    // Lays the chart out for the window's device type; default nothing.
    std::function<void(int slot)> setUpChartForInstrument;
    // Applies the stored graph defaults to the window; default nothing.
    std::function<void(int slot)> applyGraphDefaults;
    // Switches the window to plotting against time; default: only the plot
    // mode changes.
    std::function<void(int slot)> vsTimeCommand;
    // Colours the legend panel's colour buttons from the stored graph
    // defaults; default: the buttons keep the button face.
    std::function<void(int slot)> loadChannelColors;
    // A new window opened from another starts with its chart look and plot
    // mode; default nothing.
    std::function<void(int fromSlot, int toSlot)> copyGraphSettings;
    // Brings forward a window's companion that a Window menu entry names:
    // its calibration dialog, terminal or spectrum window
    // (WindowMenuTarget); default nothing (none of them exists yet).
    std::function<void(int slot, int target)> showCompanionWindow;
    // Plot vs Wavelength on a Lumivane window: shows the window's spectrum
    // window, made anew (its parent the window's slot) when create is set
    // (the window has none). Default: none; the menu item stays off.
    std::function<void(int slot, bool create)> showSpectrumWindow;
    // Puts a window's spectrum window at a place on the screen (when the
    // windows are arranged); default nothing.
    std::function<void(int slot, const QRect& place)> placeSpectrumWindow;
    // A main window was activated (also through its terminal): the forced
    // status refresh, the titles and the instrument menus. Default: the
    // titles.
    std::function<void(int slot)> updateConnectionMenus;

    // Start-up. Shows the sigma parameters dialog when a table file it names
    // is missing; default nothing. Connects the first window as the
    // preferences ask: mode 1 with the connect dialog's settings, any other
    // non-zero mode by searching; default nothing.
    std::function<void()> showSigmaParamsDialog;
    std::function<void(int mode)> connectOnStartup;
};

// Installs the hooks (an empty member takes its default); returns those
// installed before.
MainWindowHooks InstallMainWindowHooks(MainWindowHooks hooks);
const MainWindowHooks& InstalledWindowHooks();
