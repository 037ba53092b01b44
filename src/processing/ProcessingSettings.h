#pragma once
// The settings sections "Sigma" and "bbPrefs" that hold the processing
// parameters between runs. Numbers are stored with "." as decimal point and
// read back by their leading number; flags as "True" or "False".

#include "optics/ProcessingParams.h"

// Reads section "Sigma" into params. A key naming a table file that does not
// exist counts as missing: the user is told once, and the function returns true
// so that the caller opens the sigma dialog before going on.
bool LoadSigmaParams(SigmaParams& params);
// Writes the "Sigma" keys at program exit; "includePurewater" and the aw pair
// are never written.
void SaveSigmaParams(const SigmaParams& params);

// Reads section "bbPrefs". The "Varkon recommended" model loads as custom
// values, so the stored reference values stay in force.
void LoadBbPrefs(bbPrefs& prefs);
// Writes all twelve "bbPrefs" keys.
void SaveBbPrefs(const bbPrefs& prefs);
