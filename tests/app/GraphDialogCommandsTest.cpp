// The graph dialogs of a main window, opened from its Graph menu and from
// its chart.

#include "MainWindowFixture.h"
#include "chartcontrol/ChartControl.h"
#include "graphui/forms/GraphPropertiesForm.h"
#include "support/ModalDriver.h"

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
    OnNextModal([&](QDialog* dialog) {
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
    OnNextModal([&](QDialog* dialog) {
        opened = qobject_cast<GraphPropertiesForm*>(dialog) != nullptr;
        dialog->reject();
    });
    Window(second).Plot.Chart->InputDblClick();
    EXPECT_TRUE(opened);
    EXPECT_EQ(CurrentWindowIndex, second);
}

} // namespace
