// A window used for one sensor after another: a Corvo hides its bb trace
// through the trace's style when its box is cleared, and an x-Corvo's layout
// clears every box. Whatever comes next in that window, in a window opened
// from it, or in a file opened from it, draws every ticked channel with the
// graph defaults' look, lists it in an exported picture, and the graph
// properties dialog never reads a hidden look as the one to store.

#include "ProgramWindowsFixture.h"
#include "SensorWindowConnection.h"

#include "chart/ChannelLegend.h"
#include "chart/GraphDefaultsValues.h"
#include "chartcontrol/ChartControl.h"
#include "chartcontrol/forms/ChartView.h"
#include "filecommands/OpenCommands.h"
#include "graphui/GraphPropertiesChart.h"
#include "graphui/forms/ChartExport.h"
#include "support/ClickButton.h"
#include "support/DeviceTypePrinting.h"
#include "support/SimulatedSensor.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <vector>

namespace {

using namespace std::chrono_literals;

enum class Then {
    SameWindow, // the first sensor disconnected, the next one connected in the same window
    NewWindow,  // New Window from the first window, the next sensor connected in it
    DatFile,    // a calibrated file opened from the first window
};

// A ticked legend row and the series that draws it.
struct Trace {
    int row;
    int group;
    int series;
};

std::vector<Trace> ChannelTraces(int channels)
{
    std::vector<Trace> traces;
    for (int row = 0; row < channels; ++row)
        traces.push_back({row, 1, row + 1});
    return traces;
}

struct SensorChangeCase {
    const char* what;
    DeviceType first;
    bool bbBoxCleared = false; // the user cleared the first sensor's bb box
    Then then;
    DeviceType next;               // the next sensor, or the calibrated file's model
    const char* datFile = nullptr; // under tests/data/conversion; DatFile only
    bool disconnectFirst = false;  // DatFile: the first sensor is disconnected first
    // Afterwards, in the window that shows the next sensor or file:
    bool inNewWindow = false;
    std::vector<Trace> ticked;
    std::vector<int> cleared{}; // rows shown with their box cleared
};

void PrintTo(const SensorChangeCase& c, std::ostream* os)
{
    *os << c.what;
}

// The graph defaults the user stored: a look no chart has by itself.
constexpr int MarkerSize = 3;
constexpr int LineSize = 2;

class ChannelTracesAfterSensorTest : public ProgramWindowsFixture,
                                     public ::testing::WithParamInterface<SensorChangeCase> {
protected:
    void SetUp() override
    {
        ProgramWindowsFixture::SetUp();
        SaveSetting("App", "ChannelViewOpen", "1");
        SaveSetting(GraphDefaultsSection, "MarkerSize", QString::number(MarkerSize));
        SaveSetting(GraphDefaultsSection, "LineSize", QString::number(LineSize));
        SaveSetting(GraphDefaultsSection, ChannelKey("Marker", 0), "Square");
    }
    void TearDown() override
    {
        connection.Release();
        ProgramWindowsFixture::TearDown();
    }

    ::testing::AssertionResult ConnectSensor(int slot, DeviceType type)
    {
        connection.Release();
        connection.Make(type).SetDataInterval(50ms);
        return connection.Connect(slot, &Form(slot));
    }

    // Start, a few points plotted, Stop: the window's chart is shown.
    static void SampleAWhile(int slot)
    {
        ClickButton(qobject_cast<QAbstractButton*>(Form(slot).Control("Start_Button")));
        EXPECT_TRUE(PollUntil([slot] { return Window(slot).Plot.PointIndex > 8; }, 20s));
        ClickButton(qobject_cast<QAbstractButton*>(Form(slot).Control("Stop_Button")));
        EXPECT_TRUE(PollUntil([slot] { return InstInfo(slot).State == StateStopped; }, 20s));
    }

    // The other window in use, or -1.
    static int OtherWindow(int besides)
    {
        for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
            if (slot != besides && WindowInUse(slot))
                return slot;
        }
        return -1;
    }

