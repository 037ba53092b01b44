/*
 * Drives a real ChartView over a ChartControl model and judges the result mainly by its pixels.
 * The fill functions load the model in one batch, and Show lays the widget out and syncs it; only
 * then do PlotArea and DataToPixel tell where a value should appear, and CountNear looks for the
 * series colour there. Pictures, clipboard, pages and files go through the same colour counts. The
 * last tests count syncs and paint events instead, to hold the view to one redraw per batch of
 * changes.
 */
#include "chartcontrol/forms/ChartView.h"
#include "chartcontrol/ChartControl.h"
#include "support/FormCheck.h"
#include "support/SpecialFiles.h"
#include "util/FileKind.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Any two of these differ by at least 144 in one channel, so even at tolerance 60 a pixel cannot
// match two of them. Keep that distance when changing a colour.
const QColor BbColor(0x00, 0x60, 0xc0);
const QColor AbsorptionColor(0xd0, 0x30, 0x20);
const QColor AttenuationColor(0x20, 0x90, 0x30);

// Each channel is compared on its own and the limit is inclusive; alpha is ignored. The tolerance
// admits pixels that smoothing or JPEG compression has shifted.
bool Near(QRgb pixel, const QColor& color, int tolerance = 40)
{
    return std::abs(qRed(pixel) - color.red()) <= tolerance &&
           std::abs(qGreen(pixel) - color.green()) <= tolerance &&
           std::abs(qBlue(pixel) - color.blue()) <= tolerance;
}

// The area is clipped to the image first, so callers may pass rectangles that run past its edge;
// one wholly outside counts 0.
int CountNear(const QImage& image, const QRect& area, const QColor& color, int tolerance = 40)
{
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += Near(image.pixel(x, y), color, tolerance) ? 1 : 0;
    return count;
}

// A square of 2 * half + 1 pixels a side, so half 3 gives 7 by 7. The centre is truncated to a
// whole pixel, which the margin has to cover.
QRect Around(const QPointF& centre, int half)
{
    return QRect(int(centre.x()) - half, int(centre.y()) - half, 2 * half + 1, 2 * half + 1);
}

// Line and symbols get the same colour, so one colour count finds a series however it is drawn.
void SetStyle(ChartGroup& group, int series, const QColor& color, int width, int symbolSize)
{
    group.SetLineColor(series, color);
    group.SetSymbolColor(series, color);
    group.SetLineWidth(series, width);
    group.SetSymbolSize(series, symbolSize);
}

// A chart laid out as a main window plotting an a-Corvo cast against time:
// group 1 series 1 the bb trace (series 2, 3 hidden), group 2 series 2 and 3
// absorption and attenuation against Y2, group 2 series 1 the hidden depth.
void FillTimeChart(ChartControl& chart, int points)
{
    chart.SetIsBatched(true);
    ChartGroup& g1 = chart.Group(1);
    ChartGroup& g2 = chart.Group(2);
    g1.SetNumSeries(3);
    g2.SetNumSeries(3);
    // Points and X values are set through series 1 only; series 2 and 3 have their Y set at the
    // same indices and share that X.
    g1.SetNumPoints(1, points);
    g2.SetNumPoints(1, points);
    for (int p = 1; p <= points; ++p) {
        // Four points a minute: 2000 points reach 500 minutes, and point 400 is at 100.
        const double minutes = p * 0.25;
        g1.SetX(1, p, minutes);
        g2.SetX(1, p, minutes);
        g1.SetY(1, p, float(0.004 + 0.003 * std::sin(p * 0.02) + 0.0003 * std::sin(p * 1.3)));
        g2.SetY(1, p, p * 0.1); // depth
        g2.SetY(2, p, float(0.35 + 0.1 * std::cos(p * 0.015)));
        g2.SetY(3, p, float(0.9 + 0.2 * std::sin(p * 0.01)));
    }
    g1.SetLastPoint(1, points);
    g2.SetLastPoint(1, points);
    // Excluded series keep their data and their index, so the shown ones in group 2 stay numbers 2
    // and 3.
    g1.SetDisplayState(2, ChartDisplay::Exclude);
    g1.SetDisplayState(3, ChartDisplay::Exclude);
    g2.SetDisplayState(1, ChartDisplay::Exclude);
    SetStyle(g1, 1, BbColor, 1, 0);
    SetStyle(g2, 2, AbsorptionColor, 1, 0);
    SetStyle(g2, 3, AttenuationColor, 1, 0);
    for (const char* label : {"532 nm", "Absorption", "Attenuation"}) {
        g1.AddLabel(label);
        g2.AddLabel(label);
    }
    // The loop gave both groups the same three labels. Series 1 here is the depth, so its label is
    // blanked rather than left out, which keeps labels 2 and 3 in step with their series.
    g2.SetLabel(1, "");
    ChartAxis& x = chart.Axis(ChartAxisId::X);
    ChartAxis& y = chart.Axis(ChartAxisId::Y);
    ChartAxis& y2 = chart.Axis(ChartAxisId::Y2);
    x.SetTitle("Elapsed Time (minutes)");
    y.SetTitle("Backscattering Coefficient (/m)");
    y2.SetTitle("Attenuation & Absorption (/m)");
    y2.SetShowing(true);
    // Fixed bounds that hold all the data: bb peaks at about 0.0073, attenuation at 1.1. X is left
    // alone, so a test that needs exact X positions must set it.
    y.Min().SetValue(0);
    y.Max().SetValue(0.01);
    y2.Min().SetValue(0);
    y2.Max().SetValue(1.5);
    chart.SetLegendShown(false);
    chart.SetIsBatched(false);
}

