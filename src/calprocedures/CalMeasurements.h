#pragma once
// What the calibration procedures have measured since the calibration dialog
// opened, shared between them: the gain procedure's pairs, the dark-offset
// statistics per gain (which also correct the gain ratios), and which
// measurements are complete.

#include "calprocedures/StatsUtils.h"
#include "calprocedures/gain/GainPairs.h"

struct CalMeasurements {
    GainPairs Gains;
    SampleStatsByGain DarkStats;   // fluorescence off, by gain 1..5
    SampleStatsByGain FlDarkStats; // fluorescence on (Lumivane-6), by gain 1..5
    bool GainsDone = false;
    bool OffsetsDone = false;
    bool MuDone = false;
};
