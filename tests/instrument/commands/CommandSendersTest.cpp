// SendInstrumentCommand: connecting first, the pending command and what it
// resets, the three deliveries, and every way a command is refused.

#include "instrument/commands/CommandSenders.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/InstrumentStatus.h"
#include "instrument/commands/StartLogging.h"
#include "support/DeviceTypePrinting.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/instrument/SensorWindows.h"
#include "util/DateUtils.h"
#include "util/StringQueue.h"

#include <gtest/gtest.h>

namespace {

// Sends commands through a window whose link, user and view are fakes, and reads the outcome from
// the record, the outgoing text and what the link was given. A command first needs a connected
// window, then a sensor that knows it and a state or argument that allows it. It then becomes
// pending, the traces of earlier replies are cleared, and its text is appended to the outgoing
// text, replaces it or is written straight to the port. SenderView reports its calls to the
// fixture, whose fields choose the answers.
class CommandSendersTest : public ::testing::Test {
protected:
    static constexpr int Slot = 3;

    void SetUp() override
    {
        ResetWindow(Slot);
        MarkConnected(Slot, DeviceLumivane4);
        Window(Slot).SetView(&view);
    }
    void TearDown() override
    {
        // The window outlives the fixture, so it must let go of the view before that member is
        // destroyed.
        Window(Slot).SetView(nullptr);
        ResetWindow(Slot);
    }

    InstrumentRecord& record() { return InstInfo(Slot); }

    ScopedFakeSerialLinks links;
    FakeUserServices user;
    // The window's connect dialog, state display and logs.
    struct SenderView : WindowView {
        explicit SenderView(CommandSendersTest& test) : test(test) {}
        int ShowConnectDialog() override
        {
            test.connectCalls << Slot;
            // Connecting and the dialog's answer are set separately, so a test can have a window
            // that got connected although the user cancelled.
            if (test.connectSucceeds)
                Window(Slot).OnPort.SensorBecameOwn(Window(Slot).Record.Instrument);
            return test.connectAnswer;
        }
        void ShowInstrumentStatus(const InstrumentStatusControls&, bool redrawn) override
        {
            test.statusRefreshes << QStringLiteral("%1 %2").arg(Slot).arg(redrawn);
        }
        int16_t OpenLogs(const QString&, bool) override
        {
            return static_cast<int16_t>(test.startLoggingAnswer);
        }
        CommandSendersTest& test;
    };

