// The channel legend panel of a main window driven through its controls:
// opening and closing it with the choice kept for the next window, the
// on/off boxes, the colour buttons with the colour chooser, the stored graph
// defaults at load and from the Graph menu, and the settings a new window
// takes over.

#include "MainWindowFixture.h"
#include "chart/ChannelColors.h"
#include "chart/ChannelLegend.h"
#include "chart/PlotWindowControls.h"
#include "chartcontrol/ChartControl.h"
#include "support/ClickButton.h"
#include "support/FormCheck.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each test works a window through its controls and then checks the outcome in up to three places:
// the widgets themselves, the window's plot state with its legend, and the series styles of the
// chart. Rows, legend entries and AutoColor count from 0 while the chart's series and labels count
// from 1, so row 2 is series 3. Stored settings take effect when a window is opened, so a test
// saves them before OpenWindow. Colour choosers are answered from a queue in the fixture's user
// object, which also records what was asked.
class MainFormLegendTest : public MainWindowFixture {
protected:
    // QAbstractButton is the common base of push buttons and check boxes, so one helper serves
    // both the colour buttons and the on/off boxes.
    static QAbstractButton* Button(int slot, const QString& name)
    {
        return qobject_cast<QAbstractButton*>(Form(slot).Control(name));
    }
    // Qt reports a child as visible only while its whole chain of parents is shown, so this needs
    // a window that is on screen.
    static bool PanelShown(int slot) { return Form(slot).Control("Channel_Frame")->isVisible(); }

    // A window with the channels of a sensor named in its legend panel.
    int OpenWindowWithChannels(DeviceType type, const QStringList& names)
    {
        const int slot = OpenWindow();
        InstInfo(slot).Instrument.DeviceType = type;
        ChartControl* chart = Window(slot).Plot.Chart;
        // One series more than there are names: three names give four series, so series 1 to 3
        // exist for rows 0 to 2.
        chart->Group(1).SetNumSeries(names.size() + 1);
        // Both groups get blank labels before any row is named, so that naming row 1 has a label 2
        // to fill.
        for (int g : {1, 2}) {
            for (int label = 0; label < 13; ++label)
                chart->Group(g).AddLabel(QString());
        }
        // As the chart set-up shows a sensor's channels.
        for (int row = 0; row < names.size(); ++row) {
            PlotControls(Window(slot)).EnableLegendRow(row, true);
            PlotControls(Window(slot)).SetChannelText(row, names[row]);
        }
        // The automatic colours follow the wavelengths in the channel names, so they are refreshed
        // only after all rows are named.
        RefreshAutoColors(Window(slot));
        QApplication::processEvents();
        return slot;
    }

    // The colour drawn in the middle of a colour button.
    static QColor DrawnColor(int slot, int row)
    {
        // Reading a pixel of the rendered button checks what the user sees, not what the model
        // claims. The centre is taken from the grabbed picture's own size, so it holds for a
        // scaled display too.
        QWidget* button = Form(slot).Control(QStringLiteral("Color_sel_%1").arg(row));
        const QImage picture = button->grab().toImage();
        return picture.pixelColor(picture.rect().center());
    }
};

TEST_F(MainFormLegendTest, ThePanelOpensAndClosesAndTheNextWindowFollowsTheLastChoice)
{
    const int first = OpenWindow(); // nothing stored: closed
    EXPECT_FALSE(PanelShown(first));
    EXPECT_TRUE(Form(first).Control("Channel_Open")->isVisible());

    ClickButton(Button(first, "Channel_Open"));
    EXPECT_TRUE(PanelShown(first));
    EXPECT_FALSE(Form(first).Control("Channel_Open")->isVisible());
    EXPECT_TRUE(Form(first).Control("Close_Channel")->isVisible());
    // The choice is stored at the click, not when the window closes: the second window below opens
    // while the first is still there and already follows it.
    EXPECT_EQ(GetSetting("App", "ChannelViewOpen"), "1");

    const int second = OpenWindow();
    EXPECT_TRUE(PanelShown(second));
    ClickButton(Button(second, "Close_Channel"));
    EXPECT_FALSE(PanelShown(second));
    EXPECT_TRUE(Form(second).Control("Channel_Open")->isVisible());
    EXPECT_EQ(GetSetting("App", "ChannelViewOpen"), "0");
    EXPECT_TRUE(PanelShown(first)); // an open window keeps its panel

    const int third = OpenWindow();
    EXPECT_FALSE(PanelShown(third));

    // The toggle leaves the two buttons alone.
    Form(third).OpenCloseChannelView();
    EXPECT_TRUE(PanelShown(third));
    EXPECT_TRUE(Form(third).Control("Channel_Open")->isVisible());
    Form(third).OpenCloseChannelView();
    EXPECT_FALSE(PanelShown(third));
}

