#include "graphui/SpectrumChannels.h"

#include "chart/ChannelColors.h"
#include "chart/PlotLayout.h"
#include "instrument/WindowContext.h"

namespace {

// Above any wavelength a channel can name.
constexpr float NoWavelengthAbove = 10000;

// The series of group 1 that holds the channel's bb; 0 when the layout has none.
int BbSeries(const PlotLayout& layout, int channel)
{
    for (const PlotSeries& series : layout.Series()) {
        if (series.value == PlotValue::Bb && series.group == 1 && series.channel == channel)
            return series.series;
    }
    return 0;
}

} // namespace

int SpectrumChannelCount(DeviceType type)
{
    return HasSpectralData(type) ? int(NumPrimaryChannels(type)) : 0;
}

std::vector<int> OrderByWavelength(std::span<const float> wavelengths)
{
    // Each pass takes the smallest wavelength above the one taken before,
    // so equal wavelengths are taken once, by their first channel.
    std::vector<int> order;
    float previous = 0;
    for (std::size_t k = 0; k < wavelengths.size(); ++k) {
        float best = NoWavelengthAbove;
        int found = -1;
        for (std::size_t i = 0; i < wavelengths.size(); ++i) {
            if (wavelengths[i] > previous && wavelengths[i] < best) {
                best = wavelengths[i];
                found = int(i);
            }
        }
        if (found < 0)
            break;
        order.push_back(found);
        previous = best;
    }
    return order;
}

std::vector<SpectrumPoint> SpectrumPoints(WindowContext& parent)
{
    const DeviceType type = parent.Record.Instrument.DeviceType;
    const int count = SpectrumChannelCount(type);
    std::vector<float> wavelengths;
    for (int channel = 0; channel < count; ++channel)
        wavelengths.push_back(float(ChannelWavelength(parent, channel)));
    const PlotLayout& layout = PlotLayoutOf(type);
    std::vector<SpectrumPoint> points;
    for (const int channel : OrderByWavelength(wavelengths)) {
        if (const int series = BbSeries(layout, channel))
            points.push_back({channel, series, wavelengths[std::size_t(channel)]});
    }
    return points;
}