    // The lines an SVG picture draws through more than two points (an axis,
    // a grid line or a tick has two), as stroke colour and width: each sits
    // in a group that gives its pen.
    static QSet<QString> Lines(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString svg = QString::fromUtf8(file.readAll());
        static const QRegularExpression element(QStringLiteral("<(g|polyline)\\b([^>]*)>"));
        static const QRegularExpression stroke(QStringLiteral("\\bstroke=\"([^\"]*)\""));
        static const QRegularExpression width(QStringLiteral("\\bstroke-width=\"([^\"]*)\""));
        static const QRegularExpression points(QStringLiteral("\\bpoints=\"([^\"]*)\""));
        QSet<QString> lines;
        QString pen;
        for (const QRegularExpressionMatch& m : element.globalMatch(svg)) {
            const QString attributes = m.captured(2);
            if (m.captured(1) == QLatin1String("g")) {
                pen = stroke.match(attributes).captured(1).toLower() + u'/' +
                      width.match(attributes).captured(1);
            } else if (points.match(attributes).captured(1).split(u' ', Qt::SkipEmptyParts).size() > 2) {
                lines.insert(pen);
            }
        }
        return lines;
    }

    SensorWindowConnection connection;
};

TEST_P(ChannelTracesAfterSensorTest, EveryTickedChannelIsDrawnWithTheDefaultsLook)
{
    const SensorChangeCase& c = GetParam();
    const int first = OpenWindow();
    ASSERT_TRUE(ConnectSensor(first, c.first)) << user.messages().join('\n').toStdString();
    if (c.bbBoxCleared) {
        ClickButton(qobject_cast<QAbstractButton*>(Form(first).Control("ChannelOnOff_Check_0")));
        ASSERT_FALSE(Window(first).Plot.Legend->IsChecked(0));
    }

    int shown = first;
    switch (c.then) {
    case Then::SameWindow:
        ASSERT_TRUE(ConnectSensor(first, c.next)) << user.messages().join('\n').toStdString();
        break;
    case Then::NewWindow:
        Choose(first, "NewWindow_Menu");
        shown = OtherWindow(first);
        ASSERT_GE(shown, 0);
        ASSERT_TRUE(ConnectSensor(shown, c.next)) << user.messages().join('\n').toStdString();
        break;
    case Then::DatFile: {
        if (c.disconnectFirst)
            connection.Release();
        const QString dat = temp.filePath("shown.dat");
        ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("conversion/") + QLatin1String(c.datFile)), dat));
        ASSERT_TRUE(OpenFile(Window(first), dat, EnsureCalibration(InstInfo(first)).SourceFile(), QString()));
        QApplication::processEvents();
        if (OtherWindow(first) >= 0)
            shown = OtherWindow(first);
        break;
    }
    }
    EXPECT_EQ(shown != first, c.inNewWindow);
    WindowContext& window = Window(shown);
    EXPECT_EQ(InstInfo(shown).Instrument.DeviceType, c.next);
    ChartControl& chart = *window.Plot.Chart;
    const ChannelLegend& legend = *window.Plot.Legend;

    int enabledRows = 0;
    for (int row = 0; row < LegendChannelCount; ++row)
        enabledRows += legend.IsRowEnabled(row) ? 1 : 0;
    EXPECT_EQ(enabledRows, int(c.ticked.size() + c.cleared.size()));
    for (const Trace& t : c.ticked) {
        SCOPED_TRACE(testing::Message() << "row " << t.row);
        EXPECT_TRUE(legend.IsRowEnabled(t.row));
        EXPECT_TRUE(legend.IsChecked(t.row));
        const ChartGroup& group = chart.Group(t.group);
        EXPECT_EQ(group.DisplayState(t.series), ChartDisplay::Show);
        const ChartStyle style = group.Style(t.series);
        EXPECT_EQ(style.linePattern, ChartLinePattern::Solid);
        EXPECT_EQ(style.lineWidth, LineSize);
        EXPECT_EQ(style.symbolSize, MarkerSize);
        EXPECT_EQ(style.symbolShape, t.series == 1 ? ChartSymbolShape::Square : ChartSymbolShape::Circle);
    }
    for (int row : c.cleared) {
        // Only a Corvo's bb row stays cleared: its trace is hidden by its style.
        SCOPED_TRACE(testing::Message() << "cleared row " << row);
        EXPECT_TRUE(legend.IsRowEnabled(row));
        EXPECT_FALSE(legend.IsChecked(row));
        EXPECT_EQ(chart.Group(1).Style(1).symbolSize, 0);
        EXPECT_EQ(chart.Group(1).Style(1).linePattern, ChartLinePattern::None);
    }

    // The graph properties dialog reads the look to store as the defaults.
    GraphPropertyValues values;
    LoadPropertiesFromChart(GraphTarget{chart, &window}, values);
    EXPECT_EQ(values.markerSize, QString::number(MarkerSize));
    EXPECT_EQ(values.lineWidth, QString::number(LineSize));

    // An exported picture draws a line in each ticked channel's colour.
    if (c.then != Then::DatFile)
        SampleAWhile(shown);
    auto* view = Form(shown).findChild<ChartView*>(QStringLiteral("Chart2D1"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->isVisible());
    Form(shown).resize(1000, 700);
    QApplication::processEvents();
    view->SyncNow(); // every point plotted is drawn before the picture is taken
    const QString picture = temp.filePath("chart.svg");
    user.QueueFileToSave(picture, 2);
    ExportGraph(true, window, *view, &Form(shown));
    const QSet<QString> lines = Lines(picture);
    for (const Trace& t : c.ticked) {
        const QString pen =
            chart.Group(t.group).Style(t.series).lineColor.name() + u'/' + QString::number(LineSize);
        EXPECT_TRUE(lines.contains(pen)) << "row " << t.row << ": no line drawn with " << pen.toStdString();
    }
}