TEST_F(MainFormLegendTest, TheRowsShowTheLegendModel)
{
    SaveSetting("App", "ChannelViewOpen", "1");
    const int slot = OpenWindowWithChannels(DeviceLumivane4, {"470 nm", "532 nm", "650 nm"});
    MainForm& form = Form(slot);
    // Row 3 is the first one past the three named channels and stands for the unused rows, which
    // must stay hidden.
    for (int row = 0; row < 4; ++row) {
        const bool enabled = row < 3;
        for (const char* name : {"ChannelOnOff_Check", "Color_sel", "Channel_Text", "DataBox"})
            EXPECT_EQ(form.Control(QStringLiteral("%1_%2").arg(name).arg(row))->isVisible(), enabled)
                << name << row;
        // The line numbered row + 1 comes and goes with its row; Line1_0 belongs to none and is
        // checked separately below.
        EXPECT_EQ(form.Control(QStringLiteral("Line1_%1").arg(row + 1))->isVisible(), enabled) << row;
    }
    EXPECT_TRUE(form.Control("Line1_0")->isVisible());
    EXPECT_EQ(qobject_cast<QLineEdit*>(form.Control("Channel_Text_1"))->text(), "532 nm");
    EXPECT_EQ(Window(slot).Plot.Chart->Group(1).Label(2), "532 nm");
    Window(slot).Plot.Legend->SetDataBoxText(2, "0.0123");
    EXPECT_EQ(qobject_cast<QLineEdit*>(form.Control("DataBox_2"))->text(), "0.0123");
    EXPECT_EQ(DrawnColor(slot, 0), QColor(0, 169, 255));
    EXPECT_EQ(DrawnColor(slot, 2), QColor(255, 0, 0));
}

TEST_F(MainFormLegendTest, TheBoxesSwitchTheChannelsTraces)
{
    SaveSetting("App", "ChannelViewOpen", "1");
    const int slot = OpenWindowWithChannels(DeviceLumivane4, {"470 nm", "532 nm"});
    ChartControl& chart = *Window(slot).Plot.Chart;
    auto* box = qobject_cast<QCheckBox*>(Form(slot).Control("ChannelOnOff_Check_1"));
    ASSERT_TRUE(box->isChecked());
    ClickButton(box);
    EXPECT_FALSE(Window(slot).Plot.Legend->IsChecked(1));
    EXPECT_EQ(chart.Group(1).DisplayState(2), ChartDisplay::Exclude);
    // The neighbouring series must be untouched; a mix-up of row 1 with series 1 would show here.
    EXPECT_EQ(chart.Group(1).DisplayState(1), ChartDisplay::Show);
    ClickButton(box);
    EXPECT_EQ(chart.Group(1).DisplayState(2), ChartDisplay::Show);
    EXPECT_FALSE(chart.IsBatched());
}

