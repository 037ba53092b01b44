#include "chart/SigmaDisplay.h"

#include "chart/ChartBatch.h"
#include "chart/ChartSetup.h"
#include "chart/PlotDataTypes.h"
#include "chart/PlotState.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "util/InstUtils.h"

namespace {

// In the visibility view the shown bb trace is series 3 (series 1 holds the
// visibility), so the two bb traces are series 2 and 3 there.
void SwapBbTracesOfVisibilityView(ChartControl& chart)
{
    ChartGroup& group = chart.Group(1);
    const int count = group.NumPoints(1);
    for (int point = 1; point <= count; ++point) {
        const double shown = group.Y(3, point);
        group.SetY(3, point, group.Y(2, point));
        group.SetY(2, point, shown);
    }
}

} // namespace

SigmaReplot ChangeSigmaChoice(int slot, bool noSigma)
{
    PlotState& plot = WindowPlot(slot);
    if (plot.NoSigma == noSigma)
        return SigmaReplot::Nothing;
    plot.NoSigma = noSigma;
    const InstrumentRecord& record = Window(slot).Record;
    if (IsCorvo(record.Instrument.DeviceType)) {
        ChartControl* chart = plot.Chart;
        // A chart of normalized signals (a mu-step file) holds one trace
        // that no sigma choice changes.
        if (!chart || plot.Y1DataType == PlotNormalizedSignal)
            return SigmaReplot::Nothing;
        if (VisibilityViewActive(plot) && chart->Group(1).NumSeries() >= 3) {
            ChartBatch batch(*chart);
            SwapBbTracesOfVisibilityView(*chart);
        } else {
            SwapSigmaSeries(slot);
        }
        return SigmaReplot::Nothing;
    }
    if (!record.Files.LoadedRawFile.isEmpty())
        return SigmaReplot::RawFile;
    if (!record.Files.LoadedDatFile.isEmpty())
        return SigmaReplot::DatFile;
    return SigmaReplot::Nothing;
}
