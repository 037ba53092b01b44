#pragma once
// The nine thresholds of the calibration procedures, with their defaults. The
// operator can change them; they are single precision because the settings
// keep them as the shortest text of a single.

struct CalThresholds {
    float MuFirstValidRange = 2.5f;        // cm: the mu integral starts here
    float MuMinTotalRange = 15;            // cm: curves are complete only beyond this
    float MuMaxTailSlope = 0.001f;         // share of the area left in the curve's tail
    float GainSaturationThreshold = 30000; // counts
    float GainOptSignal = 25000;           // counts: a signal above it is in the band
    float GainMinHighSignal = 10000;       // counts
    float GainMinHighSignal2 = 6000;       // counts
    float GainMaxUncertainty = 0.002f;     // relative uncertainty that ends averaging
    float OffsetMaxUncertainty = 2.5f;     // counts
};
