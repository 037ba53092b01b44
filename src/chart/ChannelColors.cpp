/*
 * Turns wavelengths into spectrum colours and gives a channel its colour on the chart and on the
 * legend button. SetChannelColor is where both kinds of choice meet: the automatic marker goes
 * through AutoChannelColor, ChannelWavelength and WavelengthToColor before anything is painted,
 * while a user's number is painted directly. The AutoColor flags it leaves in the plot state
 * decide which channels RefreshAutoColors paints again, so names and calibration must be up to
 * date before that call.
 */
#include "chart/ChannelColors.h"

#include "calibration/CalibrationDataClass.h"
#include "chart/ChannelLegend.h"
#include "chart/ChartBatch.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "util/ConversionUtils.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

QColor ColorFromValue(int32_t value)
{
    // AutoColorMarker is negative and so ends here as an invalid QColor; it has to be resolved to
    // a real colour before the call.
    if (value < 0 || value > 0xFFFFFF)
        return QColor();
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int32_t ColorValue(const QColor& color)
{
    if (!color.isValid())
        return 0;
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

namespace {

struct Components {
    float red = 0;
    float green = 0;
    float blue = 0;
};

// The spectrum's bands; a wavelength on a band limit takes the later band
// (both give the same colour there).
Components SpectrumComponents(float w)
{
    if (w < 380)
        return {1, 0, 1};
    if (w < 440)
        return {(440 - w) / 60, 0, 1};
    // At 470 nm green has climbed to (470 - 440) / 50 = 0.6 while blue stays full.
    if (w < 490)
        return {0, (w - 440) / 50, 1};
    if (w < 510)
        return {0, 1, (510 - w) / 20};
    if (w < 580)
        return {(w - 510) / 70, 1, 0};
    if (w < 645)
        return {1, (645 - w) / 65, 0};
    return {1, 0, 0};
}

// The intensity falls off towards both ends of the visible range; its ramps
// run on past 380 and 780 nm to about 0.07 before the colour turns black.
float Intensity(float w)
{
    if (w < 367)
        return 0;
    if (w < 420)
        return 0.3f + 0.7f * (w - 380) / 40;
    if (w <= 700)
        return 1;
    if (w <= 807)
        return 0.3f + 0.7f * (780 - w) / 80;
    return 0;
}

int32_t ColorByte(float component, float intensity, float gamma)
{
    const float level = component * intensity;
    if (level <= 0)
        return 0;
    // The cast truncates: level 0.6 with gamma 0.8 is 0.6645, times 255 is 169.46, stored as 169.
    return static_cast<int32_t>(255.0 * std::pow(double(level), double(gamma)));
}

int32_t ScaledByte(int32_t byte, float factor)
{
    return static_cast<int32_t>(std::nearbyint(byte * double(factor)));
}

} // namespace

int32_t WavelengthToColor(float wavelength, float gamma)
{
    const Components c = SpectrumComponents(wavelength);
    const float f = Intensity(wavelength);
    return ColorByte(c.red, f, gamma) + 256 * ColorByte(c.green, f, gamma) +
           65536 * ColorByte(c.blue, f, gamma);
}

int32_t ScaleColor(int32_t color, float factor)
{
    // A factor above 1 could push a byte past 255 and carry into the next colour, so it has to
    // stay at 1 or below.
    const int32_t blue = (color / 65536) & 0xFF;
    const int32_t green = (color / 256) & 0xFF;
    const int32_t red = color & 0xFF;
    return ScaledByte(red, factor) + 256 * ScaledByte(green, factor) + 65536 * ScaledByte(blue, factor);
}

namespace {

constexpr int16_t LowestWavelength = 301;

// The 16-bit number a channel name starts with; none when there is none or
// it does not fit.
int16_t NameNumber(const QString& name)
{
    const double number = FirstNumberInText(name);
    if (!std::isfinite(number))
        return 0;
    try {
        // A number too large for 16 bits throws here and becomes 0, which lies below
        // LowestWavelength, so ChannelWavelength goes on to the calibration.
        return RoundToInt16(number);
    } catch (const ConversionError&) {
        return 0;
    }
}

void CheckChannel(int channel)
{
    if (channel < 0 || channel >= LegendRowCount)
        throw std::out_of_range("channel outside 0..11");
}

} // namespace

int16_t ChannelWavelength(WindowContext& window, int channel)
{
    CheckChannel(channel);
    const ChannelLegend* legend = window.Plot.Legend;
    const int16_t fromName = legend ? NameNumber(legend->ChannelText(channel)) : int16_t(0);
    if (fromName >= LowestWavelength)
        return fromName;
    const int16_t fromCalibration = EnsureCalibration(window.Record).lambda(channel);
    if (fromCalibration >= LowestWavelength)
        return fromCalibration;
    return 0;
}

int32_t AutoChannelColor(WindowContext& window, int channel)
{
    CheckChannel(channel);
    // Each channel's colour is darkened once for every earlier channel whose
    // automatic colour equals it as darkened so far, whether or not that
    // channel uses its automatic colour.
    std::vector<int32_t> earlier;
    earlier.reserve(std::size_t(channel) + 1);
    for (int k = 0; k <= channel; ++k) {
        int32_t c = WavelengthToColor(ChannelWavelength(window, k), 0.8f);
        for (const int32_t before : earlier) {
            // The list is walked once, in channel order, with c changing on the way. Three
            // channels at 470 nm: the first is green 169, blue 255; the second matches it and
            // becomes 118, 178; the third matches the first, becomes 118, 178, then matches the
            // second and ends at 83, 125.
            if (before == c)
                c = ScaleColor(c, 0.7f);
        }
        earlier.push_back(c);
    }
    return earlier.back();
}

void SetChannelColor(WindowContext& window, int channel, int32_t color)
{
    CheckChannel(channel);
    PlotState& plot = window.Plot;
    const bool automatic = color == AutoColorMarker;
    if (automatic)
        color = AutoChannelColor(window, channel);
    // A user colour clears the flag, which keeps RefreshAutoColors from painting over it.
    plot.AutoColor[std::size_t(channel)] = automatic;
    const QColor shown = ColorFromValue(color);
    if (ChartControl* chart = plot.Chart) {
        for (int number : {1, 2}) {
            chart->Group(number).SetSymbolColor(channel + 1, shown);
            chart->Group(number).SetLineColor(channel + 1, shown);
        }
    }
    if (ChannelLegend* legend = plot.Legend)
        legend->SetButtonColor(channel, shown);
}

void RefreshAutoColors(WindowContext& window)
{
    PlotState& plot = window.Plot;
    std::optional<ChartBatch> batch;
    // ChartBatch needs a chart to refer to, so without one the batch stays empty and only the
    // legend buttons are coloured.
    if (plot.Chart)
        batch.emplace(*plot.Chart);
    for (int channel = 0; channel < LegendChannelCount; ++channel) {
        if (plot.AutoColor[std::size_t(channel)])
            SetChannelColor(window, channel, AutoColorMarker);
    }
}
