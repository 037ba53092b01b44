// A main window's terminal as the program makes it: hidden with the window,
// shown by the terminal button, listed in the Window menus while shown,
// writing the depth, voltage and temperature panels of the main window from
// every tick, and gone with the window.

#include "ProgramWindowsFixture.h"
#include "app/WindowTick.h"
#include "instdialogs/forms/TermulatorForm.h"
#include "instrument/link/LineDispatch.h"
#include "processing/LineTestLines.h"
#include "windowregistry/WindowTitles.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPointer>

namespace {

class MainWindowTerminalTest : public ProgramWindowsFixture {
protected:
    QString Panel(int slot, int index)
    {
        return Form(slot).findChild<QLabel*>(QStringLiteral("StatusPanel_%1").arg(index))->text();
    }
    ScopedFakeSerialLinks links;
};

TEST_F(MainWindowTerminalTest, TheTerminalComesHiddenWithTheWindowAndFeedsItsPanelsFromTheTick)
{
    const int slot = OpenWindow();
    WindowContext& window = Window(slot);
    QPointer<TermulatorForm> terminal = TerminalOf(window);
    ASSERT_TRUE(terminal);
    EXPECT_FALSE(terminal->isVisible());

    // Hidden, the tick still decodes the terminal's lines for the panels.
    window.Link().SetPortOpen(true);
    window.Record.Instrument.DeviceType = DeviceLumivane6;
    DispatchInstrumentLine(window, testlines::StarH);
    RunWindowTick(slot);
    EXPECT_EQ(Panel(slot, 4), QStringLiteral(" 12.5 V"));
    EXPECT_EQ(Panel(slot, 3), QStringLiteral("0 m"));

    qobject_cast<QAbstractButton*>(Form(slot).Control(QStringLiteral("Termulator_Button")))->click();
    QApplication::processEvents();
    EXPECT_TRUE(terminal->isVisible());
    EXPECT_EQ(terminal->windowTitle(), window.SlotInfo.TerminalCaption);
    QStringList entries;
    for (QAction* action : Form(slot).findChildren<QAction*>()) {
        if (action->objectName().startsWith(QStringLiteral("AddWindows_menu_")) && action->isVisible())
            entries << action->text();
    }
    EXPECT_TRUE(
        entries.contains(QStringLiteral("   ") + TitleWithoutProgramName(window.SlotInfo.TerminalCaption)));

    window.Link().SetPortOpen(false);
    Form(slot).close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(terminal);
}

} // namespace