// Channel c at point p of the depth chart (p * 0.25 m).
double DepthChannelValue(int c, int p)
{
    const double depth = p * 0.25;
    // Rounded to float here, so that the model and the tests that look for a pixel work with the
    // very same value. Channel 4 at point 4 (1 m) gives 0.004 + 0.00004 - 0.00018, about 0.0039.
    return float(0.001 * c + depth / 100 * 0.004 + 0.0002 * std::sin(p * 0.3 + c));
}

// A Lumivane cast plotted against depth: the chart turned, depth downwards.
void FillDepthChart(ChartControl& chart)
{
    chart.SetIsBatched(true);
    ChartGroup& g1 = chart.Group(1);
    const int channels = 4;
    const int points = 400;
    g1.SetNumSeries(channels + 1);
    // Room for 1000 points although 400 are filled; SetLastPoint below marks where the data ends.
    g1.SetNumPoints(1, 1000);
    const QColor colors[] = {QColor(0x40, 0x00, 0xff), QColor(0x00, 0xa0, 0xff), QColor(0x00, 0xc0, 0x40),
                             QColor(0xff, 0x40, 0x00)};
    for (int p = 1; p <= points; ++p) {
        const double depth = p * 0.25;
        g1.SetX(1, p, depth);
        for (int c = 1; c <= channels; ++c)
            g1.SetY(c, p, DepthChannelValue(c, p));
        // Reaches 400 / 240, about 1.7, far beyond the 0 .. 0.01 axis of the channels, and is
        // excluded below.
        g1.SetY(channels + 1, p, p / 240.0); // minutes, hidden
    }
    g1.SetLastPoint(1, points);
    g1.SetDisplayState(channels + 1, ChartDisplay::Exclude);
    for (int c = 1; c <= channels; ++c) {
        SetStyle(g1, c, colors[c - 1], 1, 1);
        // Gives 530, 620, 710 and 800 nm.
        g1.AddLabel(QString("%1 nm").arg(440 + 90 * c));
    }
    // Turning moves the axes but not their names: X still carries the depth and is now drawn at
    // the left, Y lies at the bottom. Reversing X then puts depth 0 at the top.
    chart.SetTurned(true);
    ChartAxis& x = chart.Axis(ChartAxisId::X);
    x.SetReversed(true);
    x.SetTitle("Depth (m)");
    x.SetTitleRotation(2);
    x.Min().SetValue(0);
    x.Max().SetValue(100);
    ChartAxis& y = chart.Axis(ChartAxisId::Y);
    y.SetTitle("Backscattering Coefficient (/m)");
    y.SetTitleRotation(1);
    y.Min().SetValue(0);
    y.Max().SetValue(0.01);
    chart.SetIsBatched(false);
}

