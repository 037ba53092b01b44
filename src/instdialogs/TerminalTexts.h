#pragma once
// The texts the terminal shows of a sensor's samples: the decimal rows of
// the data box and the depth, voltage and temperature panels (the terminal's
// and its main window's). Numbers in the rows have the sensor's sign-position
// form (a blank before a value that is not negative, "." as decimal point, no
// zero before it: " .5"), whatever the regional settings; the panels' depth
// and temperature follow the regional format.

#include "processing/RawSample.h"

#include <QString>

// A Lumivane sample as one row, each field right-aligned to its width and
// the fields joined without separator: time (19), the normalised counts of
// channels 0 to 7 (6 each), their gains (2 each), pressure (6), temperature
// (4), then the error byte; CR LF at the end.
QString LumivaneDecimalRow(const RawSample& sample);

// A Corvo sample: time "." hundredths, beta signal, gain, transmission,
// pressure, temperature, joined by ","; CR LF at the end.
QString CorvoDecimalRow(const RawSample& sample);

// The fewest and the most characters a decimal row can have, its CR LF
// included: a number in sign-position form has from 2 to 22 characters.
struct RowLengthBounds {
    qsizetype shortest;
    qsizetype longest;
};
RowLengthBounds LumivaneDecimalRowBounds();
RowLengthBounds CorvoDecimalRowBounds();

// Depth cut (not rounded) to hundredths, in metres ("12.34 m") or in feet
// ("32.8 ft"); "---" when the depth is no number.
QString DepthPanelText(float depthMeters, bool inMeters);
// "12.5 C" in the regional format; "---" when no number.
QString TempPanelText(float temp);
// " 12.5 V"; "---" when stale (no data line for more than 100 s) or no number.
QString VoltagePanelText(float voltage, bool stale);

// How long after the last data line the voltage panel still shows its value.
constexpr int64_t VoltageShownForMs = 100'000;