TEST_F(MainFormLegendTest, ACorvoBbTraceIsHiddenByItsStyleOnly)
{
    SaveSetting("App", "ChannelViewOpen", "1");
    const int slot = OpenWindowWithChannels(DeviceCCorvo, {"bb 650", "c 650"});
    ChartControl& chart = *Window(slot).Plot.Chart;
    // The helper sized group 1 only, so group 2 gets its two series here.
    chart.Group(2).SetNumSeries(2);
    // Each group now shows one channel: group 1 the bb series 1, group 2 the c series 2. The
    // clicks below must leave these four states as they are.
    chart.Group(1).SetDisplayState(2, ChartDisplay::Exclude);
    chart.Group(2).SetDisplayState(1, ChartDisplay::Exclude);
    // The size comes from group 2, whose style the hiding leaves alone, and serves as the measure
    // for the restored trace.
    const int size = chart.Group(2).Style(1).symbolSize;
    ClickButton(Button(slot, "ChannelOnOff_Check_0"));
    // Without symbols and without a line the trace is invisible although its display state still
    // says Show.
    EXPECT_EQ(chart.Group(1).Style(1).symbolSize, 0);
    EXPECT_EQ(chart.Group(1).Style(1).linePattern, ChartLinePattern::None);
    EXPECT_EQ(chart.Group(1).DisplayState(1), ChartDisplay::Show);
    EXPECT_EQ(chart.Group(1).DisplayState(2), ChartDisplay::Exclude);
    EXPECT_EQ(chart.Group(2).DisplayState(1), ChartDisplay::Exclude);
    EXPECT_EQ(chart.Group(2).DisplayState(2), ChartDisplay::Show);
    ClickButton(Button(slot, "ChannelOnOff_Check_0"));
    EXPECT_EQ(chart.Group(1).Style(1).symbolSize, size);
    EXPECT_EQ(chart.Group(1).Style(1).linePattern, chart.Group(2).Style(1).linePattern);
}

TEST_F(MainFormLegendTest, TheColourButtonAsksTheChooserAndAutoGoesBackToTheWavelength)
{
    SaveSetting("App", "ChannelViewOpen", "1");
    const int slot = OpenWindowWithChannels(DeviceLumivane6, {"412 nm", "470 nm", "470 nm"});
    const QColor automatic(0, 118, 178); // the second channel at 470 nm
    ASSERT_EQ(DrawnColor(slot, 2), automatic);
    // One answer for each of the three clicks, in order: a colour, an invalid colour that stands
    // for "Auto", and no value for a cancelled chooser.
    user.QueueColors({QColor(0, 255, 0), QColor(), std::nullopt});

    ClickButton(Button(slot, "Color_sel_2"));
    ASSERT_EQ(user.colorRequests().size(), 1u);
    const ColorRequest& asked = user.colorRequests()[0];
    EXPECT_EQ(asked.current, automatic);
    EXPECT_TRUE(asked.automatic);
    EXPECT_TRUE(asked.showAutoButton);
    EXPECT_TRUE(asked.showCurrentButton);
    EXPECT_EQ(Window(slot).Plot.Chart->Group(1).Style(3).lineColor, QColor(0, 255, 0));
    EXPECT_FALSE(Window(slot).Plot.AutoColor[2]);
    EXPECT_EQ(DrawnColor(slot, 2), QColor(0, 255, 0));
    EXPECT_FALSE(Window(slot).Plot.Chart->IsBatched());

    // A refresh keeps the user's colour.
    RefreshAutoColors(Window(slot));
    // The cleared AutoColor flag is what shields the colour; with it set, the refresh would bring
    // back the 470 nm shade.
    EXPECT_EQ(DrawnColor(slot, 2), QColor(0, 255, 0));

    ClickButton(Button(slot, "Color_sel_2")); // "Auto"
    // The second request must report a colour of the user's own, since the first answer ended the
    // automatic one.
    EXPECT_FALSE(user.colorRequests()[1].automatic);
    EXPECT_TRUE(Window(slot).Plot.AutoColor[2]);
    EXPECT_EQ(DrawnColor(slot, 2), automatic);

    ClickButton(Button(slot, "Color_sel_2")); // cancelled
    EXPECT_EQ(Window(slot).Plot.Chart->Group(1).Style(3).lineColor, automatic);
    EXPECT_TRUE(Window(slot).Plot.AutoColor[2]);
}

