#include "chart/SigmaDisplay.h"

#include "chart/ChartBatch.h"
#include "chart/PlotDataTypes.h"
#include "chart/PlotLayout.h"
#include "chart/PlotSeriesValues.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"

#include <algorithm>

namespace {

const PlotSeries* SeriesHolding(const PlotLayout& layout, PlotValue value)
{
    for (const PlotSeries& series : layout.Series()) {
        if (series.value == value)
            return &series;
    }
    return nullptr;
}

// Exchanges the values of two series of chart group 1 at every point.
void ExchangeSeries(ChartControl& chart, int first, int second)
{
    ChartGroup& group = chart.Group(1);
    if (group.NumSeries() < std::max(first, second))
        return;
    ChartBatch batch(chart);
    const int count = group.NumPoints(1);
    for (int point = 1; point <= count; ++point) {
        const double value = group.Y(first, point);
        group.SetY(first, point, group.Y(second, point));
        group.SetY(second, point, value);
    }
}

} // namespace

SigmaReplot ChangeSigmaChoice(WindowContext& window, bool noSigma)
{
    PlotState& plot = window.Plot;
    if (plot.NoSigma == noSigma)
        return SigmaReplot::Nothing;
    plot.NoSigma = noSigma;
    const InstrumentRecord& record = window.Record;
    const PlotLayout& layout = PlotLayoutOf(record.Instrument.DeviceType);
    // A chart that keeps the bb the choice did not show (a Corvo's) exchanges
    // the two traces where the view has them.
    const PlotSeries* shown = SeriesHolding(layout, PlotValue::Bb);
    const PlotSeries* other = SeriesHolding(layout, PlotValue::OtherBb);
    if (shown && other) {
        ChartControl* chart = plot.Chart;
        // A chart of normalized signals (a mu-step file) holds one trace
        // that no sigma choice changes.
        if (!chart || plot.Y1DataType == PlotNormalizedSignal)
            return SigmaReplot::Nothing;
        const PlotView view = PlotViewOf(plot);
        ExchangeSeries(*chart, SeriesNumber(*shown, view), SeriesNumber(*other, view));
        return SigmaReplot::Nothing;
    }
    if (!record.Files.LoadedRawFile.isEmpty())
        return SigmaReplot::RawFile;
    if (!record.Files.LoadedDatFile.isEmpty())
        return SigmaReplot::DatFile;
    return SigmaReplot::Nothing;
}
