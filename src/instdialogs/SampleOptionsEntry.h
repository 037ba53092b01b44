#pragma once
// What the sampling options dialog holds: the texts of its number boxes, its
// check boxes and its options, as one plain value, so that reading the
// sensor's settings into the dialog and writing the dialog back to the sensor
// can be checked without the dialog.

#include "instrument/SampleParams.h"

#include <QString>

// The text the rate and period boxes show while the settings are read, with
// its leading blank.
inline const QString LoadingText = QStringLiteral(" loading");

// A fluorescence channel whose mode is not known has no option selected.
inline constexpr int NoFlOption = -1;

struct SampleOptionsEntry {
    QString rate;   // samples per second, only ever mirrored from the period
    QString period; // seconds: the box written to the sensor
    QString startDelay;
    QString burstLength;
    QString burstInterval; // minutes
    QString warmup;
    QString totalDuration; // hours; empty for none
    QString operateTime;   // the shutter's, seconds
    bool sleepWhenMemoryFills = false;
    bool startOnPowerUp = false;
    bool burstMode = false;
    bool hexFormat = false;
    bool shutterEnabled = false;
    bool shutterAutomatic = false;
    bool clockwise = true;
    int fl1 = NoFlOption; // 0 "bb only", 1 "fl only", 2 "time-share"
    int fl2 = NoFlOption;
    bool nonvolatile = false;
};

// The boxes filled from the settings the sensor reported (a period of 0 is
// shown as 1), numbers in the regional format. The rate is the mirror of the
// period; the shutter's values only when the sensor has one. The
// fluorescence options are left as they were: they come from their own query.
SampleOptionsEntry ShownSampleParams(const SampleParams& params, bool hasShutter, SampleOptionsEntry shown);

// The other box of the rate/period pair: 1/x with two decimals in the
// regional format, or empty when the text reads as 0 (or not as a number).
QString MirroredRateText(const QString& text);
