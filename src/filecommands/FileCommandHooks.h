#pragma once
// What a window's file commands need of the window above them: its controls,
// its chart set-up and the dialogs of other commands. The program installs
// them at start-up (app/forms/ProgramHooks.cpp); until a hook is installed
// its step does what can be done without a window, as told at each one.
// Tests install the hooks they need.

#include <QString>
#include <functional>

class QObject;

struct FileCommandHooks {
    // Which running copy of the program this is (from 1); it keeps the
    // temporary logs of two copies apart. Default 1.
    std::function<int()> instanceNumber;
    // The window that questions are centred on; default none.
    std::function<QObject*(int slot)> windowObject;

    // The save-failure notice with its text; default the message box.
    std::function<void(const QString& text)> showSaveFailureNotice;

    // The window's file controls follow its logs: with logs open, Close
    // (menu item and button) is offered and the file-header item is off; the
    // sigma display choice is locked while a Lumivane logs. Default nothing.
    std::function<void(int slot, bool logsOpen, bool sigmaLocked)> showFileControls;
    // A file was loaded into the window: Close (menu item and button) and
    // the file-header item are offered. Default nothing.
    std::function<void(int slot)> showLoadedFileControls;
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
