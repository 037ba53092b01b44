// The six window slots: the lowest free one is taken, a window made but not
// yet shown holds its slot, and the active window is kept track of.

#include "mainwindows/MainWindowSlots.h"

#include "FakeMainWindows.h"
#include "support/FakeSerialLink.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(MainWindowSlotsTest, TheLowestFreeSlotIsTakenAndAWindowNotYetShownHoldsItsSlot)
{
    ScopedFakeSerialLinks links;
    FakeMainWindows windows;
    EXPECT_EQ(FirstFreeWindowSlot(), 0);
    windows.Open(0);
    windows.Open(1);
    windows.Open(2);
    EXPECT_EQ(FirstFreeWindowSlot(), 3);
    QObject made;
    RegisterMainWindow(Window(3), &made); // made, not yet loaded
    EXPECT_FALSE(WindowInUse(3));
    EXPECT_EQ(FirstFreeWindowSlot(), 4);
    MarkWindowUnloaded(Window(1));
    EXPECT_EQ(FirstFreeWindowSlot(), 1);
    EXPECT_EQ(CountOpenWindows(), 2);
    for (const int slot : {1, 4, 5})
        windows.Open(slot);
    MarkWindowLoaded(Window(3));
    EXPECT_EQ(FirstFreeWindowSlot(), NoWindowSlot);
    EXPECT_EQ(CountOpenWindows(), 6);
    EXPECT_THROW(Window(6).SlotInfo, std::out_of_range);
    EXPECT_FALSE(WindowInUse(-1));
}

TEST(MainWindowSlotsTest, WhenTheActiveWindowGoesTheLowestOneLeftStandsIn)
{
    ScopedFakeSerialLinks links;
    FakeMainWindows windows;
    windows.Open(1);
    windows.Open(3);
    SetActiveMainForm(3);
    EXPECT_EQ(ActiveMainForm(), MainWindows(3));
    // The window's companions hear it go while the registry still lists them.
    QObject companion;
    Window(3).Companions.Terminal = &companion;
    int closing = 0;
    QObject::connect(&Window(3), &WindowContext::Closing, &companion, [&] {
        ++closing;
        EXPECT_EQ(Window(3).Companions.Terminal, &companion);
    });
    MarkWindowUnloaded(Window(3));
    EXPECT_EQ(closing, 1);
    EXPECT_EQ(Window(3).Companions.Terminal, nullptr);
    EXPECT_EQ(ActiveMainFormIndex(), 1);
    MarkWindowUnloaded(Window(1));
    // The last window stays the active one for the settings saved at the end.
    EXPECT_EQ(ActiveMainFormIndex(), 1);
    EXPECT_EQ(ActiveMainForm(), nullptr);
}

} // namespace