class ChartViewTest : public ::testing::Test {
protected:
    // Call it after filling the model. The event pass delivers the show and resize, and SyncNow
    // then brings the view up to date at once, so that plot area and pixel positions belong to
    // this size.
    void Show(int width = 800, int height = 500)
    {
        m_view.resize(width, height);
        m_view.show();
        QCoreApplication::processEvents();
        m_view.SyncNow();
    }

    // Titles are the only key, so they must match the fill functions letter for letter. Returns
    // null when no axis has the title or when it is not a value axis.
    QValueAxis* QtAxis(const QString& title)
    {
        for (QAbstractAxis* axis : m_view.chart()->axes()) {
            if (axis->titleText() == title)
                return qobject_cast<QValueAxis*>(axis);
        }
        return nullptr;
    }

    // The view holds on to the model it is given, so the model is declared first: it is built
    // before the view and destroyed after it.
    ChartControl m_model;
    ChartView m_view{m_model};
};

TEST_F(ChartViewTest, TimeChartDrawsY2OnTheRight)
{
    FillTimeChart(m_model, 2000);
    Show();
    const QImage image = m_view.ToImage();
    image.save(ScreenshotPath("chart_time_y2.png"));

    QValueAxis* y2 = QtAxis("Attenuation & Absorption (/m)");
    ASSERT_NE(y2, nullptr);
    EXPECT_EQ(y2->alignment(), Qt::AlignRight);
    EXPECT_TRUE(y2->isVisible());
    EXPECT_DOUBLE_EQ(y2->max(), 1.5);
    EXPECT_EQ(QtAxis("Elapsed Time (minutes)")->alignment(), Qt::AlignBottom);

    // The absorption probe below is point 400, at 400 * 0.25 = 100 minutes, hence the cos(400 *
    // 0.015). The 2 passed to DataToPixel selects the group, and with it the Y2 scale.
    const QRectF plot = m_model.PlotArea();
    EXPECT_GT(plot.width(), 500);
    EXPECT_LT(plot.right(), 760); // room for the Y2 numbers and title
    // The Y2 numbers to the right of the plot area.
    EXPECT_GT(CountNear(image, QRect(int(plot.right()) + 4, int(plot.top()), 40, int(plot.height())),
                        Qt::black, 90),
              20);
    // Each shown series where its data put it, the hidden ones nowhere.
    EXPECT_GT(CountNear(image, Around(m_model.DataToPixel({100, 0.35 + 0.1 * std::cos(400 * 0.015)}, 2), 3),
                        AbsorptionColor),
              0);
    EXPECT_GT(CountNear(image, plot.toRect(), BbColor), 300);
    EXPECT_GT(CountNear(image, plot.toRect(), AttenuationColor), 300);
    // No legend: the window has its own channel panel.
    EXPECT_FALSE(m_view.chart()->legend()->isVisible());
}

// Uses no fixture because the font scale has to be in force before the view is built; a fixture's
// view would exist before the test body starts. Being declared first, the scale also outlasts the
// view.
TEST(ChartViewFontTest, LargerSystemFontKeepsThePlotAreaAndItsNumbers)
{
    const ScopedFontScale larger(1.5);
    ChartControl model;
    ChartView view(model);
    FillTimeChart(model, 2000);
    view.resize(800, 500);
    view.show();
    QCoreApplication::processEvents();
    const QImage image = view.ToImage();
    image.save(ScreenshotPath("chart_time_y2_large_font.png"));
    const QRectF plot = model.PlotArea();
    EXPECT_GT(plot.width(), 450);
    EXPECT_GT(plot.height(), 300);
    // The numbers of all three axes are still drawn beside the plot area.
    const QColor text(0x20, 0x20, 0x20);
    EXPECT_GT(CountNear(image, QRect(0, int(plot.top()), int(plot.left()) - 2, int(plot.height())), text),
              50);
    // The width of 800 here and the height of 500 below simply mean up to the edge of the picture;
    // CountNear cuts them off.
    EXPECT_GT(CountNear(image, QRect(int(plot.right()) + 2, int(plot.top()), 800, int(plot.height())), text),
              50);
    EXPECT_GT(CountNear(image, QRect(int(plot.left()), int(plot.bottom()) + 2, int(plot.width()), 500), text),
              50);
}

