/*
 * Defines the two global objects holding sigma and bb parameters.
 */
#include "processing/ProcessingParams.h"

SigmaParams CurrentSigmaParams;
bbPrefs CurrentBbPrefs;