TEST_F(MainFormLegendTest, AWindowLoadsWithTheStoredLookAndAppliesItAgainFromTheGraphMenu)
{
    SaveSetting("GraphDefaults", "LineSize", "2");
    // The number in the key is the row counted from 0, and the lowest byte of the value is red:
    // &HFF gives (255, 0, 0) on row 1.
    SaveSetting("GraphDefaults", "DataColor 1", "&HFF");
    SaveSetting("GraphDefaults", "DataMax", "5");
    const int slot = OpenWindow();
    ChartControl& chart = *Window(slot).Plot.Chart;
    EXPECT_EQ(chart.Group(1).Style(1).lineWidth, 2);
    EXPECT_EQ(chart.Axis(ChartAxisId::Y).Max().Value(), 5);
    EXPECT_EQ(Window(slot).Plot.Legend->ButtonColor(1), QColor(255, 0, 0));
    // A stored colour ends the automatic choice for its own row only; row 0 has none stored and
    // stays automatic.
    EXPECT_FALSE(Window(slot).Plot.AutoColor[1]);
    EXPECT_TRUE(Window(slot).Plot.AutoColor[0]);

    QAction* item = Form(slot).MenuItem("ApplyDefaults_menu");
    EXPECT_EQ(item->text(), "Apply De&fault Properties");
    EXPECT_FALSE(item->isEnabled()); // no data shown yet
    Form(slot).EnableGraphCommands(true);
    SaveSetting("GraphDefaults", "LineSize", "4");
    // Moved away from the stored 5, so that finding 5 again afterwards proves the menu command
    // applied it.
    chart.Axis(ChartAxisId::Y).Max().SetValue(9);
    Choose(slot, "ApplyDefaults_menu");
    // The last series of the other group is checked, so the new width has to reach beyond the
    // first trace.
    EXPECT_EQ(chart.Group(2).Style(8).lineWidth, 4);
    EXPECT_EQ(chart.Axis(ChartAxisId::Y).Max().Value(), 5);
    EXPECT_FALSE(chart.IsBatched());
}

TEST_F(MainFormLegendTest, ANewWindowTakesTheChartSettingsAndPlotModeOfItsWindow)
{
    const int first = OpenWindow();
    PlotState& plot = Window(first).Plot;
    plot.VsDepth = false;
    plot.VsTime = true;
    Window(first).Plot.Chart->Axis(ChartAxisId::X).Max().SetValue(42);
    Window(first).Plot.Chart->Group(1).SetLineWidth(3, 5);
    Form(first).EnableGraphCommands(true);
    Choose(first, "NewWindow_Menu");
    // The first window has slot 0, so the new one takes slot 1; the assertion below confirms it
    // before the slot is used.
    const int second = 1;
    ASSERT_TRUE(WindowInUse(second));
    EXPECT_EQ(Window(second).Plot.Chart->Axis(ChartAxisId::X).Max().Value(), 42);
    EXPECT_EQ(Window(second).Plot.Chart->Group(1).Style(3).lineWidth, 5);
    // With time on the X axis, the copied maximum of 42 must also arrive in the new window's time
    // limit.
    EXPECT_EQ(Window(second).Plot.TimeMax, 42);
    EXPECT_TRUE(Form(second).MenuItem("Vs_Time_menu")->isChecked());
    EXPECT_FALSE(Form(second).MenuItem("Vs_Depth_menu")->isChecked());
    EXPECT_EQ(Window(second).Plot.PointIndex, 1);
}

TEST_F(MainFormLegendTest, ThePanelWithNamedRowsLaysOutCleanly)
{
    for (const double scale : {1.0, 1.5}) {
        const QString name = QStringLiteral("MainForm_legend@%1x").arg(scale);
        SCOPED_TRACE(name.toStdString());
        // The scale has to be in force before the window is built and lasts until the end of this
        // pass.
        ScopedFontScale font(scale);
        SaveSetting("App", "ChannelViewOpen", "1");
        const int slot = OpenWindowWithChannels(DeviceLumivane6, {"412nm", "440nm", "488nm", "510nm", "532nm",
                                                                  "595nm", "Chl 470/695", "CDOM 370/460"});
        MainForm& form = Form(slot);
        form.resize(1000, 700);
        form.EnableGraphCommands(true);
        // One channel switched off and one with a fixed colour put the different row states into
        // the same picture.
        Window(slot).Plot.Legend->SetChecked(3, false);
        SetChannelColor(Window(slot), 4, 0x00FF00);
        for (int row = 0; row < 8; ++row)
            Window(slot).Plot.Legend->SetDataBoxText(row, "0.001234");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();
        EXPECT_EQ(LayoutFaults(&form).join(u'\n'), QString());
        EXPECT_FALSE(SaveFormPicture(&form, name).isEmpty());
        // The window goes while its font scale still holds, and the next pass builds a fresh one.
        DiscardMainWindows();
    }
}

} // namespace
