// The graph properties dialog through its controls, on a Lumivane-6 window's
// chart and on a spectrum chart, and its screenshots.

#include "graphui/forms/GraphPropertiesForm.h"
#include "GraphWindowFixture.h"
#include "chart/ChannelColors.h"
#include "graphui/GraphDefaultsSections.h"
#include "support/ClickButton.h"
#include "support/FakeUserServices.h"
#include "support/FormCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Each test opens the dialog on the chart of slot 0 and works it through its controls, found by
// object name, so renaming a control in the form breaks these tests at run time and not when
// compiling.
class GraphPropertiesFormTest : public GraphWindowFixture {
protected:
    void SetUp() override
    {
        GraphWindowFixture::SetUp();
        SetUpFor(DeviceLumivane6);
    }

    // A negative parent passes a null window, which is how a spectrum's dialog is opened, and a
    // null chart means the fixture's own. The caller owns the form, while the chart is only
    // referenced and must outlive it.
    std::unique_ptr<GraphPropertiesForm> Open(int parent = Slot, ChartControl* edited = nullptr,
                                              bool visible = true)
    {
        auto form = std::make_unique<GraphPropertiesForm>(edited ? *edited : *chart,
                                                          parent >= 0 ? &Window(parent) : nullptr, visible);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    // Searches all descendants, so controls on tab pages that are not in front are found too. The
    // form keeps ownership of the result.
    template <typename T> static T* Child(QWidget* form, const QString& name)
    {
        T* child = form->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    // Replaces the whole text. Qt emits textChanged for this but not textEdited, so a form that
    // listens only for the latter would not notice.
    static void Type(QWidget* form, const QString& box, const QString& text)
    {
        Child<QLineEdit>(form, box)->setText(text);
    }
    static void Click(QWidget* form, const QString& button)
    {
        ClickButton(Child<QAbstractButton>(form, button));
    }

    // Supplies the queued answers to the colour chooser and records requests and messages. Each
    // test has its own fixture object and so starts with empty lists.
    FakeUserServices user;
};

TEST_F(GraphPropertiesFormTest, ApplyOkAndCloseReachTheChartOnlyWhenAsked)
{
    auto form = Open();
    Type(form.get(), "MarkerSize_0", "7");
    Click(form.get(), "ApplyButton_0");
    EXPECT_EQ(chart->Group(1).Style(1).symbolSize, 7);
    EXPECT_TRUE(form->isVisible());

    Type(form.get(), "MarkerSize_0", "9");
    // The tab is changed without applying anything, so the stored index shows that closing saves
    // the tab even while it drops the typed 9.
    Child<QTabWidget>(form.get(), "SSTab")->setCurrentIndex(2);
    Click(form.get(), "Cancel_Button"); // "Close": nothing more applied
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(chart->Group(1).Style(1).symbolSize, 7);
    EXPECT_EQ(StoredDialogTab(), 2);

    // The new dialog is built before the assignment destroys the old one, so the tab has to be
    // stored when a dialog closes; its destructor would come too late.
    form = Open();
    EXPECT_EQ(Child<QTabWidget>(form.get(), "SSTab")->currentIndex(), 2); // where it was left
    Child<QTabWidget>(form.get(), "SSTab")->setCurrentIndex(1);
    Type(form.get(), "MarkerSize_0", "4");
    form->close(); // the close box: nothing applied, the tab kept
    EXPECT_EQ(chart->Group(1).Style(1).symbolSize, 7);
    EXPECT_EQ(StoredDialogTab(), 1);

    form = Open();
    // With OK, text that does not convert does not keep the dialog open: 0 is applied and the user
    // is told in a message.
    Type(form.get(), "MarkerSize_0", "abc");
    Click(form.get(), "OKButton");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(chart->Group(1).Style(1).symbolSize, 0);
    EXPECT_EQ(user.messages(), QStringList{"\"abc\" in Marker Size is not a number: 0 was applied."});
}

TEST_F(GraphPropertiesFormTest, AnAutomaticChannelShowsAutoAndTheChooserOffersTheAppliedColour)
{
    legend->SetChannelText(0, "470 nm");
    SetChannelColor(Window(Slot), 0, AutoColorMarker);
    SetChannelColor(Window(Slot), 1, 0x0000FF);
    auto form = Open();
    EXPECT_EQ(Child<QPushButton>(form.get(), "ChannelColor_Button_0")->text(), "Auto");
    EXPECT_EQ(Child<QPushButton>(form.get(), "ChannelColor_Button_1")->text(), "");

    // A new colour for channel 1, not applied: the chooser still offers the
    // window's red, then "Auto" is chosen and applied.
    user.QueueColors({QColor(Qt::green), QColor()});
    // Each click takes the next queued answer: first green, then an invalid QColor, which stands
    // for "Auto". An empty optional, queued further down, stands for cancelling.
    Click(form.get(), "ChannelColor_Button_1");
    Click(form.get(), "ChannelColor_Button_1");
    ASSERT_EQ(user.colorRequests().size(), 2u);
    // Both requests must offer red as the current colour. If the pending green were offered
    // instead, the second one would differ.
    for (const ColorRequest& request : user.colorRequests()) {
        EXPECT_EQ(request.current, QColor(Qt::red));
        EXPECT_FALSE(request.automatic);
        EXPECT_TRUE(request.showAutoButton && request.showCurrentButton);
    }
    EXPECT_EQ(Child<QPushButton>(form.get(), "ChannelColor_Button_1")->text(), "Auto");
    Click(form.get(), "ApplyButton_0");
    EXPECT_TRUE(Plot().AutoColor[0]);
    EXPECT_TRUE(Plot().AutoColor[1]);

    user.QueueColors({std::nullopt}); // cancelled: nothing changes
    Click(form.get(), "ChannelColor_Button_0");
    EXPECT_TRUE(user.colorRequests().back().automatic);
    EXPECT_EQ(Child<QPushButton>(form.get(), "ChannelColor_Button_0")->text(), "Auto");
}

TEST_F(GraphPropertiesFormTest, ASpectrumChartHidesTheWindowsControlsAndOffersThePendingColour)
{
    ChartControl spectrum;
    spectrum.Group(1).SetNumSeries(1);
    auto form = Open(-1, &spectrum);
    EXPECT_FALSE(form->ParentIsMainForm());
    // Tests isHidden rather than visibility, because a control on a tab that is not in front is
    // never visible, whether or not the form has hidden it.
    for (const char* name : {"SaveDefaultsButton_1", "RecallDefaultsButton_3", "DataOnOffLabel",
                             "ChannelMarkerOn_Check_0", "ChannelMarkerOn_Check_7"})
        EXPECT_TRUE(Child<QWidget>(form.get(), name)->isHidden()) << name;
    EXPECT_FALSE(Child<QGroupBox>(form.get(), "DepthFrame")->isEnabled());
    EXPECT_FALSE(Child<QGroupBox>(form.get(), "Attenuation")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(form.get(), "AutoDataMax")->isEnabled());

    user.QueueColors({QColor(Qt::green), QColor(Qt::blue)});
    Click(form.get(), "ChannelColor_Button_2");
    Click(form.get(), "ChannelColor_Button_2");
    ASSERT_EQ(user.colorRequests().size(), 2u);
    // With no window there is no applied colour to go back to, so the second click offers the
    // green chosen by the first. With a main window it would still be the applied one.
    EXPECT_EQ(user.colorRequests()[1].current, QColor(Qt::green)); // the pending choice
    EXPECT_FALSE(user.colorRequests()[1].showAutoButton);
    Click(form.get(), "OKButton");
    EXPECT_EQ(spectrum.Group(1).Style(3).lineColor, QColor(Qt::blue));
}

TEST_F(GraphPropertiesFormTest, AHiddenChartOpensWithTheDefaultsAndOnlyOkApplies)
{
    // Stored before the dialog opens, since a hidden chart's dialog fills itself from the defaults
    // and not from the chart.
    SaveSetting(QStringLiteral("GraphDefaults"), QStringLiteral("GridOn"), QStringLiteral("0"));
    SaveSetting(QStringLiteral("GraphDefaults"), QStringLiteral("MarkerSize"), QStringLiteral("3"));
    auto form = Open(Slot, nullptr, false);
    EXPECT_FALSE(Child<QPushButton>(form.get(), "ApplyButton_0")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(form.get(), "GridLinesOn_Check")->isChecked());
    EXPECT_FALSE(Child<QWidget>(form.get(), "GridStyleOption_0")->isEnabled());
    Click(form.get(), "GridLinesOn_Check"); // "Grid On" enables the styles
    EXPECT_TRUE(Child<QWidget>(form.get(), "GridStyleOption_2")->isEnabled());

    // Save and Recall through the buttons of a tab.
    Type(form.get(), "MarkerSize_1", "0");
    Click(form.get(), "SaveDefaultsButton_2");
    // The box named MarkerSize_1 holds the line width, which is why its text is found under
    // LineSize.
    EXPECT_EQ(GetSetting(QStringLiteral("GraphDefaults"), QStringLiteral("LineSize")), "0");
    // Changed after saving, so the 0 below can only have come back through Recall.
    Type(form.get(), "MarkerSize_1", "5");
    Click(form.get(), "RecallDefaultsButton_2");
    EXPECT_EQ(Child<QLineEdit>(form.get(), "MarkerSize_1")->text(), "0");

    Click(form.get(), "OKButton");
    // The 3 was never typed; it came from the stored defaults and reaches the chart through OK.
    // The grid is solid because the click above overrode the stored "off".
    EXPECT_EQ(chart->Group(1).Style(1).symbolSize, 3);
    EXPECT_EQ(chart->Axis(ChartAxisId::X).GridPattern(), ChartLinePattern::Solid);
}

TEST_F(GraphPropertiesFormTest, EachTabLaysOutCleanlyAtTwoFontSizes)
{
    for (const double scale : {1.0, 1.5}) {
        // Comes before the form so that the form is built with the scaled font, and, as the
        // earlier local, is undone only after the form is gone.
        ScopedFontScale font(scale);
        auto form = Open();
        auto* tabs = Child<QTabWidget>(form.get(), "SSTab");
        for (int tab = 0; tab < tabs->count(); ++tab) {
            SCOPED_TRACE(QStringLiteral("tab %1 at %2x font").arg(tab).arg(scale).toStdString());
            tabs->setCurrentIndex(tab);
            // Runs the event loop briefly so that pending layout and paint work for the new tab is
            // done before it is checked and pictured.
            QTest::qWait(20);
            EXPECT_EQ(LayoutFaults(form.get()), QStringList());
            EXPECT_FALSE(SaveFormPicture(form.get(),
                                         QStringLiteral("GraphPropertiesForm_tab%1@%2x").arg(tab).arg(scale))
                             .isEmpty());
        }
        form->close();
    }
}

} // namespace