std::vector<SensorChangeCase> SensorChangeCases()
{
    // An a-Corvo's rows: the bb trace, then the Y2 traces of group 2.
    const std::vector<Trace> aCorvo{{0, 1, 1}, {1, 2, 2}, {2, 2, 3}};
    return {
        {.what = "XCorvoThenNerio4",
         .first = DeviceXCorvo,
         .then = Then::SameWindow,
         .next = DeviceNerio4,
         .ticked = ChannelTraces(4)},
        {.what = "XCorvoNewWindowThenNerio2",
         .first = DeviceXCorvo,
         .then = Then::NewWindow,
         .next = DeviceNerio2,
         .inNewWindow = true,
         .ticked = ChannelTraces(2)},
        {.what = "XCorvoThenLumivane6File",
         .first = DeviceXCorvo,
         .then = Then::DatFile,
         .next = DeviceLumivane6,
         .datFile = "lumivane6.dat.expected",
         .inNewWindow = true,
         .ticked = ChannelTraces(8)},
        {.what = "ACorvoBbOffThenLumivane4",
         .first = DeviceACorvo,
         .bbBoxCleared = true,
         .then = Then::SameWindow,
         .next = DeviceLumivane4,
         .ticked = ChannelTraces(4)},
        {.what = "ACorvoBbOffNewWindowThenNerio6",
         .first = DeviceACorvo,
         .bbBoxCleared = true,
         .then = Then::NewWindow,
         .next = DeviceNerio6,
         .inNewWindow = true,
         .ticked = ChannelTraces(6)},
        {.what = "ACorvoBbOffDisconnectedThenCCorvoFile",
         .first = DeviceACorvo,
         .bbBoxCleared = true,
         .then = Then::DatFile,
         .next = DeviceCCorvo,
         .datFile = "ccorvo.dat.expected",
         .disconnectFirst = true,
         .ticked = {{0, 1, 1}, {1, 2, 2}}},
        {.what = "CCorvoBbOffThenFathra2",
         .first = DeviceCCorvo,
         .bbBoxCleared = true,
         .then = Then::SameWindow,
         .next = DeviceFathra2,
         .ticked = ChannelTraces(2)},
        {.what = "CCorvoBbOffNewWindowThenLumivane2",
         .first = DeviceCCorvo,
         .bbBoxCleared = true,
         .then = Then::NewWindow,
         .next = DeviceLumivane2,
         .inNewWindow = true,
         .ticked = ChannelTraces(3)},
        // The same model's file: the user's cleared bb box stays as it was.
        {.what = "CCorvoBbOffThenItsOwnModelsFile",
         .first = DeviceCCorvo,
         .bbBoxCleared = true,
         .then = Then::DatFile,
         .next = DeviceCCorvo,
         .datFile = "ccorvo.dat.expected",
         .ticked = {{1, 2, 2}},
         .cleared = {0}},
        {.what = "ACorvoBbOnThenItsOwnModelsFile",
         .first = DeviceACorvo,
         .then = Then::DatFile,
         .next = DeviceACorvo,
         .datFile = "acorvo.dat.expected",
         .ticked = aCorvo},
    };
}

INSTANTIATE_TEST_SUITE_P(FirstWindowStates, ChannelTracesAfterSensorTest,
                         ::testing::ValuesIn(SensorChangeCases()),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
