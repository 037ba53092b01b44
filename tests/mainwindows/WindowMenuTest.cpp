// The Window menu: every open window with its companions, and what choosing
// an entry brings forward.

#include "mainwindows/WindowMenu.h"

#include "FakeMainWindows.h"
#include "mainwindows/WindowTitles.h"
#include "support/FakeSerialLink.h"

#include <gtest/gtest.h>

namespace {

// Builds the Window menu for two open windows and resolves its keys back to what they name. The
// fixture opens slots 0 and 2, so slot 1 stays a gap, and sets their titles first because the
// captions are taken from them. A key is a blank, the slot number and a suffix for a companion.
// One plain QObject plays whichever companion a test hangs on a window.
class WindowMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows.Open(0);
        windows.Open(2);
        UpdateWindowTitles(Window(0));
        UpdateWindowTitles(Window(2));
    }

    static QStringList Keys(const std::vector<WindowMenuEntry>& entries)
    {
        QStringList keys;
        for (const WindowMenuEntry& entry : entries)
            keys << entry.Key;
        return keys;
    }

    ScopedFakeSerialLinks links;
    FakeMainWindows windows;
    QObject companion; // a calibration dialog or spectrum window
};

TEST_F(WindowMenuTest, ListsEveryWindowWithItsCompanionsAndMarksItsOwn)
{
    Window(2).Companions.CalDialog = &companion;
    // Only slot 2 has a visible terminal, so no " 0Term" entry may appear.
    windows.visibleTerminals = {2};
    for (const int own : {0, 2}) {
        SCOPED_TRACE(own);
        const std::vector<WindowMenuEntry> entries = WindowMenuEntries(own);
        EXPECT_EQ(Keys(entries), (QStringList{" 0", " 2", " 2Cal", " 2Term"}));
        ASSERT_EQ(entries.size(), 4u);
        EXPECT_EQ(entries[0].Caption, "No connection");
        EXPECT_EQ(entries[2].Caption, "   Calibration");
        EXPECT_EQ(entries[3].Caption, "    Terminal");
        // The mark belongs to the main window that owns the menu; its companions stay unmarked, so
        // with own = 2 " 2" is checked but " 2Cal" is not.
        for (const WindowMenuEntry& entry : entries)
            EXPECT_EQ(entry.Checked, entry.Key == (own == 0 ? " 0" : " 2")) << entry.Key.toStdString();
    }
}

TEST_F(WindowMenuTest, ASpectrumWindowFollowsItsMainWindow)
{
    Window(0).Companions.Spectrum = &companion;
    EXPECT_EQ(Keys(WindowMenuEntries(0)), (QStringList{" 0", " 0Spec", " 2"}));
    EXPECT_EQ(WindowMenuEntries(0)[1].Caption, "   Spectrum");
}

TEST_F(WindowMenuTest, AKeyBringsForwardWhatItNamesWhileItIsOpen)
{
    Window(2).Companions.CalDialog = &companion;
    struct Case {
        const char* key;
        int slot;
        WindowMenuTarget target;
    };
    // " 2Term" finds its target although this test lists no terminal as visible.
    const Case cases[] = {
        {" 0", 0, WindowMenuTarget::MainWindow},
        {" 2Cal", 2, WindowMenuTarget::CalibrationDialog},
        {" 0Cal", 0, WindowMenuTarget::None}, // no calibration dialog works for slot 0
        {" 2Term", 2, WindowMenuTarget::TerminalWindow},
        {" 0Spec", 0, WindowMenuTarget::None}, // no spectrum window
        {" 1", 1, WindowMenuTarget::None},     // slot not in use
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const WindowMenuChoice choice = WindowMenuChoiceForKey(QString::fromLatin1(c.key));
        // The slot is read from the key even when the target is None, as for " 1".
        EXPECT_EQ(choice.Slot, c.slot);
        EXPECT_EQ(choice.Target, c.target);
    }
    // The key that led nowhere in the table works as soon as the companion exists, so the choice
    // depends on the state at the time of the call.
    Window(0).Companions.Spectrum = &companion;
    EXPECT_EQ(WindowMenuChoiceForKey(" 0Spec").Target, WindowMenuTarget::SpectrumWindow);
}

} // namespace
