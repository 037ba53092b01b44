#pragma once
// The calibration dialog's stored values: the nine procedure thresholds
// (section "Cal") and the rho of each channel (section "Rho", keyed by the
// channel's name). Both are kept as text with "." as decimal point, whatever
// the regional format, so a settings file moves between machines.

#include "calprocedures/CalThresholds.h"

#include <QString>

// The thresholds as stored; a missing or unreadable key gives its default.
CalThresholds RecallCalSettings();
// Writes the nine keys, each as the shortest text of its single with at
// most 7 significant digits ("2.5", "0.001", "30000").
void SaveCalSettings(const CalThresholds& thresholds);

// The shortest "." text of a single with at most 7 significant digits.
QString SingleToSettingText(float value);

// The rho stored for a channel name ("1.10" when none is stored); leading
// blanks are ignored. The settings store escapes the name itself.
double RecallRho(const QString& channelName);