    QList<int> connectCalls;
    QStringList statusRefreshes;
    bool connectSucceeds = false;
    int connectAnswer = AnswerYes; // what the connect dialog answers
    SenderView view{*this};
    int startLoggingAnswer = 1;
};

TEST_F(CommandSendersTest, AnUnconnectedWindowIsConnectedFirstOrTheCommandIsDropped)
{
    // SetUp leaves the window connected, so it is disconnected here. The pending DIR and its text
    // are there to show that a dropped command touches neither.
    Window(Slot).OnPort.PortClosed();
    record().PendingCommand = "DIR";
    OutgoingText(Slot) = "DIR\r";
    EXPECT_FALSE(SendInstrumentCommand("STOP", Window(Slot)));
    EXPECT_EQ(connectCalls, QList<int>{Slot});
    EXPECT_EQ(record().PendingCommand, "DIR");
    EXPECT_EQ(OutgoingText(Slot), "DIR\r");

    // The user cancels the dialog, although the window got connected.
    connectSucceeds = true;
    connectAnswer = AnswerCancel;
    EXPECT_FALSE(SendInstrumentCommand("STOP", Window(Slot)));
    EXPECT_EQ(OutgoingText(Slot), "DIR\r");

    // The cancelled call left the window connected, and without this the dialog would not be shown
    // a third time.
    Window(Slot).OnPort.PortClosed();
    connectAnswer = AnswerYes;
    EXPECT_TRUE(SendInstrumentCommand("STOP", Window(Slot)));
    EXPECT_EQ(connectCalls.size(), 3);
    // STOP is put behind the text still waiting and does not replace it.
    EXPECT_EQ(OutgoingText(Slot), "DIR\rSTOP\r");

    // A connected window is not asked again.
    EXPECT_TRUE(SendInstrumentCommand("STOP", Window(Slot)));
    EXPECT_EQ(connectCalls.size(), 3);
}

TEST_F(CommandSendersTest, ACommandBecomesPendingAndStartsItsReplyAfresh)
{
    record().PendingCommand = "GCF";
    record().ReplyLines[0] = "Cal Time: 06/15/05";
    record().ReplyLines[1] = "old";
    record().ReplyCount = 2;
    record().ResponseText = "earlier text";
    const double before = NowDayNumber();

    EXPECT_TRUE(SendInstrumentCommand("getTime", Window(Slot)));

    // The name is kept in upper case, however it was passed.
    EXPECT_EQ(record().PendingCommand, "GETTIME");
    EXPECT_EQ(record().ReplyCount, 0);
    // The old lines are emptied too, not just their count set to 0.
    EXPECT_EQ(record().ReplyLines[0], "");
    EXPECT_EQ(record().ResponseText, "");
    // Compared with a time taken before the call, as the exact moment of sending is not known.
    EXPECT_GE(record().LastCommandTime, before);
    EXPECT_EQ(record().LastActivityTime, record().LastCommandTime);
}

TEST_F(CommandSendersTest, AppendReplaceAndDirectDeliveries)
{
    OutgoingText(Slot) = "half sent";
    EXPECT_TRUE(SendInstrumentCommand("GETTIME", Window(Slot)));
    // GETTIME goes out as TIME, and is joined to the waiting text with nothing in between.
    EXPECT_EQ(OutgoingText(Slot), "half sentTIME\r");

    // From here on each command replaces the text that the one before it left.
    EXPECT_TRUE(SendInstrumentCommand("DOWNLOAD", Window(Slot), "2"));
    EXPECT_EQ(OutgoingText(Slot), "DOWNLOAD,2\r");
    EXPECT_TRUE(SendInstrumentCommand("SETDATE", Window(Slot), "06/15/05 10:20:30\r"));
    // SETDATE also goes out as TIME, now with an argument. The argument keeps its own return and
    // the command adds another, hence the two at the end.
    EXPECT_EQ(OutgoingText(Slot), "TIME,06/15/05 10:20:30\r\r");
    EXPECT_TRUE(SendInstrumentCommand("BAUD", Window(Slot), "9600"));
    EXPECT_EQ(OutgoingText(Slot), "BAUD,9600\r");
    // The record takes the new rate on sending, before any reply.
    EXPECT_EQ(record().BaudRate, 9600);

    // A sleeping sensor is woken, and what waited for it is dropped.
    OutgoingText(Slot) = "STO";
    record().State = StateSleeping;
    EXPECT_TRUE(SendInstrumentCommand("SETSLEEP", Window(Slot)));
    // The two returns are all that goes out; the command's name is not sent.
    EXPECT_EQ(OutgoingText(Slot), "\r\r");

    // A direct write overtakes what waits; it needs the port open.
    OutgoingText(Slot) = "waiting";
    SerialLink& link = Window(Slot).Link();
    // The port has not been opened yet, so each direct write fails, and a failed command must not
    // stay pending.
    for (const char* name : {"CCL", "GCF", "CCF"}) {
        EXPECT_FALSE(SendInstrumentCommand(name, Window(Slot), "1")) << name;
        EXPECT_EQ(record().PendingCommand, "") << name;
    }
    link.SetPortOpen(true);
    EXPECT_TRUE(SendInstrumentCommand("ccl", Window(Slot), "3"));
    // An argument that begins with a comma gets no second separator beyond its own: ",,9600"
    // becomes "GCF,,9600", while "3" becomes "CCL,3".
    EXPECT_TRUE(SendInstrumentCommand("GCF", Window(Slot), ",,9600"));
    EXPECT_TRUE(SendInstrumentCommand("CCF", Window(Slot), "3"));
    EXPECT_EQ(AsFake(link).TakeWritten(), "CCL,3\rGCF,,9600\rCCF,3\r");
    EXPECT_EQ(record().PendingCommand, "CCF");
    // The direct writes went to the link alone, so the waiting text is unchanged.
    EXPECT_EQ(OutgoingText(Slot), "waiting");
    // A device that vanished: nothing was sent.
    AsFake(link).Vanish();
    EXPECT_FALSE(SendInstrumentCommand("CCL", Window(Slot), "4"));
    EXPECT_EQ(record().PendingCommand, "");
}

TEST_F(CommandSendersTest, ACommandTheSensorDoesNotKnowIsRefusedAndLeavesNothingPending)
{
    struct Case {
        DeviceType deviceType;
        const char* name;
    };
    const Case cases[] = {
        {DeviceNerio6, "SETGAIN"},  {DeviceNerio6, "GETRAWSAMPLE"}, {DeviceNerio6, "CLEARSAMPLE"},
        {DeviceCCorvo, "FL"},       {DeviceCCorvo, "STORECCL"},     {DeviceFathra2, "storegcf"},
        {DeviceUnknown, "SETGAIN"}, {DeviceUnknown, "FL"},
    };
    for (const Case& c : cases) {
        record().Instrument.DeviceType = c.deviceType;
        record().PendingCommand = "DIR";
        record().SampleParamsReceived = true;
        OutgoingText(Slot) = "";
        EXPECT_FALSE(SendInstrumentCommand(c.name, Window(Slot), "1")) << c.name;
        // The earlier DIR is gone as well, whereas a command dropped for want of a connection
        // leaves it pending.
        EXPECT_EQ(record().PendingCommand, "") << c.name;
        EXPECT_EQ(OutgoingText(Slot), "") << c.name;
        // FL clears this flag when it is sent, so a refusal has to come before the flags are
        // reset.
        EXPECT_TRUE(record().SampleParamsReceived) << c.name;
    }
    // A sensor of unknown type (a port opened without identification) gets
    // every command of all families.
    record().Instrument.DeviceType = DeviceUnknown;
    EXPECT_TRUE(SendInstrumentCommand("START", Window(Slot)));
    EXPECT_TRUE(SendInstrumentCommand("GETSAMPLEPARAMS", Window(Slot)));
    // GETSAMPLEPARAMS goes out as LOG, appended to the START before it.
    EXPECT_EQ(OutgoingText(Slot), "START\rLOG\r");
}

TEST_F(CommandSendersTest, StartIsRefusedWhileDownloadingOrWhenLoggingIsDeclined)
{
    record().State = StateDownloading;
    record().Downloading = true;
    EXPECT_FALSE(SendInstrumentCommand("START", Window(Slot)));
    // The start command tells the user why (StartSensor).
    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_EQ(record().State, StateDownloading);
    EXPECT_EQ(record().PendingCommand, "");
    EXPECT_EQ(OutgoingText(Slot), "");
    // A refused start leaves the state alone, so there is nothing new to display.
    EXPECT_TRUE(statusRefreshes.isEmpty());

    // With the download over, the answer from opening the logs decides. A negative one refuses the
    // start.
    record().Downloading = false;
    record().State = StateStopped;
    startLoggingAnswer = -1; // the user keeps the window's earlier data
    EXPECT_FALSE(SendInstrumentCommand("START", Window(Slot)));
    EXPECT_EQ(record().State, StateStopped);
    EXPECT_EQ(OutgoingText(Slot), "");

    startLoggingAnswer = 1;
    EXPECT_TRUE(SendInstrumentCommand("START", Window(Slot), ",30"));
    // The empty part before the comma of ",30" is filled with 0.
    EXPECT_EQ(OutgoingText(Slot), "START,0,30\r");
    EXPECT_EQ(record().State, StateStartSent);
    EXPECT_EQ(record().PendingCommand, "START");
    // One refresh for slot 3 with redrawn set. The two refused starts added none.
    EXPECT_EQ(statusRefreshes, QStringList{"3 1"});

    EXPECT_TRUE(SendInstrumentCommand("STOP", Window(Slot)));
    EXPECT_EQ(record().State, StateStopSent);
    EXPECT_EQ(statusRefreshes.size(), 2);
}

TEST_F(CommandSendersTest, EachCommandClearsTheFlagItsReplyWillSet)
{
    record().SampleParamsReceived = true;
    // Both modes start from known values, so that their return to unknown can be seen.
    record().Sampling.FL1Status = FlModeTimeShare;
    record().Sampling.FL2Status = FlModeFlOnly;
    EXPECT_TRUE(SendInstrumentCommand("FL", Window(Slot)));
    EXPECT_FALSE(record().SampleParamsReceived);
    EXPECT_EQ(record().Sampling.FL1Status, FlModeUnknown);
    EXPECT_EQ(record().Sampling.FL2Status, FlModeUnknown);

    record().SampleParamsReceived = true;
    EXPECT_TRUE(SendInstrumentCommand("GETSAMPLEPARAMS", Window(Slot)));
    EXPECT_FALSE(record().SampleParamsReceived);

    // Storing clears both store flags, also for a sensor that cannot store.
    for (const DeviceType type : {DeviceLumivane2, DeviceNerio2}) {
        record().Instrument.DeviceType = type;
        record().CCLReceived = record().GCFReceived = true;
        // The result is not checked, because it may differ between the two types while the flags
        // must be cleared for both.
        SendInstrumentCommand("storeccl", Window(Slot));
        EXPECT_FALSE(record().CCLReceived);
        EXPECT_FALSE(record().GCFReceived);
    }

    // The queue is made and filled first; sending DIR must empty it, or the old listing would be
    // mixed with the new one.
    EnsureDirQueue(record()).Add("old listing");
    record().DirDone = true;
    EXPECT_TRUE(SendInstrumentCommand("DIR", Window(Slot)));
    EXPECT_EQ(record().DirQueue->size(), 0);
    EXPECT_FALSE(record().DirDone);

    EXPECT_TRUE(SendInstrumentCommand("DELCAST", Window(Slot), ", 4"));
    // Deleting has a state of its own, as starting and stopping have.
    EXPECT_EQ(record().State, StateDeleteSent);
    EXPECT_EQ(record().PendingCommand, "DELCAST");
}

TEST_F(CommandSendersTest, OnlyTheSixBaudRatesAreSent)
{
    record().BaudRate = 19200;
    // 19201 lies next to a valid rate, and ",," holds nothing but separators. BAUD replaces the
    // outgoing text when it is sent, so "keep" surviving shows that the refusal came first.
    for (const char* refused : {"300", "19201", "", "abc", ",,"}) {
        OutgoingText(Slot) = "keep";
        EXPECT_FALSE(SendInstrumentCommand("BAUD", Window(Slot), refused)) << refused;
        EXPECT_EQ(OutgoingText(Slot), "keep") << refused;
        EXPECT_EQ(record().BaudRate, 19200) << refused;
    }
    for (const int rate : {4800, 9600, 19200, 38400, 57600, 115200}) {
        // Spaces and commas before the number are stripped: " , 9600" goes out as "BAUD,9600".
        EXPECT_TRUE(SendInstrumentCommand("BAUD", Window(Slot), QStringLiteral(" , %1").arg(rate)));
        EXPECT_EQ(OutgoingText(Slot), QStringLiteral("BAUD,%1\r").arg(rate));
        EXPECT_EQ(record().BaudRate, rate);
    }
}

TEST_F(CommandSendersTest, TheTerminalsEnterMakesTheTypedLinePending)
{
    OutgoingText(Slot) = "STOP\r";
    record().ReplyCount = 4;
    SendTerminalLine(Window(Slot), "log");
    // The typed line stays as it was typed, unlike a name given to SendInstrumentCommand, which is
    // put in upper case.
    EXPECT_EQ(record().PendingCommand, "log");
    EXPECT_EQ(record().ReplyCount, 0);
    // The waiting STOP is dropped and only the return is queued; the typed text itself is not put
    // there.
    EXPECT_EQ(OutgoingText(Slot), "\r");
}

} // namespace
