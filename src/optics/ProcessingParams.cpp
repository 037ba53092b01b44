#include "optics/ProcessingParams.h"

SigmaParams CurrentSigmaParams;
bbPrefs CurrentBbPrefs;