TEST_F(ChartViewTest, DepthChartIsTurnedWithDepthGrowingDownwards)
{
    FillDepthChart(m_model);
    Show(600, 700);
    const QImage image = m_view.ToImage();
    image.save(ScreenshotPath("chart_depth_turned.png"));

    QValueAxis* depth = QtAxis("Depth (m)");
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->alignment(), Qt::AlignLeft);
    EXPECT_TRUE(depth->isReverse());
    EXPECT_EQ(QtAxis("Backscattering Coefficient (/m)")->alignment(), Qt::AlignBottom);

    const QRectF plot = m_model.PlotArea();
    // Pairs are given as depth and value whichever way the chart is turned. Depth 0 falls on the
    // top edge, and 0.001 of 0 .. 0.01 lies a tenth of the way across.
    const QPointF surface = m_model.DataToPixel({0, 0.001});
    EXPECT_NEAR(surface.y(), plot.top(), 1);
    EXPECT_NEAR(surface.x(), plot.left() + plot.width() / 10, 1);
    // Channel 4 starts near the surface at about 0.004 and ends at 100 m
    // near 0.008 (the line is smoothed: its pixels are lighter than its colour).
    const QColor orange(0xff, 0x40, 0x00);
    // Points 4 and 396 are at 1 m and 99 m, with values of about 0.0039 and 0.0079. The tolerance
    // of 120 is for the smoothed line, one pixel wide.
    EXPECT_GT(CountNear(image, Around(m_model.DataToPixel({1, DepthChannelValue(4, 4)}), 2), orange, 120), 0);
    EXPECT_GT(CountNear(image, Around(m_model.DataToPixel({99, DepthChannelValue(4, 396)}), 2), orange, 120),
              0);
    // And not where an unreversed chart would have put it.
    EXPECT_EQ(CountNear(image, Around(m_model.DataToPixel({99, DepthChannelValue(4, 4)}), 4), orange, 120),
              0);
    // The legend lists the four channels, not the hidden minutes.
    EXPECT_TRUE(m_view.chart()->legend()->isVisible());
    // The model has five series; the excluded one gets no Qt series at all.
    EXPECT_EQ(m_view.chart()->series().size(), 4);
}

TEST_F(ChartViewTest, RubberBandZoomIsCancelledWithEscape)
{
    FillTimeChart(m_model, 400);
    // The zoom gestures are actions registered on the model, so they are added before any mouse
    // event is sent.
    for (const ChartActionEntry& entry : ChartControl::StandardZoomActions())
        m_model.AddAction(entry.message, entry.modifier, entry.key, entry.action);
    // With X running from 0 to 100, a box from a quarter to half of the width must zoom to 25 ..
    // 50, as checked at the end.
    m_model.Axis(ChartAxisId::X).Min().SetValue(0);
    m_model.Axis(ChartAxisId::X).Max().SetValue(100);
    Show();
    const QRectF plot = m_model.PlotArea();
    const QPoint from = (plot.topLeft() + QPointF(plot.width() / 4, plot.height() / 4)).toPoint();
    const QPoint to = (plot.topLeft() + QPointF(plot.width() / 2, plot.height() / 2)).toPoint();
    QWidget* viewport = m_view.viewport();
    const QColor wash(220, 234, 243); // the box: a light blue wash over the white plot area
    // Smoothed traces may contain pixels of this tint, so the count before the drag is the
    // reference, not 0. The inset of 3 keeps the border of the box out of it.
    const int washBefore = CountNear(m_view.ToImage(), QRect(from, to).adjusted(3, 3, -3, -3), wash, 6);

    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // No button causes a move, so the held left button goes into the second button argument. The
    // event lives on the stack and is sent again for the second drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drag);
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_model.IsZoomBoxShown());
    const QImage during = m_view.ToImage();
    during.save(ScreenshotPath("chart_zoom_box.png"));
    EXPECT_GT(CountNear(during, QRect(from, to).adjusted(3, 3, -3, -3), wash, 8), 500);

    QTest::keyClick(&m_view, Qt::Key_Escape);
    EXPECT_FALSE(m_model.IsZoomBoxShown());
    // The release that follows Escape must not zoom after all: the maximum stays 100.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    EXPECT_DOUBLE_EQ(m_model.Axis(ChartAxisId::X).Max().Value(), 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(CountNear(m_view.ToImage(), QRect(from, to).adjusted(3, 3, -3, -3), wash, 6), washBefore);

    // The same drag without Escape zooms.
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QCoreApplication::sendEvent(viewport, &drag);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    // The corners were rounded to whole pixels, and a pixel is worth less than a fifth of a minute
    // on a plot over 500 pixels wide, so 0.5 is ample.
    EXPECT_NEAR(m_model.Axis(ChartAxisId::X).Min().Value(), 25, 0.5);
    EXPECT_NEAR(m_model.Axis(ChartAxisId::X).Max().Value(), 50, 0.5);
}

