/*
 * Styles, scales and extends group 1 of the spectrum chart, with series 1 as the live slice and
 * captured copies behind it. TakeParentLook sets the starting state, CaptureSpectrum appends a
 * series and ClearCapturedSpectra cuts back to the first. For a capture, LabelSelectionOnce has to
 * run before CaptureSpectrum: once the capture has added its own label, the group is no longer
 * unlabelled and series 1 would not get its name. Changes of several steps run inside a
 * ChartBatch.
 */
#include "graphui/SpectrumChart.h"

#include "chart/ChartBatch.h"
#include "chartcontrol/ChartControl.h"
#include "util/ConversionUtils.h"

namespace {

// The parent's style of its first channel (series 1 may hold another value
// on some layouts, so the spectrum follows channel 1's look).
constexpr int ParentChannelStyle = 2;

// Far beyond any value a spectrum shows.
constexpr double OpenLimit = 1E+300;

void CopyYRange(ChartControl& spectrum, const ChartControl& parent)
{
    const ChartAxis& from = parent.Axis(ChartAxisId::Y);
    ChartAxis& to = spectrum.Axis(ChartAxisId::Y);
    to.Min().SetValue(from.Min().Value());
    to.Max().SetValue(from.Max().Value());
}

} // namespace

void TakeParentLook(ChartControl& spectrum, const ChartControl& parent)
{
    const ChartBatch batch(spectrum);
    ChartGroup& group = spectrum.Group(1);
    group.SetNumSeries(1);
    spectrum.SetBackgroundColor(parent.BackgroundColor());
    const ChartStyle channel = parent.Group(1).Style(ParentChannelStyle);
    // Every style is prepared, not just that of series 1, so series captured later already have
    // the parent's widths and sizes. Each style keeps its own line colour, which tells the traces
    // apart.
    for (int n = 1; n <= group.StyleCount(); ++n) {
        group.SetLineWidth(n, channel.lineWidth);
        group.SetLinePattern(n, channel.linePattern);
        group.SetSymbolSize(n, channel.symbolSize);
        group.SetSymbolColor(n, group.Style(n).lineColor);
    }
    for (const ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y}) {
        spectrum.Axis(id).SetGridColor(parent.Axis(id).GridColor());
        spectrum.Axis(id).SetGridPattern(parent.Axis(id).GridPattern());
    }
    spectrum.SetPlotAreaColor(parent.PlotAreaColor());
    CopyYRange(spectrum, parent);
    spectrum.Axis(ChartAxisId::Y).SetTitle(parent.Axis(ChartAxisId::Y).Title());
    spectrum.Axis(ChartAxisId::X).SetTitle(QString::fromLatin1(SpectrumXTitle));
}

void CopyScalesFromParent(ChartControl& spectrum, const ChartControl& parent)
{
    const ChartBatch batch(spectrum);
    CopyYRange(spectrum, parent);
}

void AutoScaleSpectrum(ChartControl& spectrum)
{
    const ChartBatch batch(spectrum);
    for (const ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y}) {
        ChartAxis& axis = spectrum.Axis(id);
        // Bounds fixed by an earlier call or copied from the parent must become automatic again
        // first, or the old range would simply be kept.
        for (ChartBound* bound : {&axis.DataMin(), &axis.DataMax(), &axis.Min(), &axis.Max()})
            bound->SetAutomatic(true);
        // Clearing the flag fixes each bound at the value the data give now.
        axis.Min().SetAutomatic(false);
        axis.Max().SetAutomatic(false);
        // The axis bounds are already fixed at this point, so they are no longer automatic when
        // the data limits move out to the open limit.
        axis.DataMin().SetAutomatic(false);
        axis.DataMin().SetValue(-OpenLimit);
        axis.DataMax().SetAutomatic(false);
        axis.DataMax().SetValue(OpenLimit);
    }
}

QString CaptureProposal(const QString& pointLabel, const QString& parentXTitle)
{
    // A point label "12.50" with the parent title "Depth (m)" gives "12.50 m".
    return pointLabel + QStringLiteral(" ") + TextInLastParens(parentXTitle);
}

bool LabelSelectionOnce(ChartControl& spectrum)
{
    ChartGroup& group = spectrum.Group(1);
    // Any label counts, so a second capture does not add the name again.
    if (group.LabelCount() > 0)
        return false;
    group.AddLabel(QString::fromLatin1(SpectrumSelectionLabel));
    return true;
}

void CaptureSpectrum(ChartControl& spectrum, const QString& label)
{
    const ChartBatch batch(spectrum);
    ChartGroup& group = spectrum.Group(1);
    group.AddLabel(label);
    // The first capture finds one series and becomes series 2, the next becomes series 3.
    const int m = group.NumSeries() + 1;
    group.SetNumSeries(m);
    group.SetLineColor(m, group.Style(m).symbolColor);
    // The values are copied point by point, so the trace stays as it is when series 1 later shows
    // another slice. Points count from 1.
    for (int p = 1; p <= group.NumPoints(1); ++p)
        group.SetY(m, p, group.Y(1, p));
}

void ClearCapturedSpectra(ChartControl& spectrum)
{
    const ChartBatch batch(spectrum);
    spectrum.Group(1).SetNumSeries(1);
    // This removes the label of series 1 as well, which lets LabelSelectionOnce add it again at
    // the next capture.
    spectrum.Group(1).RemoveAllLabels();
}
