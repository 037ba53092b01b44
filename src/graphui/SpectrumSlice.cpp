/*
 * Reads one value for each spectrum point out of a parent chart's group, at a single point or
 * averaged over a range, and writes the result into series 1 of a spectrum chart.
 * TakeSpectrumSlice only reads the parent and returns a slice that stands on its own.
 * LayOutSpectrumPoints sizes series 1 and sets its X values, and ShowSpectrumSlice then fills in
 * only the Y values. The layout has to come first, because ShowSpectrumSlice takes its number of
 * points from the chart. Chart series and points count from 1, the arrays and vectors from 0.
 */
#include "graphui/SpectrumSlice.h"

#include "chart/ChartBatch.h"
#include "chartcontrol/ChartControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool HasValue(double value)
{
    return std::abs(value) <= ChartValueLimit; // NaN too fails the test
}

// Both indexes count from 0 and are included. The sum is kept in double for float series too, and
// only drawn values are counted, so 2, 1E+308 and 4 average to 3.
template <typename T> double Average(const T* values, int first, int last)
{
    double sum = 0;
    int count = 0;
    for (int i = first; i <= last; ++i) {
        const double value = double(values[i]);
        if (HasValue(value)) {
            sum += value;
            ++count;
        }
    }
    return count > 0 ? sum / count : SpectrumNoValue;
}

// The average of a series over points first..last (from 1, within the
// points in use).
double SeriesAverage(const ChartGroup& group, int series, int first, int last)
{
    // A spectrum point may name a series the parent does not have; that point is then left
    // undrawn.
    if (series < 1 || series > group.NumSeries())
        return SpectrumNoValue;
    const ChartSeriesValues& values = group.YValues(series);
    // A series holds its values as floats or as doubles; a null Floats() means the doubles are
    // read.
    if (const float* floats = values.Floats())
        return Average(floats, first - 1, last - 1);
    return Average(values.Doubles(), first - 1, last - 1);
}

double PointValue(const ChartGroup& group, int series, int point)
{
    const double value = group.Y(series, point);
    return HasValue(value) ? value : SpectrumNoValue;
}

// The selected range within the points in use: a start of 0 counts as 1,
// and the range ends at start + length.
std::pair<int, int> RangeInUse(const SpectrumSliceRequest& request, int last)
{
    // With last = 10, start 0 and length 3 give 1..4, and start 12 gives 10..10. The clamp needs
    // first <= last, which holds because first is cut to last before it.
    const int start = std::max(request.start, 1);
    const int first = std::min(start, last);
    return {first, std::clamp(start + request.length, first, last)};
}

QString Fixed(const QLocale& locale, double value, int decimals)
{
    return locale.toString(value, 'f', decimals);
}

} // namespace

SpectrumSlice TakeSpectrumSlice(const ChartGroup& parentGroup, std::span<const SpectrumPoint> points,
                                const SpectrumSliceRequest& request, const QLocale& locale)
{
    SpectrumSlice slice;
    const int last = parentGroup.Last();
    // The upper bound is at least 1, since clamp needs its bounds in order; an empty parent thus
    // gives 1.
    slice.value = std::clamp(request.value, 1, std::max(last, 1));
    if (last < 1)
        return slice;
    slice.shown = true;
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    slice.values.reserve(points.size());
    if (request.length < 1) {
        for (const SpectrumPoint& point : points)
            slice.values.push_back(PointValue(parentGroup, point.series, slice.value));
    } else {
        const auto [first, end] = RangeInUse(request, last);
        for (const SpectrumPoint& point : points)
            slice.values.push_back(SeriesAverage(parentGroup, point.series, first, end));
    }
    if (request.length < 2) {
        slice.pointLabel = Fixed(plain, parentGroup.X(1, slice.value), 2);
    } else {
        const auto [first, end] = RangeInUse(request, last);
        slice.pointLabel = Fixed(plain, parentGroup.X(1, first), 1) + QStringLiteral(" to ") +
                           Fixed(plain, parentGroup.X(1, end), 1);
    }
    return slice;
}

int SpectrumSliderMaximum(int pointsInUse)
{
    return std::max(pointsInUse, 2);
}

void LayOutSpectrumPoints(ChartControl& spectrum, std::span<const SpectrumPoint> points)
{
    const ChartBatch batch(spectrum);
    ChartGroup& group = spectrum.Group(1);
    if (group.NumSeries() < 1)
        group.SetNumSeries(1);
    const int count = int(points.size());
    group.SetNumPoints(1, count);
    group.SetLastPoint(1, count);
    for (int k = 0; k < count; ++k)
        group.SetX(1, k + 1, double(points[std::size_t(k)].wavelength));
}

void ShowSpectrumSlice(ChartControl& spectrum, const SpectrumSlice& slice)
{
    const ChartBatch batch(spectrum);
    ChartGroup& group = spectrum.Group(1);
    const int count = group.NumPoints(1);
    for (int p = 1; p <= count; ++p) {
        const std::size_t k = std::size_t(p - 1);
        // The index is tested before the read, so chart points beyond the slice's values are left
        // undrawn.
        group.SetY(1, p, slice.shown && k < slice.values.size() ? slice.values[k] : SpectrumNoValue);
    }
}