TEST_F(ChartViewTest, MouseEventsAndDoubleClickReachTheOwner)
{
    FillTimeChart(m_model, 100);
    Show();
    // Attached after Show, so only the events sent below are recorded.
    QSignalSpy down(&m_model, &ChartControl::MouseDown);
    QSignalSpy up(&m_model, &ChartControl::MouseUp);
    QSignalSpy dblClick(&m_model, &ChartControl::DblClick);
    QTest::mousePress(m_view.viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(200, 150));
    QTest::mouseRelease(m_view.viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(200, 150));
    QTest::mouseDClick(m_view.viewport(), Qt::LeftButton, {}, QPoint(300, 200));
    // The double click sends presses of its own, so the number of MouseDown signals is left open
    // and only the first is compared. It carries button, shift state and the position in the
    // viewport.
    ASSERT_GE(down.count(), 1);
    EXPECT_EQ(down[0], (QList<QVariant>{ChartButton::Right, ChartShift::Shift, 200.0, 150.0}));
    EXPECT_EQ(up[0], (QList<QVariant>{ChartButton::Right, ChartShift::Shift, 200.0, 150.0}));
    EXPECT_EQ(dblClick.count(), 1);
}

TEST_F(ChartViewTest, ClipboardGetsAPictureOfTheChart)
{
    FillTimeChart(m_model, 500);
    Show(640, 400);
    // Emptied first, so that a picture left there earlier cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    m_view.CopyToClipboard();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), QSize(640, 400));
    EXPECT_GT(CountNear(copied, copied.rect(), BbColor), 100);
}

TEST_F(ChartViewTest, PictureFilesReadBackAtTheChartsSize)
{
    FillTimeChart(m_model, 1500);
    Show(720, 450);
    QTemporaryDir folder;
    // Each writer takes only a path, which lets one loop check bitmaps, metafiles and three JPEG
    // qualities alike. The lambdas refer to the fixture's view, so every file shows the same
    // chart.
    const struct {
        const char* name;
        std::function<bool(const QString&)> write;
    } files[] = {
        {"cast.bmp",
         [&](const QString& path) { return m_view.WritePictureFile(path, ChartPictureFormat::Bitmap); }},
        {"cast.emf",
         [&](const QString& path) {
             return m_view.WritePictureFile(path, ChartPictureFormat::EnhancedMetafile);
         }},
        {"cast.wmf",
         [&](const QString& path) { return m_view.WritePictureFile(path, ChartPictureFormat::Metafile); }},
        {"cast_high.jpg", [&](const QString& path) { return m_view.WriteJpeg(path, 100); }},
        {"cast_medium.jpg", [&](const QString& path) { return m_view.WriteJpeg(path, 50); }},
        {"cast_low.jpg", [&](const QString& path) { return m_view.WriteJpeg(path, 25); }},
    };
    for (const auto& file : files) {
        const QString path = folder.filePath(file.name);
        ASSERT_TRUE(file.write(path)) << file.name;
        QImageReader reader(path);
        // The extension does not tell what is inside: the .wmf file is expected to hold SVG.
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << file.name << " " << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(720, 450)) << file.name;
        // Tolerance 60 leaves room for the colour shifts of JPEG at quality 25.
        EXPECT_GT(CountNear(image, image.rect(), AttenuationColor, 60), 100) << file.name;
    }
    EXPECT_TRUE(QFile(folder.filePath("cast.emf")).open(QIODevice::ReadOnly));
    EXPECT_TRUE(QImageReader(folder.filePath("cast.wmf")).format() == "svg" ||
                QFile(folder.filePath("cast.wmf")).peek(200).contains("<svg"));
    // Shows that the quality argument takes effect and not just that both files can be read.
    EXPECT_LT(QFileInfo(folder.filePath("cast_low.jpg")).size(),
              QFileInfo(folder.filePath("cast_high.jpg")).size());
    EXPECT_FALSE(m_view.WritePictureFile(folder.filePath("cast.xyz"), 2));
    // The folder "missing" was not created, so the write has to report failure by its result.
    EXPECT_FALSE(m_view.WritePictureFile(QDir(folder.path()).filePath("missing/cast.bmp"), 1));
}

