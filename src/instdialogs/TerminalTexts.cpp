#include "instdialogs/TerminalTexts.h"

#include "instrument/commands/SamplingCommandTexts.h"
#include "util/ConversionUtils.h"

#include <cmath>

namespace {

const QString NoValue = QStringLiteral("---");
const QString CrLf = QStringLiteral("\r\n");

QString Padded(const QString& text, qsizetype width)
{
    return text.rightJustified(width, u' ');
}

// Whole numbers and doubles (up to 15 digits) in sign-position form.
QString Signed(double value)
{
    return LeadingBlankNumberText(value);
}

} // namespace

QString LumivaneDecimalRow(const RawSample& sample)
{
    QString row = Padded(Signed(sample.Time), 19);
    for (int channel = 0; channel < 8; ++channel)
        row += Padded(Signed(sample.Snorm[channel]), 6);
    for (int channel = 0; channel < 8; ++channel)
        row += Padded(Signed(sample.Gain[channel]), 2);
    row += Padded(SingleWithSignPosition(sample.Pressure), 6);
    row += Padded(SingleWithSignPosition(sample.Temp), 4);
    row += Signed(sample.Error);
    return row + CrLf;
}

QString CorvoDecimalRow(const RawSample& sample)
{
    const QChar comma = u',';
    return Signed(sample.Time) + u'.' + QString::number(sample.Hundredths) + comma +
           SingleWithSignPosition(sample.Ratio[0]) + comma + Signed(sample.Gain[0]) + comma +
           Signed(sample.Trans) + comma + SingleWithSignPosition(sample.Pressure) + comma +
           SingleWithSignPosition(sample.Temp) + CrLf;
}

QString DepthPanelText(float depthMeters, bool inMeters)
{
    const double depth = depthMeters;
    if (!std::isfinite(depth))
        return NoValue;
    // 39.37 inches to the metre; the value is cut to hundredths.
    const double hundredths = std::floor(inMeters ? depth * 100 : depth * 3937 / 12);
    return DoubleToText(hundredths / 100) + (inMeters ? QStringLiteral(" m") : QStringLiteral(" ft"));
}

QString TempPanelText(float temp)
{
    if (!std::isfinite(temp))
        return NoValue;
    return SingleToRegionalText(temp) + QStringLiteral(" C");
}

QString VoltagePanelText(float voltage, bool stale)
{
    if (stale || !std::isfinite(voltage))
        return NoValue;
    return SingleWithSignPosition(voltage) + QStringLiteral(" V");
}
