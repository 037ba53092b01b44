#pragma once
// The fixed texts the program sends to sensors outside the named commands:
// the probe, the calibration dialog's set-up and clean-up, the answers to the
// sensors' prompts and the end of a download. Every text ends with CR. A text
// that a family does not understand is "" for that family.

#include "util/InstUtils.h"

#include <QString>

// The end of every line the program sends to a sensor.
inline const QString CR = QStringLiteral("\r");

// The probe of a port: the first attempt wakes the sensor with two CRs, the
// one retry stops a sensor that may be streaming.
QString ProbeText(bool retry);
QString StopText();

// The calibration dialog's opening (Lumivane and Corvo): power on, stop.
QString PowerOnStopText(DeviceType deviceType);
// Lumivane: automatic gain off (while the dialog is open) and on again (when
// it closes); the mu procedure's echo off.
QString AutoGainOffText(DeviceType deviceType);
QString AutoGainOnText(DeviceType deviceType);
QString EchoOffText(DeviceType deviceType);
// Corvo: decimal records for the calibration procedures.
QString CorvoDecimalFormatText(DeviceType deviceType);
// The gain the sensor gets back when the calibration dialog closes.
QString DefaultGainText(DeviceType deviceType);
// Lumivane-6: the fluorescence channels off (before the gain, mu and offset
// procedures) or on (the offset procedure's fluorescence part).
QString FluorescenceSwitchText(DeviceType deviceType, bool on);

// The am/mode cycle of the calibration procedures (Lumivane): the mode text
// ("am,0", "mode,0,1" or "mode,0,3") and the text that ends it ("am,1").
QString AmModeText(bool modeThree);
QString AmOnText();

// One channel's gain (channel from 0): "gain,<channel + 1>,<gain>" for a
// Lumivane, "gain<gain>" for a Corvo.
QString ChannelGainText(DeviceType deviceType, int channel, int gain);

// Erasing the whole memory (Lumivane, Fathra/Nerio): the command, and after
// 0.4 s the confirmation.
QString ClearLogText(DeviceType deviceType);
QString EraseConfirmText(DeviceType deviceType);
// The answer to a sensor's prompt to delete a cast or erase its memory.
QString YesText();
// Stopping a download: ETX for a Fathra/Nerio, "stop" for the others.
QString AbortDownloadText(DeviceType deviceType);
