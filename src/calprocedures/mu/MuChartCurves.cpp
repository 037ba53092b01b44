/*
 * Presents the chart's stored points as curves without copying them, and tells whether those
 * points cover any distance.
 */
#include "calprocedures/mu/MuChartCurves.h"

#include "chartcontrol/ChartGroup.h"

#include <algorithm>
#include <functional>
#include <vector>

MuCurve MuCurveOfSeries(const ChartGroup& group, int series)
{
    if (series < 1 || series > group.NumSeries())
        return {};
    // Last() is used as a count, so points stored beyond it stay out of both spans.
    const auto shown = std::size_t(group.Last());
    const ChartSeriesValues& values = group.YValues(series);
    MuCurve curve;
    curve.Distance = std::span<const double>(group.XValues().data(), shown);
    if (values.IsDouble())
        curve.Ratio = std::span<const double>(values.Doubles(), shown);
    else
        curve.Ratio = std::span<const float>(values.Floats(), shown);
    return curve;
}

bool HoldsMuCurves(const ChartGroup& group, int channels)
{
    if (channels < 1 || group.NumSeries() < channels)
        return false;
    const std::vector<double>& distances = group.XValues();
    const auto shown = distances.begin() + group.Last();
    // Looks for two neighbours that differ: 0, 0, 0.5 gives true, a lone point false.
    return std::adjacent_find(distances.begin(), shown, std::not_equal_to<>()) != shown;
}
