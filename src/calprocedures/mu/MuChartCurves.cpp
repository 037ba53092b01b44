#include "calprocedures/mu/MuChartCurves.h"

#include "chartcontrol/ChartGroup.h"

#include <algorithm>

MuCurve MuCurveOfSeries(const ChartGroup& group, int series)
{
    if (series < 1 || series > group.NumSeries())
        return {};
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
    if (channels < 1 || group.NumSeries() < channels || group.Last() < 2)
        return false;
    const auto shown = group.XValues().begin() + group.Last();
    const double first = group.XValues().front();
    return std::any_of(group.XValues().begin(), shown, [first](double x) { return x != first; });
}
