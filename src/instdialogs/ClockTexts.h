#pragma once
// What the clock dialog works out: the text that sets a sensor's clock, the
// time the setting takes to reach the sensor, and the sensor's clock as the
// dialog shows it between replies.

#include "util/InstUtils.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// The argument of "SETDATE": "mm/dd/yy HH:mm:ss" and a CR, month first and
// with "/" and ":" whatever the regional settings (the sensor reads it so).
QString SetDateArgument(const QDateTime& time);

// How long the text that sets the clock takes to reach the sensor, added to
// the time sent: nothing for a Lumivane, which takes the whole line at once;
// any other sensor takes a character per tick, 23 characters.
int64_t ClockAllowanceMs(DeviceType deviceType, int tickIntervalMs);

// The sensor's clock now: the computer's time plus the offset (days) the
// last clock reply gave.
QDateTime SensorClockNow(const QDateTime& computerNow, double clockOffsetDays);

// The instrument boxes' texts: the sensor clock's date ("Short Date" of the
// regional settings) and time ("HH:mm:ss"), or " loading..." in both while
// no reply has come.
struct SensorClockTexts {
    QString Date;
    QString Time;
};
SensorClockTexts SensorClockBoxTexts(bool clockReceived, const QDateTime& computerNow,
                                     double clockOffsetDays);
