// The main window as a person sees it: tool buttons along the top, the chart
// with the channel legend panel beside it, the status bar at the bottom;
// nothing cut off or overlapping, at the system font and one half again as
// large. The pictures are kept for a person to look at.

#include "MainWindowFixture.h"
#include "support/FormCheck.h"

#include <QLineEdit>
#include <QTest>

namespace {

using MainFormScreenshotTest = MainWindowFixture;

// A window as it looks with a six-channel sensor's data: the chart and its
// source box shown, the legend open with eight rows named.
void ShowWithData(MainForm& form)
{
    form.EnableGraphCommands(true);
    form.OpenChannelView();
    const char* const names[] = {"412nm", "440nm", "488nm", "510nm", "532nm", "595nm", "Chl 470/695", "CDOM"};
    for (int r = 0; r < 8; ++r) {
        for (const char* control : {"Line1", "Color_sel", "Channel_Text", "ChannelOnOff_Check", "DataBox"})
            form.Control(QStringLiteral("%1_%2").arg(QLatin1String(control)).arg(r))->show();
        qobject_cast<QLineEdit*>(form.Control(QStringLiteral("Channel_Text_%1").arg(r)))
            ->setText(QString::fromLatin1(names[r]));
        qobject_cast<QLineEdit*>(form.Control(QStringLiteral("DataBox_%1").arg(r)))->setText("0.001234");
    }
    qobject_cast<QLineEdit*>(form.Control("CalSourceBox"))->setText("Cal: LV6-0342.cal");
    qobject_cast<QLineEdit*>(form.Control("Status_Box"))->setText("No Connection");
    form.Control("Start_Button")->show();
}

TEST_F(MainFormScreenshotTest, TheWindowLaysOutCleanlyAtTwoFontSizes)
{
    for (const bool data : {false, true}) {
        for (const double scale : {1.0, 1.5}) {
            const QString name = QStringLiteral("MainForm%1@%2x").arg(data ? "_data" : "").arg(scale);
            SCOPED_TRACE(name.toStdString());
            ScopedFontScale font(scale);
            const int slot = OpenWindow();
            MainForm& form = Form(slot);
            form.resize(1000, 700);
            if (data)
                ShowWithData(form);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            QApplication::processEvents();
            EXPECT_EQ(LayoutFaults(&form).join(u'\n'), QString());
            EXPECT_FALSE(SaveFormPicture(&form, name).isEmpty());
            DiscardMainWindows();
        }
    }
}

} // namespace
