// The graph dialogs of a main window, opened from its Graph menu and from
// its chart.

#include "MainWindowFixture.h"
#include "chartcontrol/ChartControl.h"
#include "chartcontrol/forms/ChartView.h"
#include "graphui/forms/GraphPropertiesForm.h"
#include "graphui/forms/ProgramPrinter.h"
#include "support/ClickButton.h"
#include "support/ModalDriver.h"
#include "util/RememberedFolders.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>

#include <QLineEdit>
#include <QPushButton>

namespace {

using GraphDialogCommandsTest = MainWindowFixture;

TEST_F(GraphDialogCommandsTest, TheMenuAndADoubleClickOpenTheWindowsGraphProperties)
{
    const int first = OpenWindow();
    const int second = OpenWindow();
    ASSERT_EQ(CurrentWindowIndex, second);

    bool opened = false;
    const ModalStep setMarkerSize = OnNextModal([&](QDialog* dialog) {
        auto* form = qobject_cast<GraphPropertiesForm*>(dialog);
        ASSERT_NE(form, nullptr);
        opened = true;
        EXPECT_TRUE(form->ParentIsMainForm());
        EXPECT_EQ(CurrentWindowIndex, first);
        // A window without data hides its chart: the dialog shows the defaults.
        EXPECT_FALSE(form->findChild<QPushButton*>("ApplyButton_0")->isEnabled());
        form->findChild<QLineEdit*>("MarkerSize_0")->setText("6");
        form->findChild<QPushButton*>("OKButton")->click();
    });
    Choose(first, "Graph_Prefs_menu");
    EXPECT_TRUE(opened);
    EXPECT_EQ(Window(first).Plot.Chart->Group(1).Style(1).symbolSize, 6);

    opened = false;
    const ModalStep closeProperties = OnNextModal([&](QDialog* dialog) {
        opened = qobject_cast<GraphPropertiesForm*>(dialog) != nullptr;
        dialog->reject();
    });
    Window(second).Plot.Chart->InputDblClick();
    EXPECT_TRUE(opened);
    EXPECT_EQ(CurrentWindowIndex, second);
}

TEST_F(GraphDialogCommandsTest, AnExportGivesTheChartItsOwnLegendInPlaceOfTheShownPanel)
{
    const int slot = OpenWindow();
    Form(slot).EnableGraphCommands(true);
    ClickButton(qobject_cast<QAbstractButton*>(Form(slot).Control("Channel_Open")));
    QApplication::processEvents();
    auto* view = qobject_cast<ChartView*>(Form(slot).Control("Chart2D1"));
    ChartControl& chart = *Window(slot).Plot.Chart;
    ASSERT_FALSE(chart.IsLegendShown());
    const int narrow = view->width();

    user.QueueFileToSave(temp.filePath("wide.bmp"), 1);
    Choose(slot, "ExportGraph_menu");
    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_GT(QImage(temp.filePath("wide.bmp")).width(), narrow); // drawn at full width
    // Panel and chart are back as they were.
    EXPECT_TRUE(Form(slot).Control("Channel_Frame")->isVisible());
    EXPECT_FALSE(chart.IsLegendShown());
    QApplication::processEvents();
    EXPECT_EQ(view->width(), narrow);

    // With the panel hidden the chart is written as it is.
    ClickButton(qobject_cast<QAbstractButton*>(Form(slot).Control("Close_Channel")));
    QApplication::processEvents();
    user.QueueFileToSave(temp.filePath("same.bmp"), 1);
    Choose(slot, "ExportGraph_menu");
    EXPECT_EQ(QImage(temp.filePath("same.bmp")).width(), view->width());
}

// The Print item and the tool row's button both print the window's chart
// (to a PDF file here, the printer a machine without printers has).
TEST_F(GraphDialogCommandsTest, ThePrintItemAndButtonPrintTheChart)
{
    const int slot = OpenWindow();
    Form(slot).EnableGraphCommands(true);
    ASSERT_EQ(CurrentPrinterName(), PdfPrinterName);
    const std::function<void()> commands[] = {
        [&] { Choose(slot, "Print_menu"); },
        [&] { ClickButton(qobject_cast<QAbstractButton*>(Form(slot).Control("Print_Button"))); },
    };
    int page = 0;
    for (const auto& print : commands) {
        const QString path = temp.filePath(QStringLiteral("page%1.pdf").arg(++page));
        user.QueueFilesToSave({path});
        const ModalStep modal =
            OnNextModal([](QDialog* dialog) { dialog->findChild<QPushButton*>("OKButton")->click(); });
        print();
        QApplication::processEvents();
        QFile pdf(path);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << page;
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << page;
        EXPECT_GT(pdf.size(), 1000) << page;
    }
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
}

} // namespace
