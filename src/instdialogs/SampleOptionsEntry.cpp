/*
 * Turns the sensor's settings into box texts, rounding each number to a few significant digits,
 * and derives the rate text from the period text.
 */
#include "instdialogs/SampleOptionsEntry.h"

#include "util/ConversionUtils.h"

#include <QLocale>

namespace {

QString Significant(double value, int digits)
{
    return DoubleToText(RoundToSignificant(value, digits));
}

} // namespace

SampleOptionsEntry ShownSampleParams(const SampleParams& params, bool hasShutter, SampleOptionsEntry shown)
{
    const double period = params.Period == 0 ? 1.0 : static_cast<double>(params.Period);
    shown.burstInterval = Significant(params.BurstCycle, 6);
    shown.period = Significant(period, 4);
    // Taken from the rounded period text, not from the number, so the two boxes agree: a period of
    // 0.25 gives a rate of 4.00.
    shown.rate = MirroredRateText(shown.period);
    shown.burstLength = Significant(params.BurstLength, 6);
    shown.startDelay = Significant(params.StartDelay, 6);
    shown.warmup = Significant(params.WarmupTime, 6);
    shown.totalDuration = params.Total == 0 ? QString() : Significant(params.Total, 6);
    shown.sleepWhenMemoryFills = params.MemoryFull;
    shown.startOnPowerUp = params.Power;
    shown.burstMode = params.ModeOn;
    shown.hexFormat = params.HexFormat != 0;
    // Without a shutter, these four fields keep what the caller passed in.
    if (hasShutter) {
        shown.shutterAutomatic = params.AutoOpen;
        shown.shutterEnabled = params.Enabled;
        shown.operateTime = Significant(params.CloseTime, 6);
        shown.clockwise = params.DirectionCW;
    }
    return shown;
}

QString MirroredRateText(const QString& text)
{
    const double value = TextToDouble(text);
    // Keeps the division below from running on zero.
    if (value == 0)
        return QString();
    QLocale locale;
    // A period of 0.0005 gives 2000.00, with no thousands separator.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(1 / value, 'f', 2);
}
