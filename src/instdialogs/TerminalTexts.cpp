#include "instdialogs/TerminalTexts.h"

#include "instrument/commands/SamplingCommandTexts.h"
#include "util/ConversionUtils.h"

#include <charconv>
#include <cmath>

namespace {

const QString NoValue = QStringLiteral("---");
const QString CrLf = QStringLiteral("\r\n");

// A number in sign-position form: a blank or "-", then at least one
// character; at most 15 digits, a point and a three-digit exponent.
constexpr qsizetype ShortestNumber = 2;
constexpr qsizetype LongestNumber = 22;

// The Lumivane row's fields and their widths.
constexpr qsizetype TimeWidth = 19;
constexpr qsizetype CountWidth = 6;
constexpr qsizetype GainWidth = 2;
constexpr qsizetype PressureWidth = 6;
constexpr qsizetype TempWidth = 4;
constexpr int RowChannels = 8;
constexpr int LumivaneRowNumbers = 1 + 2 * RowChannels + 3; // time, counts, gains, pressure, temp, error
constexpr int CorvoRowNumbers = 7;                          // hundredths included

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
    QString row = Padded(Signed(sample.Time), TimeWidth);
    for (int channel = 0; channel < RowChannels; ++channel)
        row += Padded(Signed(sample.Snorm[channel]), CountWidth);
    for (int channel = 0; channel < RowChannels; ++channel)
        row += Padded(Signed(sample.Gain[channel]), GainWidth);
    row += Padded(SingleWithSignPosition(sample.Pressure), PressureWidth);
    row += Padded(SingleWithSignPosition(sample.Temp), TempWidth);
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

RowLengthBounds LumivaneDecimalRowBounds()
{
    const qsizetype padded =
        TimeWidth + RowChannels * (CountWidth + GainWidth) + PressureWidth + TempWidth + ShortestNumber;
    return {padded + CrLf.size(), LumivaneRowNumbers * LongestNumber + CrLf.size()};
}

RowLengthBounds CorvoDecimalRowBounds()
{
    // The hundredths have no sign position: one digit at least.
    const qsizetype separators = CorvoRowNumbers - 1;
    return {(CorvoRowNumbers - 1) * ShortestNumber + 1 + separators + CrLf.size(),
            CorvoRowNumbers * LongestNumber + separators + CrLf.size()};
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
    // A single shows at most 7 significant digits: 21.123457 reads 21.12346.
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, temp, std::chars_format::general, 7);
    double shown = temp;
    std::from_chars(digits, written.ptr, shown);
    return DoubleToText(shown) + QStringLiteral(" C");
}

QString VoltagePanelText(float voltage, bool stale)
{
    if (stale || !std::isfinite(voltage))
        return NoValue;
    return SingleWithSignPosition(voltage) + QStringLiteral(" V");
}
