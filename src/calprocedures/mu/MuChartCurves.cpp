#include "calprocedures/mu/MuChartCurves.h"

#include "chartcontrol/ChartGroup.h"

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
