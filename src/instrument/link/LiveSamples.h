#pragma once
// The live data of a window's line path: each tick takes a bounded number of
// the sensor's queued data lines (the tick takes none while they wait for
// their sensor to be known: PortOwner.h) and, for each, decodes it (the window emits
// LineDecoded, so a calibration dialog working with it takes the sample),
// calibrates it and appends it to the calibrated log, as the raw log got the
// received text. The samples then go to the window's chart, which only plots
// them (chart/LiveLines.h).
//
// - A line that cannot be decoded is dropped and ends the tick's lines.
// - A line that cannot be calibrated is neither logged nor handed on: it
//   would repeat the previous sample's values.
// - A sample without a time of its own takes the time of day.
// - A line that carries no supply voltage keeps the window's last one
//   (LastCalibrated.Voltage).
// - A calibrated log that cannot be written fails the result, with its
//   message (WindowLogs.h) for the window's tick to show; the lines go on.

#include "processing/CalibratedSample.h"
#include "processing/RawSample.h"
#include "util/OperationResult.h"

#include <vector>

class WindowContext;

// One data line of the window, decoded and calibrated.
struct LiveSample {
    RawSample raw;
    CalibratedSample calibrated;
};

struct LiveSamples {
    std::vector<LiveSample> samples; // in the order of the lines
    // A line could not be decoded: it was dropped and the lines after it wait.
    bool endedOnUndecodable = false;
    // The calibrated log's failure, if a write failed.
    OperationResult logged;
};

// Takes up to count queued data lines of the window.
LiveSamples TakeLiveSamples(WindowContext& window, int count);