// A picture takes the place of nothing but a file: a name that is, or links
// to, a named pipe, a device or a folder, or a loop of links, is refused in
// the words every saved file gets and left as it was, in every format.
TEST_F(ChartViewTest, APictureIsWrittenOnlyInPlaceOfAFile)
{
    FillTimeChart(m_model, 100);
    Show(320, 200);
    QTemporaryDir folder;
    const auto path = [&folder](const QString& name) { return folder.filePath(name); };
    ASSERT_TRUE(MakeNamedPipe(path("pipe.bmp")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.bmp"));
    // The first argument is the target and the second the new link, so the loop below is a link
    // that points to itself.
    ASSERT_TRUE(QFile::link(path("pipe.bmp"), path("to-pipe.bmp")));
    ASSERT_TRUE(QFile::link(path("loop.bmp"), path("loop.bmp")));
    // A device of the test's own: only the superuser may make one, and
    // another user's run names none.
    const bool device = MakeNullDevice(path("node.bmp"));
    // The kind is the exact phrase expected both inside the error text and from NotAFileKind.
    struct Case {
        QString name;
        QString kind;
    };
    std::vector<Case> cases{{"pipe.bmp", "a named pipe"},
                            {"to-pipe.bmp", "a named pipe"},
                            {"folder.bmp", "a folder"},
                            {"loop.bmp", "a loop of links"}};
    if (device)
        cases.push_back({"node.bmp", "a device"});
    // QDir::System is needed to list pipes, devices and dangling links, and Hidden would reveal a
    // dot file left behind. Taken once everything is in place, so the comparison at the end shows
    // both leftovers and lost entries.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
    for (const Case& c : cases) {
        const QString target = path(c.name);
        // One writer for each route to a file: bitmap, scalable picture and JPEG. They capture the
        // target by reference and are used only within this pass of the loop.
        const std::function<bool(QString*)> writes[] = {
            [&](QString* error) {
                return m_view.WritePictureFile(target, ChartPictureFormat::Bitmap, error);
            },
            [&](QString* error) {
                return m_view.WritePictureFile(target, ChartPictureFormat::EnhancedMetafile, error);
            },
            [&](QString* error) { return m_view.WriteJpeg(target, 50, error); },
        };
        for (const auto& write : writes) {
            QString error;
            EXPECT_FALSE(write(&error)) << c.name.toStdString();
            // The message names the path that was asked for, not what it leads to: for to-pipe.bmp
            // it is the link's own path followed by "is a named pipe".
            EXPECT_EQ(error, target + " is " + c.kind + ", not a file: nothing was written.");
        }
        // Asked again after the three attempts: the entry must still be what it was.
        EXPECT_EQ(NotAFileKind(target), c.kind);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), before);
}

// With axes narrower than the data every picture shows the traces inside the
// frame only, the scalable picture as the bitmaps do.
TEST_F(ChartViewTest, PictureFilesShowTheTracesOnlyInsideThePlotArea)
{
    FillTimeChart(m_model, 1500);
    m_model.SetIsBatched(true);
    // Every trace now runs out of the frame. The data covers 0.25 .. 375 minutes, bb rises to
    // about 0.0073 above the limit of 0.005, absorption falls to 0.25 below 0.3, and attenuation
    // climbs to 1.1 above 0.9.
    m_model.Axis(ChartAxisId::X).Min().SetValue(50);
    m_model.Axis(ChartAxisId::X).Max().SetValue(250);
    m_model.Axis(ChartAxisId::Y).Max().SetValue(0.005);
    m_model.Axis(ChartAxisId::Y2).Min().SetValue(0.3);
    m_model.Axis(ChartAxisId::Y2).Max().SetValue(0.9);
    m_model.Group(1).SetSymbolSize(1, 3); // symbols are cut too
    m_model.SetIsBatched(false);
    Show(720, 450);
    // Two pixels wider than the plot area, so that smoothing and line width at the edge do not
    // count as outside.
    const QRect frame = m_model.PlotArea().toAlignedRect().adjusted(-2, -2, 2, 2);
    QTemporaryDir folder;
    for (int format : {ChartPictureFormat::Bitmap, ChartPictureFormat::EnhancedMetafile}) {
        // The name has no extension, so the format argument alone decides what is written.
        const QString path = folder.filePath(QStringLiteral("cast%1").arg(format));
        ASSERT_TRUE(m_view.WritePictureFile(path, format));
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(720, 450)) << format;
        if (format == ChartPictureFormat::EnhancedMetafile)
            image.save(ScreenshotPath(QStringLiteral("chart_svg_narrow_axes.png")));
        for (const QColor& color : {BbColor, AbsorptionColor, AttenuationColor}) {
            // Finding the colour inside comes first; without it, an empty picture would pass the
            // check for nothing outside. That check uses the narrower tolerance of 30, since axis
            // numbers and titles are drawn out there.
            EXPECT_GT(CountNear(image, frame, color, 60), 100) << format;
            int outside = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    outside += !frame.contains(x, y) && Near(image.pixel(x, y), color, 30) ? 1 : 0;
            EXPECT_EQ(outside, 0) << format << " " << color.name().toStdString();
        }
    }
}

