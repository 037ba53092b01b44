// What a printed chart says above itself and where header, legend and chart
// go on a page.

#include "GraphWindowFixture.h"
#include "chart/ChannelColors.h"
#include "graphui/PrintHeader.h"
#include "graphui/PrintLayout.h"
#include "mainwindows/MainWindowSlots.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// Adds to the window fixture what a page header is made from: the names of the loaded files, the
// sensor that wrote them and a calibration.
class PrintPageTest : public GraphWindowFixture {
protected:
    // The window shows a file (raw or calibrated) of a sensor, with a
    // calibration from a file.
    void ShowFile(const char* raw, const char* dat, const char* serial)
    {
        // Empty names for both files stand for live data. The sensor is set on the loaded files
        // and not on the connected instrument, and the two are told apart below.
        LogFileSet& files = MainWindow().Record.Files;
        files.LoadedRawFile = QString::fromLatin1(raw);
        files.LoadedDatFile = QString::fromLatin1(dat);
        files.LoadedInstrument.DeviceType = DeviceLumivane6;
        files.LoadedInstrument.Serial = QString::fromLatin1(serial);
        ASSERT_TRUE(EnsureCalibration(MainWindow().Record).SetSourceFile(CalFile).ok);
    }

    // A fixed moment, passed in by the tests, so that header lines with a date can be compared
    // exactly.
    const QDateTime now{QDate(2026, 3, 5), QTime(14, 2, 3)};
    const QString CalFile = QStringLiteral(KELDAVINE_TEST_DATA "/cal/lumivane6.cal");
};

TEST_F(PrintPageTest, HeaderLinesNameTheWindowsFileSensorAndDate)
{
    struct Case {
        const char* what;
        const char* raw;
        const char* dat;
        const char* serial;
        PrintOptions options;
        QStringList lines;
    };
    PrintOptions files;
    files.dataFile = files.calFile = true;
    PrintOptions dataOnly;
    dataOnly.dataFile = true;
    PrintOptions sensor;
    sensor.instrument = true;
    PrintOptions dateAlone;
    dateAlone.date = dateAlone.time = true;
    PrintOptions timeWithoutDate;
    timeWithoutDate.time = timeWithoutDate.instrument = true;
    PrintOptions everything = files;
    everything.title = everything.instrument = everything.date = true;
    everything.titleText = "Cast 1\nHarbour";
    // A raw file is named with its calibration, a calibrated one alone. Live data give no file
    // line, the serial "unknown" is left out, and a time is printed only together with a date. A
    // title is split at its line break, while sensor and date share one line joined by a slash.
    const Case cases[] = {
        {"raw file", "/data/cast01.raw", "", "1234", files, {"File: 'cast01.raw' / Cal: 'lumivane6.cal'"}},
        {"calibrated file", "", "/data/cast01.dat", "1234", files, {"File: cast01.dat"}},
        {"live, data file only", "", "", "1234", dataOnly, {}},
        {"unknown serial", "/data/c.raw", "", "unknown", sensor, {"Lumivane-6"}},
        {"date alone", "", "", "1234", dateAlone, {"05 Mar 2026 14:02:03"}},
        {"time without date", "/data/c.raw", "", "1234", timeWithoutDate, {"Lumivane-6 1234"}},
        {"all",
         "/data/c.raw",
         "",
         "1234",
         everything,
         {"Cast 1", "Harbour", "File: 'c.raw' / Cal: 'lumivane6.cal'", "Lumivane-6 1234 / 05 Mar 2026"}},
    };
    for (const Case& c : cases) {
        ShowFile(c.raw, c.dat, c.serial);
        // A failed ASSERT inside ShowFile leaves only that helper, so the test has to check for it
        // and stop by itself.
        if (HasFatalFailure())
            return;
        EXPECT_EQ(PrintHeaderLines(MainWindow(), c.options, now), c.lines) << c.what;
    }

    // Live data name the connected sensor.
    ShowFile("", "", "");
    // The loaded sensor is still a Lumivane-6, so "a-Corvo 77" shows that without a file the
    // connected instrument is the one named.
    MainWindow().Record.Instrument.DeviceType = DeviceACorvo;
    MainWindow().Record.Instrument.Serial = "77";
    EXPECT_EQ(PrintIdentificationLine(MainWindow(), sensor, now), "a-Corvo 77");
}

