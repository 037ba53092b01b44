#pragma once
// What a window's file commands need of the window above them: its controls,
// its chart set-up and the dialogs of other commands. The program installs
// them at start-up (app/forms/ProgramHooks.cpp); until a hook is installed
// its step does what can be done without a window, as told at each one.
// Tests install the hooks they need.

#include <QString>
#include <functional>

class QObject;

// The names chosen for a window's new logs, and which of the two to write.
struct LiveLogChoice {
    QString path; // the chosen file; the logs take its name with ".raw" and ".dat"
    bool rawWanted = true;
    bool writeDat = true;
};

struct FileCommandHooks {
    // Which running copy of the program this is (from 1); it keeps the
    // temporary logs of two copies apart. Default 1.
    std::function<int()> instanceNumber;
    // The window that questions are centred on; default none.
    std::function<QObject*(int slot)> windowObject;

    // Save As: asks for the final names of the window's logs and saves them
    // (SaveLogFiles); -1 when the user cancelled. Default: the user is told
    // that no names can be chosen, -1.
    std::function<int(int slot)> saveAsCommand;
    // The save dialog for live data, asked when logs open with the setting
    // "NameFilesOnOpen" on: true with the choice filled in, false when
    // cancelled. Default: cancelled.
    std::function<bool(int slot, LiveLogChoice& choice)> chooseLiveLogNames;
    // The save-failure notice with its text; default the message box.
    std::function<void(const QString& text)> showSaveFailureNotice;

    // The window's file controls follow its logs: with logs open, Close
    // (menu item and button) is offered and the file-header item is off; the
    // sigma display choice is locked while a Lumivane logs. Default nothing.
    std::function<void(int slot, bool logsOpen, bool sigmaLocked)> showFileControls;
    // The chart and graph commands on or off; default nothing.
    std::function<void(int slot, bool enabled)> enableGraphCommands;
    // Lays the chart out for the window's device type, and empties it;
    // default nothing.
    std::function<void(int slot)> setUpChartForInstrument;
    std::function<void(int slot)> clearChartData;
    // The instrument menus after the window's device type changed; default
    // nothing.
    std::function<void(int slot)> updateConnectionMenus;

    // The loaders. A channel name from a calibrated file's header goes into
    // the legend panel's name box (relabelling its series), and the panel's
    // automatic colours are refreshed after the header; default nothing.
    std::function<void(int slot, int channel, const QString& name)> setChannelName;
    std::function<QString(int slot, int channel)> channelName;
    std::function<void(int slot)> refreshAutoColors;
    // The status bar's "Start Time" panel; default nothing.
    std::function<void(int slot, const QString& text)> showStartTime;
};

// Installs the hooks (an empty member takes its default); returns those
// installed before.
FileCommandHooks InstallFileCommandHooks(FileCommandHooks hooks);
const FileCommandHooks& InstalledFileCommandHooks();
