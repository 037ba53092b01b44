#pragma once
// The program-wide settings read once at start-up and written back once at
// exit. Later changes made by the dialogs live in the globals until exit and
// are not read again; every other setting is read and written where it is
// used.

#include "util/OperationResult.h"

#include <QString>

// Reads the settings in the fixed start-up order: on a user's first run the
// notice that the preferences start from their defaults and the program
// folder remembered as "App"/"Path"; the remembered folders (SavePath,
// OpenPath, OpenCalPath), the last calibration file (CalFile), the
// visibility parameters (CurrentTuroSettings and TuroEnabled, keys of "App"),
// the chart capacity (MaxGraphPoints, 1000 to 100000); then the
// sigma-correction parameters (CurrentSigmaParams, section "Sigma") and the
// backscattering parameters (CurrentBbPrefs, section "bbPrefs"). A value that
// cannot be read leaves its global as it was.
//
// Nothing is shown here: the caller shows the two messages, in this order.
// firstRun succeeds, with the notice on a user's first run. sigmaFiles fails
// when a table file the sigma parameters name is missing: a start-up with
// windows then opens the sigma dialog, the command-line conversion goes on
// with the values as loaded.
struct AppSettingsLoad {
    OperationResult firstRun;
    OperationResult sigmaFiles;
};
AppSettingsLoad LoadAppSettings();

// At program exit (the Exit command, or the last window closing): the
// position of every window in its normal state, the plot mode and sigma
// choice of the active window as the defaults of new windows
// ("GraphDefaults"/"VsTime" and "Sigma"), the version, the remembered folders
// and last calibration file, the visibility keys of "App" and the "Sigma"
// keys. The backscattering parameters are written when their dialog is
// confirmed.
void SaveAppSettings();

// The flag texts of the settings store.
QString SettingFlagText(bool value);
