#pragma once
// A sensor's gain settings, 1 to 5. A calibration holds a gain and the
// offsets of each, the calibration viewer has a box for each, the dark-offset
// procedure measures at each of them, its grid has a row per channel and
// gain, and the merge takes the offsets and gains of each.

constexpr int FirstGain = 1;
constexpr int LastGain = 5;
constexpr int GainCount = LastGain - FirstGain + 1;
