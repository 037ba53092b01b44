#pragma once
// The settings that hold the processing parameters between runs: the
// sections "Sigma" and "bbPrefs" and the visibility keys of "App". Numbers are
// stored with "." as decimal point; flags as "True" or "False".

#include "optics/ProcessingParams.h"
#include "optics/TuroSettings.h"
#include "util/OperationResult.h"

// Reads section "Sigma" into params. A key naming a table file that does not
// exist counts as missing: the load then fails, with one message for the
// user however many are missing, so that the caller tells the user and opens
// the sigma dialog before going on.
OperationResult LoadSigmaParams(SigmaParams& params);
// Writes the "Sigma" keys at program exit; "includePurewater" and the aw pair
// are never written.
void SaveSigmaParams(const SigmaParams& params);

// Reads section "bbPrefs". The "Varkon recommended" model loads as custom
// values, so the stored reference values stay in force.
void LoadBbPrefs(bbPrefs& prefs);
// Writes all twelve "bbPrefs" keys.
void SaveBbPrefs(const bbPrefs& prefs);

// Reads the visibility keys of "App" ("TuroX", "TuroCThreshold",
// "TuroInherentC", "TuroVertical") and "TURO", the preference that switches the
// visibility view on. Each key on its own: one that does not read as a number
// (or as "True"/"False") leaves its value as it was.
void LoadTuroSettings(TuroSettings& settings, bool& turoEnabled);
// Writes the five keys at program exit.
void SaveTuroSettings(const TuroSettings& settings, bool turoEnabled);
