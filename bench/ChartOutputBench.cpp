// Printing and exporting a full chart: 8 series of 100,000 points each,
// written as SVG and drawn onto a PDF page. Both draw the points the view
// keeps for its plot area (a min/max per pixel column), never the full arrays.
// The argument is the symbol size: 1 as the graph defaults have it (dots
// under lines of width 1), 5 for symbols that show.

#include "chartcontrol/ChartControl.h"
#include "chartcontrol/forms/ChartView.h"

#include "BenchApplication.h"
#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int OutputSeries = 8;
constexpr int OutputPoints = 100000;

// A cast's worth of points in every series, on screen at a window's size.
struct FullChart {
    FullChart()
    {
        BenchApplication();
        ChartGroup& group = model.Group(1);
        group.SetNumSeries(OutputSeries);
        group.SetNumPoints(1, OutputPoints);
        for (int p = 1; p <= OutputPoints; ++p) {
            group.SetX(1, p, p * 0.01);
            for (int s = 1; s <= OutputSeries; ++s)
                group.SetY(s, p, 0.001 * s + 0.0005 * std::sin(p * 0.001 * s) + 0.0001 * ((p * 7919) % 13));
        }
        group.SetLastPoint(1, OutputPoints);
        model.Axis(ChartAxisId::X).SetTitle("Depth (m)");
        model.Axis(ChartAxisId::Y).SetTitle("Backscattering Coefficient (/m)");
        model.SetLegendShown(false);
        view = std::make_unique<ChartView>(model);
        view->resize(900, 560);
        view->show();
        QApplication::processEvents();
        view->SyncNow();
    }
    ChartControl model;
    std::unique_ptr<ChartView> view;
};

FullChart& Chart()
{
    static FullChart* chart = new FullChart; // lives until the process ends, as Qt does
    return *chart;
}

// Removed when the program ends, unlike the chart.
QString OutputPath(const QString& name)
{
    static QTemporaryDir folder;
    return folder.filePath(name);
}

void UseSymbolSize(FullChart& chart, int size)
{
    for (int s = 1; s <= OutputSeries; ++s) {
        chart.model.Group(1).SetLineWidth(s, 1);
        chart.model.Group(1).SetSymbolSize(s, size);
    }
    chart.view->SyncNow();
}

void BM_ChartToSvg(benchmark::State& state)
{
    FullChart& chart = Chart();
    UseSymbolSize(chart, int(state.range(0)));
    const QString path = OutputPath("chart.svg");
    for (auto _ : state) {
        if (!chart.view->WritePictureFile(path, ChartPictureFormat::EnhancedMetafile))
            state.SkipWithError("the SVG was not written");
    }
    state.counters["svg_kB"] = double(QFileInfo(path).size()) / 1024;
}
BENCHMARK(BM_ChartToSvg)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChartToPdf(benchmark::State& state)
{
    FullChart& chart = Chart();
    UseSymbolSize(chart, int(state.range(0)));
    const QString path = OutputPath("chart.pdf");
    for (auto _ : state) {
        QPdfWriter pdf(path);
        pdf.setResolution(1200);
        QPainter painter(&pdf);
        const QRect page(0, 0, pdf.width(), pdf.height() * 3 / 4);
        if (!chart.view->DrawToPainter(painter, ChartDrawMode::Fill, page))
            state.SkipWithError("the page was not drawn");
        painter.end();
    }
    state.counters["pdf_kB"] = double(QFileInfo(path).size()) / 1024;
}
BENCHMARK(BM_ChartToPdf)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