TEST_F(ChartViewTest, ChartIsDrawnIntoTheRectangleOfAPage)
{
    FillDepthChart(m_model);
    Show(500, 600);
    // A page as an image: the chart lands inside the rectangle only.
    for (int mode : {ChartDrawMode::KeepAspect, ChartDrawMode::Fill}) {
        QImage page(1200, 900, QImage::Format_RGB32);
        // Off-white, so that paper the chart has not touched can be told from the chart's own
        // white background.
        page.fill(QColor(0xff, 0xff, 0xf0));
        const QRect target(100, 150, 1000, 600);
        QPainter painter(&page);
        ASSERT_TRUE(m_view.DrawToPainter(painter, mode, target));
        // Ends painting before the pixels are read.
        painter.end();
        page.save(ScreenshotPath(QString("chart_page_mode%1.png").arg(mode)));
        int outside = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                outside += !target.contains(x, y) && page.pixel(x, y) != QColor(0xff, 0xff, 0xf0).rgb();
        EXPECT_EQ(outside, 0) << "mode " << mode;
        EXPECT_GT(CountNear(page, target, QColor(0xff, 0x40, 0x00)), 100) << "mode " << mode;
        // Filling uses the whole rectangle; keeping the aspect of the tall
        // chart leaves both sides of this wide one empty.
        const int empty = CountNear(page, target, QColor(0xff, 0xff, 0xf0), 0);
        const int emptyLeft =
            CountNear(page, QRect(target.left(), target.top(), 200, 600), QColor(0xff, 0xff, 0xf0), 0);
        if (mode == ChartDrawMode::Fill) {
            EXPECT_EQ(empty, 0);
        } else {
            // Fitted into 1000 by 600, the 500 by 600 chart keeps its size and covers half of the
            // rectangle, leaving more than the third asked for. Centred, it has 250 empty pixels
            // on each side, more than the strip of 200 checked next.
            EXPECT_GT(empty, 1000 * 600 / 3);
            EXPECT_EQ(emptyLeft, 200 * 600);
        }
    }
    // The view is back as it was.
    EXPECT_EQ(m_view.chart()->size(), QSizeF(500, 600));

    // And a printer's painter (a PDF page here).
    QTemporaryDir folder;
    const QString pdf = folder.filePath("page.pdf");
    {
        // The inner block destroys the painter and then the writer, so the PDF is complete before
        // its size is read.
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        QPainter painter(&writer);
        EXPECT_TRUE(m_view.DrawToPainter(painter, ChartDrawMode::KeepAspect, QRect(300, 300, 4000, 5000)));
    }
    EXPECT_GT(QFileInfo(pdf).size(), 5000);
    // A painter that was not begun on any device has to be refused.
    QPainter inactive;
    EXPECT_FALSE(m_view.DrawToPainter(inactive, ChartDrawMode::Fill, QRect(0, 0, 10, 10)));
}

