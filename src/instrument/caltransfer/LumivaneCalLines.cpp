/*
 * Turns a calibration into command lines and checks beforehand that its packed fields survive the
 * trip. LumivaneSendProblem runs the same two pack functions that ChannelCalLine uses later, so it
 * has to be asked first: the line builder falls back to the unpacked value when packing fails and
 * reports nothing. The pack functions play through the read-back on the number as it is printed,
 * not on the double in memory.
 */
#include "instrument/caltransfer/LumivaneCalLines.h"

#include "calibration/CalibrationDataClass.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"
#include "util/InstUtils.h"

#include <QLocale>
#include <cmath>

namespace {

// The fraction below which the calibration ignores a packed value.
constexpr double PackedFractionFloor = 0.0001;
// How far a muRho may move and still count as the same (the calibration's
// own comparison).
constexpr double MuRhoTolerance = 0.002;

// The value as the sensor receives it, read back as a number.
double AsSent(double value)
{
    // Goes through the outgoing text and back, so digits lost in the formatting are missing from
    // the pack checks as well.
    return DoubleToInvariantText(value).toDouble();
}

QString Field(double value)
{
    return DoubleToInvariantText(value) + u',';
}

QString Shown(double value)
{
    return QLocale::system().toString(value, 'g', 15);
}

} // namespace

bool SameToSixDigits(double a, double b)
{
    return RoundToSignificant(a, 6) == RoundToSignificant(b, 6);
}

std::optional<double> PackReferenceOffset(double rOutOff, double sigmaExp)
{
    // A fraction at or below the floor reads back as 0, so 0 itself is the only value down there
    // that can be sent.
    if (sigmaExp != 0 && (sigmaExp <= PackedFractionFloor || sigmaExp >= 1))
        return std::nullopt;
    // The exponent is added away from zero so that cutting the fraction gives the offset back:
    // -120 with 0.5 goes out as -120.5, whereas -119.5 would be cut to -119.
    const double packed = AsSent(rOutOff < 0 ? rOutOff - sigmaExp : rOutOff + sigmaExp);
    const double whole = std::trunc(packed);
    const double fraction = std::fabs(packed - whole);
    const double readBack = fraction > PackedFractionFloor ? fraction : 0;
    // An offset with a fraction of its own fails here: 100.5 with 0.2 packs to 100.7, whose
    // integer part is 100.
    if (whole != rOutOff || !SameToSixDigits(readBack, sigmaExp))
        return std::nullopt;
    return packed;
}

std::optional<double> PackBb2c(double bb2c, double muRho)
{
    // 2000 with muRho 1.25 packs to 2000.125 and splits back into both; with -1.25 it becomes
    // 1999.875, is cut to 1999 and is refused.
    const double packed = AsSent(bb2c + muRho / 10);
    const double whole = std::trunc(packed);
    const double fraction = packed - whole;
    // The fraction keeps its sign, so -500 with muRho -2 packs to -500.2 and reads back as -2.
    const double readBack = std::fabs(fraction) > PackedFractionFloor ? RoundHalfEven(fraction * 10, 3) : 0;
    if (whole != bb2c || std::fabs(readBack - muRho) > MuRhoTolerance)
        return std::nullopt;
    return packed;
}

QString LumivaneSendProblem(const CalibrationDataClass& cal)
{
    const QString refused = QStringLiteral("The calibration was not sent to the instrument because ");
    for (int c = 0; c < NumChannels(cal.DeviceType); ++c) {
        if (!PackReferenceOffset(cal.ROutOff(c), cal.SigmaExp(c))) {
            return refused +
                   QStringLiteral("the sigma exponent of channel %1 (%2) cannot be sent: it must be 0, "
                                  "or above 0.0001 and below 1.")
                       .arg(c + 1)
                       .arg(Shown(cal.SigmaExp(c)));
        }
        if (!PackBb2c(cal.bb2c(c), cal.MuRho(c))) {
            return refused +
                   QStringLiteral("muRho of channel %1 (%2) cannot be sent with its bb2c (%3): muRho "
                                  "must lie between -10 and 10 and have the sign of bb2c.")
                       .arg(c + 1)
                       .arg(Shown(cal.MuRho(c)), Shown(cal.bb2c(c)));
        }
    }
    return QString();
}

QString ChannelCalLine(const CalibrationDataClass& cal, int c)
{
    QString line = QStringLiteral("ccl,") + QString::number(c + 1) + u',';
    line += Field(cal.Mu(c));
    line += Field(cal.RNominal(c));
    line += Field(PackReferenceOffset(cal.ROutOff(c), cal.SigmaExp(c)).value_or(cal.ROutOff(c)));
    line += Field(cal.beta2bb(c));
    line += Field(PackBb2c(cal.bb2c(c), cal.MuRho(c)).value_or(cal.bb2c(c)));
    for (int i = 0; i <= 2; ++i)
        line += Field(cal.Sigma(c, i));
    line += Field(cal.bTempCoeff(c));
    for (int g = 1; g <= 5; ++g)
        line += Field(cal.gain(c, g));
    return line + u'\r';
}

QString OffsetLine(const CalibrationDataClass& cal, int c)
{
    QString line = QStringLiteral("cof,") + QString::number(c + 1) + u',';
    for (int g = 1; g <= 5; ++g)
        line += QString::number(cal.DarkOffset(c, g)) + u',';
    for (int g = 1; g <= 5; ++g)
        line += QString::number(cal.NomOffset(c, g)) + u',';
    // Only this type's line has a third group, which makes fifteen offsets instead of ten.
    if (cal.DeviceType == DeviceLumivane6) {
        for (int g = 1; g <= 5; ++g)
            line += QString::number(cal.FlOffset(c, g)) + u',';
    }
    return line + u'\r';
}

QString GlobalCalLine(const CalibrationDataClass& cal)
{
    // Four fields stay empty after the star; the three values must keep their places behind them.
    return QStringLiteral("gcf,*,,,,,") + DoubleToInvariantText(static_cast<double>(cal.bCalTemp)) + u',' +
           DoubleToInvariantText(static_cast<double>(cal.DepthOff)) + u',' +
           DoubleToInvariantText(static_cast<double>(cal.DepthCal)) + u'\r';
}

QString ClockLine(double dayNumber)
{
    // HH writes the 24-hour clock, so three in the afternoon goes out as 15:00:00.
    return QStringLiteral("date,") +
           DayNumberToDateTime(dayNumber).toString(QStringLiteral("MM/dd/yy HH:mm:ss")) + u'\r';
}
