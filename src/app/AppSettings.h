#pragma once
// The program-wide settings read once at start-up. Later changes made by the
// dialogs live in the globals until exit and are not read again.

// Reads the settings in the fixed start-up order: on a user's first run the
// notice that the preferences start from their defaults and the program
// folder remembered as "App"/"Path"; then the visibility parameters
// (CurrentTuroSettings and TuroEnabled, keys of "App"), the sigma-correction
// parameters (CurrentSigmaParams, section "Sigma") and the backscattering
// parameters (CurrentBbPrefs, section "bbPrefs"). A value that cannot be read
// leaves its global as it was.
//
// True when a table file the sigma parameters name is missing (the user has
// been told): a start-up with windows then opens the sigma dialog, the
// command-line conversion goes on with the values as loaded.
bool LoadAppSettings();

// At program exit: the visibility keys of "App" and the "Sigma" keys. The
// backscattering parameters are written when their dialog is confirmed.
void SaveAppSettings();