TEST_F(ChartViewTest, ASpikeAmongAHundredThousandPointsIsDrawn)
{
    const int n = 100000;
    const QColor color(0x90, 0x20, 0xa0);
    m_model.SetIsBatched(true);
    ChartGroup& group = m_model.Group(1);
    group.SetNumSeries(1);
    group.SetNumPoints(1, n);
    for (int p = 1; p <= n; ++p) {
        group.SetX(1, p, p);
        group.SetY(1, p, 0.1 + 0.02 * std::sin(p * 0.37));
    }
    // More than a hundred points share each pixel column, so a reduction that merely took every
    // nth point would most likely drop this one.
    group.SetY(1, 54321, 0.9);
    group.SetLastPoint(1, n);
    SetStyle(group, 1, color, 1, 0);
    m_model.Axis(ChartAxisId::Y).Min().SetValue(0);
    m_model.Axis(ChartAxisId::Y).Max().SetValue(1);
    m_model.SetIsBatched(false);
    Show();
    const QImage image = m_view.ToImage();
    image.save(ScreenshotPath("chart_spike.png"));
    // Looks just below the peak of 0.9. The other values stay under 0.12, so this colour at 0.88
    // can come only from the spike.
    const QPointF top = m_model.DataToPixel({54321, 0.88});
    EXPECT_GT(CountNear(image, QRect(int(top.x()) - 2, int(top.y()), 5, 3), color), 0);
    // The view held a reduced copy: a few points per pixel column.
    EXPECT_LE(m_view.Reduction(1).Curve(1).size(), std::size_t(4 * (m_model.PlotArea().width() + 3)));
}

TEST_F(ChartViewTest, RedrawsOncePerBatchAndOnlyWhenSomethingChanged)
{
    FillTimeChart(m_model, 1000);
    Show();
    QCoreApplication::processEvents();
    // Show has already synced, so the count is taken as a base and the checks below are relative
    // to it.
    const int before = m_view.SyncCount();

    QCoreApplication::processEvents();
    EXPECT_EQ(m_view.SyncCount(), before); // nothing changed

    ChartGroup& group = m_model.Group(1);
    m_model.SetIsBatched(true);
    // The points beyond the first 1000 need room before they can be set; ShowNextPoints then
    // extends the series by just the 200 added.
    group.SetNumPoints(1, 1200);
    for (int p = 1001; p <= 1200; ++p) {
        group.SetX(1, p, p * 0.25);
        group.SetY(1, p, 0.005);
        QCoreApplication::processEvents(); // a tick lets other windows run meanwhile
    }
    group.ShowNextPoints(1, 200);
    m_model.Axis(ChartAxisId::X).Max().SetValue(400);
    // Still the old count, although the event loop ran 200 times during the batch; closing the
    // batch allows the one sync.
    EXPECT_EQ(m_view.SyncCount(), before);
    m_model.SetIsBatched(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_view.SyncCount(), before + 1);

    // Unbatched single changes between two passes of the event loop: one redraw.
    group.SetY(1, 5, 0.001);
    group.SetY(1, 6, 0.001);
    m_model.Group(2).SetLineWidth(2, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_view.SyncCount(), before + 2);
}

// Paint events reaching a widget.
class PaintCounter : public QObject {
public:
    // Filters the widget's events from construction on; Qt drops the filter when this object is
    // destroyed, so it may go before the widget.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false passes the event on, so counting does not suppress the painting.
        return false;
    }
};

TEST_F(ChartViewTest, MovingAnAxisPaintsTheChartOnceAfterTheSync)
{
    FillTimeChart(m_model, 1000);
    Show();
    QCoreApplication::processEvents();
    // Watches the viewport, as that is where a graphics view paints, and starts only after the
    // paints caused by Show have been handled.
    PaintCounter paints(m_view.viewport());

    m_model.Axis(ChartAxisId::X).Max().SetValue(400); // new axis numbers: a new layout
    m_view.SyncNow();
    // SyncNow may only schedule painting. A paint in the middle of it would show the new axis with
    // the old curves, and the event pass below would then bring a second one.
    EXPECT_EQ(paints.count, 0); // not with the curves of before the move

    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 1);
}

} // namespace
