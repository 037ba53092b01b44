/*
 * Turns clock readings into texts and offsets by calculation alone. The offset from the last reply
 * is added to the computer's time, and that sum fills both boxes; the setting text and its travel
 * allowance are worked out separately.
 */
#include "instdialogs/ClockTexts.h"

#include <QLocale>
#include <cmath>

namespace {

constexpr int SetDateTextLength = 23; // "time,MM/DD/YY HH:MM:SS "
constexpr double MsPerDay = 86'400'000.0;

} // namespace

QString SetDateArgument(const QDateTime& time)
{
    return QLocale::c().toString(time, QStringLiteral("MM/dd/yy HH:mm:ss")) + u'\r';
}

int64_t ClockAllowanceMs(DeviceType deviceType, int tickIntervalMs)
{
    // With a 50 ms tick this gives 50 * 23 = 1150 ms.
    return IsLumivane(deviceType) ? 0 : int64_t(tickIntervalMs) * SetDateTextLength;
}

QDateTime SensorClockNow(const QDateTime& computerNow, double clockOffsetDays)
{
    // An offset of 0.5 days adds 43,200,000 ms.
    return computerNow.addMSecs(std::llround(clockOffsetDays * MsPerDay));
}

SensorClockTexts SensorClockBoxTexts(bool clockReceived, const QDateTime& computerNow, double clockOffsetDays)
{
    if (!clockReceived)
        return {QStringLiteral(" loading..."), QStringLiteral(" loading...")};
    const QDateTime sensor = SensorClockNow(computerNow, clockOffsetDays);
    return {QLocale().toString(sensor.date(), QLocale::ShortFormat),
            QLocale::c().toString(sensor.time(), QStringLiteral("HH:mm:ss"))};
}
