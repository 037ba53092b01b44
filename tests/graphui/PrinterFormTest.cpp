// The print dialog through its controls, and a Lumivane-6 window's chart
// printed to a PDF file.

#include "graphui/forms/PrinterForm.h"
#include "ChartOutputFixture.h"
#include "graphui/forms/PrintGraph.h"
#include "graphui/forms/ProgramPrinter.h"
#include "support/ClickButton.h"
#include "support/FillingDisk.h"
#include "support/FormCheck.h"
#include "support/ModalDriver.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <optional>

namespace {

// Checks printing at three levels: the dialog on its own, PrintGraph with its modal dialog and
// save question, and the functions that draw a page or write it to a PDF file. Controls are found
// by object name, either on a form built in the test or from a step set up with OnNextModal before
// PrintGraph opens the dialog. File names to save under are queued in the fixture's user object,
// which also records the messages and save requests checked afterwards. The printer name and the
// stored dialog choices live outside the forms, so one form can see what an earlier one left.
class PrinterFormTest : public ChartOutputFixture {
protected:
    void TearDown() override
    {
        // The name is set through a free function and outlives the fixture, so a printer picked by
        // one test would otherwise still be current in the next.
        SetCurrentPrinterName(QString());
        ChartOutputFixture::TearDown();
    }
    // A missing child is reported with EXPECT, because a fatal ASSERT needs a function that
    // returns void. The name goes into the message, so a renamed control can be told from the log.
    template <typename T> static T* Child(QWidget* form, const char* name)
    {
        T* child = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void Click(QWidget* form, const char* name) { ClickButton(Child<QAbstractButton>(form, name)); }
    static bool Ticked(QWidget* form, const char* name) { return Child<QCheckBox>(form, name)->isChecked(); }
};

// Three forms are made in turn: the first changes choices and accepts, the second finds them and
// cancels a further change, the third shows that the cancelled change left no trace. The inner
// blocks destroy each form before the next one is built.
TEST_F(PrinterFormTest, ChoicesAreStoredOnPrintOnly)
{
    {
        PrinterForm form(true);
        form.show();
        EXPECT_TRUE(Ticked(&form, "ShowLegendCheck")); // the window's panel is shown
        EXPECT_EQ(Child<QComboBox>(&form, "PrinterCombo")->currentText(), CurrentPrinterName());
        EXPECT_FALSE(Child<QCheckBox>(&form, "ShowTimeCheck")->isEnabled());
        Click(&form, "ShowDateCheck");
        EXPECT_TRUE(Child<QCheckBox>(&form, "ShowTimeCheck")->isEnabled()); // "Date" enables "Time"
        Child<QPlainTextEdit>(&form, "TitleText")->setPlainText("Cast 1");
        EXPECT_TRUE(Ticked(&form, "ShowTitleCheck")); // a title ticks "Title"
        Click(&form, "ShowTitleCheck");               // which the user may still untick
        EXPECT_FALSE(Ticked(&form, "ShowTitleCheck"));
        Click(&form, "OrientationOption_1");
        EXPECT_TRUE(Child<QLabel>(&form, "OrientationImage_1")->isVisible());
        EXPECT_FALSE(Child<QLabel>(&form, "OrientationImage_0")->isVisible());
        Click(&form, "OKButton");
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    {
        PrinterForm form(false);
        form.show();
        EXPECT_TRUE(Ticked(&form, "ShowDateCheck"));
        // false is passed this time and the box is ticked all the same: the choice stored by the
        // first form outweighs the constructor's argument.
        EXPECT_TRUE(Ticked(&form, "ShowLegendCheck"));
        EXPECT_EQ(Child<QPlainTextEdit>(&form, "TitleText")->toPlainText(), "Cast 1");
        EXPECT_TRUE(Child<QRadioButton>(&form, "OrientationOption_1")->isChecked());
        EXPECT_FALSE(form.Options().portrait);
        Click(&form, "ShowDateCheck");
        EXPECT_FALSE(Child<QCheckBox>(&form, "ShowTimeCheck")->isEnabled());
        Click(&form, "Cancel_Button");
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    PrinterForm form(false);
    EXPECT_TRUE(Ticked(&form, "ShowDateCheck")); // Cancel stored nothing
}

TEST_F(PrinterFormTest, LegendIsOfferedForAMainWindowsChartOnly)
{
    QWidget owner; // the dialog goes with it
    std::vector<bool> offered;
    for (bool spectrum : {true, false}) {
        // The step has to be in place before PrintGraph, which does not return until the dialog is
        // closed. The returned object is kept in a variable so that it lives through that call.
        const ModalStep modal = OnNextModal([&](QDialog* dialog) {
            offered.push_back(dialog->findChild<QCheckBox*>("ShowLegendCheck")->isEnabled());
            EXPECT_TRUE(dialog->windowTitle().startsWith("Print "));
            dialog->findChild<QPushButton*>("Cancel_Button")->click();
        });
        PrintGraph(*view, MainWindow(), spectrum, &owner);
    }
    EXPECT_EQ(offered, (std::vector<bool>{false, true}));
    EXPECT_TRUE(user.saveRequests().empty()); // cancelled: no file asked for
}

TEST_F(PrinterFormTest, ALumivane6ChartPrintsToAPdfFile)
{
    // The proposed file name checked below follows from this path: cast01.raw becomes cast01.pdf,
    // without the folder.
    MainWindow().Record.Files.LoadedRawFile = "/casts/cast01.raw";
    MainWindow().Record.Files.LoadedInstrument.DeviceType = DeviceLumivane6;
    MainWindow().Record.Files.LoadedInstrument.Serial = "1234";
    ASSERT_TRUE(
        EnsureCalibration(MainWindow().Record).SetSourceFile(KELDAVINE_TEST_DATA "/cal/lumivane6.cal").ok);
    QWidget owner;
    user.QueueFilesToSave({Path("cast01.pdf")});
    const ModalStep modal = OnNextModal([](QDialog* dialog) {
        // setChecked gives the wanted state whatever the box held before, while click() would
        // untick one that is already ticked.
        for (const char* name : {"ShowInstCheck", "ShowDataFileCheck", "ShowCalFileCheck", "ShowDateCheck"})
            dialog->findChild<QCheckBox*>(name)->setChecked(true);
        dialog->findChild<QCheckBox*>("ShowLegendCheck")->setChecked(true);
        // Setting the text also ticks "Title", so ShowTitleCheck needs no line of its own.
        dialog->findChild<QPlainTextEdit*>("TitleText")->setPlainText("Harbour cast");
        dialog->findChild<QPushButton*>("OKButton")->click();
    });
    PrintGraph(*view, MainWindow(), false, &owner);
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
    ASSERT_EQ(user.saveRequests().size(), 1u);
    EXPECT_EQ(user.saveRequests()[0].proposedName, "cast01.pdf");
    QFile pdf(Path("cast01.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_GT(pdf.size(), 2000);

    // The same page drawn into a picture of an A4 sheet at 100 dpi, to look at.
    QImage page = A4PagePicture();
    PrintOptions options;
    options.title = options.legend = options.instrument = options.dataFile = options.calFile = true;
    options.date = true;
    options.titleText = "Harbour cast";
    ASSERT_TRUE(PrintChartPage(page, *view, MainWindow(), options, false));
    EXPECT_TRUE(page.save(ScreenshotPath(QStringLiteral("PrintedPage_Lumivane6.png"))));
}

TEST_F(PrinterFormTest, WithoutAReachablePrinterNothingIsAsked)
{
    SetCurrentPrinterName("Harbour Office Laser");
    QWidget owner;
    QTimer guard; // a dialog shown by mistake must not hang the test
    guard.setSingleShot(true);
    // A modal dialog runs its own event loop, in which this timer can still fire. Rejecting the
    // dialog after three seconds lets PrintGraph return, so the checks below are reached.
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    guard.start(3000);
    PrintGraph(*view, MainWindow(), false, &owner);
    EXPECT_TRUE(owner.findChildren<PrinterForm*>().isEmpty());
    EXPECT_EQ(user.messages(),
              QStringList{"Cannot connect to the default printer.  Use the Printers Control Panel to be sure "
                          "a valid default printer is selected."});
    EXPECT_EQ(CurrentPrinterName(), PdfPrinterName); // the system's default again (there is none here)
}

TEST_F(PrinterFormTest, AFailedPrintNamesTheFileAndWhy)
{
    QWidget owner;
    user.QueueFilesToSave({Path("gone/cast01.pdf")});
    const ModalStep modal =
        OnNextModal([](QDialog* dialog) { dialog->findChild<QPushButton*>("OKButton")->click(); });
    PrintGraph(*view, MainWindow(), false, &owner);
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_EQ(user.messages()[0], QDir::toNativeSeparators(Path("gone/cast01.pdf")) +
                                      " was not printed: the folder does not exist.");
}

// A page printed to a PDF file where an earlier file stands: the file takes
// the page only once it is drawn whole; a page that could not be drawn, or a
// disk that fills up, leaves the earlier file as it was and says why.
TEST_F(PrinterFormTest, APdfFileTakesOnlyAPageDrawnWhole)
{
    const struct {
        const char* what;
        bool drawn;
        bool fullDisk;
        const char* cause; // "" when printed
    } cases[] = {
        {"drawn", true, false, ""},
        {"not drawn", false, false, "the page could not be drawn"},
        {"a full disk", true, true, "no space left on the device"},
    };
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = Path(QStringLiteral("page.pdf"));
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        earlier.write("an earlier page\r\n");
        earlier.close();
        QString told;
        {
            // The optional holds the disk limit for one case only. It ends with this block, before
            // the file is read back and before the next case writes its earlier page.
            std::optional<ScopedFillingDisk> disk;
            if (c.fullDisk)
                disk.emplace(100);
            told = PrintPageToPdfFile(file, printer, [&](QPaintDevice& pdf) {
                QPainter painter(&pdf);
                painter.drawText(QPointF(100, 100), QStringLiteral("a page"));
                // Text is drawn in every case and the returned flag alone marks the page as
                // failed, so a page given up after painting has begun is covered.
                return c.drawn;
            });
        }
        const QString message =
            *c.cause ? QDir::toNativeSeparators(file) + " was not printed: " + c.cause + "." : QString();
        EXPECT_EQ(told.toStdString(), message.toStdString());
        const QByteArray held = ReadBytes(file);
        // Any PDF is reduced to "a PDF", so the comparison does not hang on its bytes and a
        // failure does not print them. Anything else is compared in full with the earlier text.
        EXPECT_EQ(held.startsWith("%PDF-") ? "a PDF" : held.toStdString(),
                  *c.cause ? "an earlier page\r\n" : "a PDF");
        // Hidden files are listed too, so a temporary file left beside page.pdf would be noticed
        // after a success as well as after a failure.
        EXPECT_EQ(QFileInfo(file).dir().entryList(QDir::Files | QDir::Hidden), QStringList{"page.pdf"});
    }
}

// With nothing stored the dialog opens over the window it prints, in the
// orientation the printer starts with; a stored place is kept on the screen.
TEST_F(PrinterFormTest, OpensCentredOverItsOwnerOrWhereItWasOnTheScreen)
{
    QWidget owner;
    owner.setGeometry(40, 30, 700, 520); // within the 800 by 600 test screen
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    {
        PrinterForm form(true, &owner);
        EXPECT_TRUE(form.Options().portrait); // PDF output starts upright
        // Measured before show(), so the constructor must already have placed the form.
        const QPoint centre = form.frameGeometry().center();
        EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 4)
            << centre.x() << "," << centre.y();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The whole test screen, for a person to see where it opened.
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
            ScreenshotPath(QStringLiteral("PrinterForm_over_owner.png"))));
    }
    // Left lies far off the screen while Top is usable, so the two checks below tell a corrected
    // coordinate from a kept one: x must be brought back, y must remain exactly 120.
    SaveSetting("PrinterForm", "Left", "-3000");
    SaveSetting("PrinterForm", "Top", "120");
    PrinterForm form(true, &owner);
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    EXPECT_GE(form.x(), screen.left());
    EXPECT_EQ(form.y(), 120);
}

TEST_F(PrinterFormTest, LaysOutCleanlyAtTwoFontSizes)
{
    for (const double scale : {1.0, 1.5}) {
        // The scale is set before the form is built and lasts for one pass of the loop, so the
        // layout is made with the scaled font from the start.
        ScopedFontScale font(scale);
        PrinterForm form(true);
        form.setWindowTitle("Print cast01.raw");
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(LayoutFaults(&form), QStringList());
        EXPECT_FALSE(SaveFormPicture(&form, QStringLiteral("PrinterForm@%1x").arg(scale)).isEmpty());
    }
}

} // namespace
