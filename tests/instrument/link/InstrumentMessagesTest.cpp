// The sensor's "!" messages: shown with its serial number in the message
// window, one after the other, except where the user already sees them or
// the program itself asked for them.

#include "SerialInputTestSupport.h"

TEST_F(SerialInputTest, AMessageIsShownWithTheSensorsSerialNumber)
{
    Tick("!Battery low\r\n!Memory 90% full\r");
    EXPECT_EQ(messages.shown, (QStringList{"AV190342: Battery low", "AV190342: Memory 90% full"}));
    EXPECT_EQ(user.beeps(), 2);
    EXPECT_EQ(TerminalLines(), (QStringList{"!Battery low", "!Memory 90% full"}))
        << "the terminal shows them too";
}

TEST_F(SerialInputTest, MessagesTheProgramAskedForOrCannotShowAreNotShown)
{
    struct Case {
        const char* line;
        const char* pending;
        bool reportErrors;
        bool shown;
    };
    const Case cases[] = {
        {"!Type YES to erase", "CLEARLOGCOMMAND", true, false},
        {"!Type YES to erase", "DIR", true, true},
        {"!Transfer Complete", "", true, false},
        {"!Battery low", "", false, false},
        {"Battery low!", "", true, false},
        {" !Battery low", "", true, false},
        {"!", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        messages.shown.clear();
        window.Record.PendingCommand = c.pending;
        window.fReportErrors = c.reportErrors;
        Tick(QByteArray(c.line) + "\r\n");
        EXPECT_EQ(messages.shown.size(), c.shown ? 1 : 0);
    }
}

TEST_F(SerialInputTest, WithTheTerminalInFrontAMessageOnlyBeepsUnlessTheWindowShows)
{
    messages.terminalInFrontOf = window.Slot();
    Tick("!Battery low\r\n");
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(user.beeps(), 1);
    // Another window's terminal in front does not count.
    messages.terminalInFrontOf = 0;
    Tick("!Battery low\r\n");
    EXPECT_EQ(messages.shown.size(), 1);
    // Once the message window shows, it takes every message.
    messages.terminalInFrontOf = window.Slot();
    Tick("!Memory full\r\n");
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(user.beeps(), 3);
}