TEST_F(PrintPageTest, ASpectrumsPageNamesItsParentNotTheWindowInFront)
{
    ShowFile("/data/parent.raw", "", "1234");
    Window(1).Record.Files.LoadedRawFile = "/data/other.raw";
    // Makes window 1 the current one, so a header that relied on the current window instead of the
    // one passed in would name other.raw.
    CurrentWindowIndex = 1; // another window was activated since
    PrintOptions options;
    options.dataFile = true;
    EXPECT_EQ(PrintHeaderLines(MainWindow(), options, now), QStringList{"File: 'parent.raw'"});
    // TearDown resets slot 0 only, so the index and window 1's file name are put back by hand for
    // later tests.
    CurrentWindowIndex = 0;
    Window(1).Record.Files.LoadedRawFile.clear();
}

TEST_F(PrintPageTest, TheLegendListsTheShownChannelsThatAreSwitchedOn)
{
    SetUpFor(DeviceLumivane6);
    // The captions come out as 412, 470 and 528 nm, so a row can be recognised by its text even
    // after another one is left out.
    for (int row = 0; row < 3; ++row)
        legend->SetChannelText(row, QStringLiteral("%1 nm").arg(412 + 58 * row));
    SetChannelColor(Window(Slot), 1, 0x0000FF);
    legend->SetChecked(2, false);
    const std::vector<PrintLegendRow> rows = PrintLegendRows(MainWindow());
    // A lower bound only, because the model's remaining channels may be listed as well; it must
    // hold before the rows are indexed.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].caption, "412 nm");
    EXPECT_EQ(rows[1].caption, "470 nm");
    EXPECT_EQ(rows[1].color, QColor(Qt::red));
    for (const PrintLegendRow& row : rows)
        EXPECT_NE(row.caption, "528 nm");
}

TEST_F(PrintPageTest, TheChartFillsWhatTheHeaderAndLegendLeaveInsideThePrintableArea)
{
    // Declared before the writer, so the PDF is closed before the folder is removed.
    QTemporaryDir folder;
    QPdfWriter pdf(folder.filePath("page.pdf"));
    pdf.setResolution(600);
    const QRectF printable(0, 0, pdf.width(), pdf.height());
    // Measured against the PDF device, so text sizes are in the same 600 dpi units as the page.
    const QFontMetricsF metrics(PrintFont(), &pdf);

    // With neither header nor legend the chart takes the whole page. This call also supplies the
    // line height h in which the distances below are expressed.
    const PrintPageLayout bare = LayOutPrintPage(pdf, {}, {});
    const double h = bare.lineUnit;
    EXPECT_NEAR(h, metrics.height(), 0.5);
    EXPECT_EQ(bare.chart.top(), 0);
    EXPECT_EQ(bare.chart.left(), 0);
    EXPECT_LE(bare.chart.bottom(), pdf.height());
    EXPECT_GE(bare.chart.bottom(), pdf.height() - 2);
    EXPECT_NEAR(bare.chart.right(), pdf.width(), 2);

    const std::vector<PrintLegendRow> legend = {{"412 nm", Qt::blue},
                                                {"Chlorophyll fluorescence", Qt::green}};
    const PrintPageLayout page = LayOutPrintPage(pdf, {"Title", "File: 'a.raw'"}, legend);
    // Two lines down, two lines of header: the chart keeps that much room
    // above and below.
    EXPECT_NEAR(page.header[0].topLeft.y(), 2 * h, 1);
    EXPECT_NEAR(page.header[1].topLeft.y(), 3 * h, 1);
    EXPECT_NEAR(page.header[0].topLeft.x(), (printable.width() - metrics.horizontalAdvance("Title")) / 2, 1);
    // Two empty lines and two header lines make 4 h above the chart, and the same 4 h is kept free
    // below it.
    EXPECT_NEAR(page.chart.top(), 4 * h, 1);
    EXPECT_NEAR(page.chart.bottom(), pdf.height() - 4 * h, 2);
    // The legend narrows the chart by its widest caption and two lines.
    const double widest = metrics.horizontalAdvance("Chlorophyll fluorescence");
    // The longer caption sets the width for the whole legend, so the chart ends at page width - 2
    // h - that caption's width.
    EXPECT_NEAR(page.chart.right(), pdf.width() - 2 * h - widest, 2);
    ASSERT_EQ(page.legend.size(), 2);
    EXPECT_NEAR(page.legend[0].square.left(), page.chart.right(), 2);
    // The legend starts a fifth of the way down the page, wherever the header ends, and its rows
    // follow 1.5 h apart.
    EXPECT_NEAR(page.legend[0].square.top(), pdf.height() / 5.0, 1);
    EXPECT_NEAR(page.legend[1].square.top() - page.legend[0].square.top(), 1.5 * h, 1);
    // The widest caption still has to end inside the printable area, give or take one unit of
    // rounding.
    EXPECT_LE(page.legend[1].caption.topLeft.x() + widest, printable.right() + 1);
}

} // namespace
