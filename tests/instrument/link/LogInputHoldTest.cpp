// What a port sends before a sensor there has said who it is: nothing reaches
// the window's logs until then; afterwards it goes on to them as if it had
// never waited (the sensor the logs belong to) or is dropped with whatever
// follows until the attempt ends (another sensor). Each opening of a port
// starts afresh, and a port an attempt left open with nobody identified on it
// is nobody's until it closes, the user names its sensor or the next attempt
// begins.

#include "SerialInputTestSupport.h"

#include "datafiles/LogFile.h"
#include "instrument/connection/LostConnection.h"
#include "instrument/link/InputScan.h"
#include "instrument/link/LineDispatch.h"
#include "instrument/link/LinkTick.h"
#include "instrument/link/SerialPorts.h"
#include "support/SimulatedSensorLines.h"

#include <QTemporaryDir>
#include <memory>

namespace {

using State = LogInputHold::State;

// An a-Corvo data line, numbered, ended as the sensor ends it.
QByteArray Line(int number)
{
    return SensorLines::DataLine(DeviceACorvo, number, 1'765'000'000'000 + number * 1000).toLatin1() + "\r";
}

QString Queued(int number)
{
    return QString::fromLatin1(Line(number).chopped(1));
}

QByteArray Lines(std::initializer_list<int> numbers)
{
    QByteArray bytes;
    for (const int number : numbers)
        bytes += Line(number);
    return bytes;
}

QStringList QueuedOf(std::initializer_list<int> numbers)
{
    QStringList lines;
    for (const int number : numbers)
        lines << Queued(number);
    return lines;
}

const char* StateName(State state)
{
    switch (state) {
    case State::None:
        return "None";
    case State::Waiting:
        return "Waiting";
    case State::Dropped:
        return "Dropped";
    case State::Unidentified:
        return "Unidentified";
    }
    return "?";
}

class LogInputHoldTest : public SerialInputTest {
protected:
    void SetUp() override
    {
        SerialInputTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        window.Record.CalLoaded = true; // live lines would be taken at once
    }
    void TearDown() override
    {
        CloseLogs();
        SerialInputTest::TearDown();
    }

    LogInputHold& Hold() { return window.InputHold; }

    // The window logs raw text into a file of the test's own.
    void OpenRawLog()
    {
        auto log = std::make_shared<LogFile>(RawPath());
        ASSERT_TRUE(log->Open(QIODevice::Truncate));
        AttachRawLog(window.Record.Files, log);
    }
    QString RawPath() const { return folder.filePath(QStringLiteral("window.raw")); }
    // The window logs calibrated lines into a file of the test's own.
    void OpenDatLog()
    {
        auto log = std::make_shared<LogFile>(folder.filePath(QStringLiteral("window.dat")));
        ASSERT_TRUE(log->Open(QIODevice::Truncate));
        AttachDatLog(window.Record.Files, log);
    }
    void CloseLogs()
    {
        CloseRawLog(window.Record.Files);
        CloseDatLog(window.Record.Files);
    }
    // The logs close as File > Close closes them.
    void CloseLogsAsTheWindowDoes()
    {
        CloseLogs();
        Hold().LogsClosed();
    }
    // Opens port 1 as the program does.
    void OpenPortOne()
    {
        QString error;
        ASSERT_EQ(OpenPort(window, 1, 19200, error), 0) << error.toStdString();
    }
    // A case's window afresh: an a-Corvo's, without logs, its port open.
    void FreshWindow()
    {
        CloseLogs();
        SerialInputTest::SetUp();
        window.Link().SetPortOpen(false);
        window.Record.Instrument.DeviceType = DeviceACorvo;
        window.Record.CalLoaded = true;
        ASSERT_NO_FATAL_FAILURE(OpenPortOne());
    }
    // A case's window afresh, whose raw log holds the a-Corvo's first line,
    // saved.
    void WindowThatLoggedLineOne()
    {
        ASSERT_NO_FATAL_FAILURE(FreshWindow());
        ASSERT_NO_FATAL_FAILURE(OpenRawLog());
        Tick(Line(1));
        QueuedLines();
        window.Record.UnsavedData = false; // saved
    }
    // An attempt begins and opens port 1.
    void AttemptOpensThePort()
    {
        Hold().AttemptBegun();
        ASSERT_NO_FATAL_FAILURE(OpenPortOne());
    }

    // Whether the window's tick takes the queued data lines now.
    bool TickTakesLiveLines()
    {
        return RunLinkTick(window, [](const OperationResult&) {}, {});
    }

    QTemporaryDir folder;
};

// Every event from every state: the state it leaves, and what then becomes
// of the line that arrived before the event and of the one after it (the
// raw log byte for byte, the data lines queued and whether the tick takes
// them, the unsaved-data flag).
TEST_F(LogInputHoldTest, EveryEventFromEveryState)
{
    enum class Event {
        AttemptBegun,
        PortOpened, // the program opens port 1 again (at another rate)
        OwnSensorIdentified,
        OtherSensorIdentified,
        PortClosed, // the program closes the port
        AttemptOver,
        LogsClosed, // File > Close
    };
    struct Case {
        State from;
        Event event;
        State after;
        QByteArray logged;  // the raw log after line 2 (before) and line 3 (after, on an open port)
        QStringList queued; // data lines then queued
        bool taken;         // the tick takes them
        bool unsaved;       // text went on as it arrived (the logs were saved)
    };
    const Case cases[] = {
        // A window whose port's sensor is known (or that no attempt holds).
        {State::None, Event::AttemptBegun, State::Waiting, Lines({1, 2}), QueuedOf({2, 3}), false, true},
        {State::None, Event::PortOpened, State::None, Lines({1, 2, 3}), QueuedOf({3}), true, true},
        {State::None, Event::OwnSensorIdentified, State::None, Lines({1, 2, 3}), QueuedOf({2, 3}), true,
         true},
        {State::None, Event::OtherSensorIdentified, State::None, Lines({1, 2, 3}), QueuedOf({2, 3}), true,
         true},
        {State::None, Event::PortClosed, State::None, Lines({1, 2}), QueuedOf({2}), true, true},
        {State::None, Event::AttemptOver, State::None, Lines({1, 2, 3}), QueuedOf({2, 3}), true, true},
        {State::None, Event::LogsClosed, State::None, Lines({1, 2}), QueuedOf({2, 3}), true, true},
        // An attempt probes the port; nobody there has said who they are.
        {State::Waiting, Event::AttemptBegun, State::Waiting, Lines({1}), QueuedOf({3}), false, false},
        {State::Waiting, Event::PortOpened, State::Waiting, Lines({1}), QueuedOf({3}), false, false},
        {State::Waiting, Event::OwnSensorIdentified, State::None, Lines({1, 2, 3}), QueuedOf({2, 3}), true,
         true},
        {State::Waiting, Event::OtherSensorIdentified, State::Dropped, Lines({1}), QueuedOf({2, 3}), false,
         false},
        {State::Waiting, Event::PortClosed, State::Waiting, Lines({1}), {}, false, false},
        {State::Waiting, Event::AttemptOver, State::Unidentified, Lines({1}), {}, false, false},
        {State::Waiting, Event::LogsClosed, State::Waiting, Lines({1}), QueuedOf({3}), true, true},
        // Another sensor than the logs' said who it is.
        {State::Dropped, Event::AttemptBegun, State::Waiting, Lines({1}), QueuedOf({3}), false, false},
        {State::Dropped, Event::PortOpened, State::Waiting, Lines({1}), QueuedOf({3}), false, false},
        {State::Dropped, Event::OwnSensorIdentified, State::Dropped, Lines({1}), QueuedOf({2, 3}), false,
         false},
        {State::Dropped, Event::OtherSensorIdentified, State::Dropped, Lines({1}), QueuedOf({2, 3}), false,
         false},
        {State::Dropped, Event::PortClosed, State::Dropped, Lines({1}), {}, false, false},
        {State::Dropped, Event::AttemptOver, State::Unidentified, Lines({1}), {}, false, false},
        {State::Dropped, Event::LogsClosed, State::None, Lines({1}), QueuedOf({3}), true, true},
        // An attempt left the port open with nobody identified on it.
        {State::Unidentified, Event::AttemptBegun, State::Waiting, Lines({1}), QueuedOf({3}), false, false},
        {State::Unidentified, Event::PortOpened, State::None, Lines({1, 3}), QueuedOf({3}), true, true},
        {State::Unidentified, Event::OwnSensorIdentified, State::Unidentified, Lines({1}), {}, false, false},
        {State::Unidentified,
         Event::OtherSensorIdentified,
         State::Unidentified,
         Lines({1}),
         {},
         false,
         false},
        {State::Unidentified, Event::PortClosed, State::None, Lines({1}), {}, false, false},
        {State::Unidentified, Event::AttemptOver, State::Unidentified, Lines({1}), {}, false, false},
        {State::Unidentified, Event::LogsClosed, State::Unidentified, Lines({1}), {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(StateName(c.from)) + ", event " + std::to_string(int(c.event)));
        ASSERT_NO_FATAL_FAILURE(WindowThatLoggedLineOne());
        switch (c.from) {
        case State::None:
            break;
        case State::Waiting:
            ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
            break;
        case State::Dropped:
            ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
            Hold().OtherSensorIdentified();
            break;
        case State::Unidentified:
            ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
            Hold().AttemptOver();
            break;
        }
        ASSERT_EQ(Hold().Current(), c.from);
        Tick(Line(2));

        switch (c.event) {
        case Event::AttemptBegun:
            Hold().AttemptBegun();
            break;
        case Event::PortOpened:
            ASSERT_NO_FATAL_FAILURE(OpenPortOne());
            break;
        case Event::OwnSensorIdentified:
            EXPECT_TRUE(Hold().OwnSensorIdentified().ok);
            break;
        case Event::OtherSensorIdentified:
            Hold().OtherSensorIdentified();
            break;
        case Event::PortClosed:
            ClosePort(window);
            break;
        case Event::AttemptOver:
            Hold().AttemptOver();
            break;
        case Event::LogsClosed:
            CloseLogsAsTheWindowDoes();
            break;
        }
        if (window.Link().PortOpen())
            Tick(Line(3));

        EXPECT_EQ(Hold().Current(), c.after) << StateName(Hold().Current());
        EXPECT_EQ(ReadBytes(RawPath()).toStdString(), c.logged.toStdString());
        EXPECT_EQ(window.Record.UnsavedData, c.unsaved);
        EXPECT_EQ(TickTakesLiveLines(), c.taken && !c.queued.isEmpty());
        EXPECT_EQ(QueuedLines(), c.queued);
        EXPECT_EQ(window.InputCounters.DroppedDataLines, 0);
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    }
}

// A search opens port after port and rate after rate: only what the opening
// that identified the sensor sent reaches its logs, whatever the earlier
// openings sent (also half a line).
TEST_F(LogInputHoldTest, OnlyTheOpeningThatIdentifiedTheSensorReachesItsLogs)
{
    ASSERT_NO_FATAL_FAILURE(WindowThatLoggedLineOne());
    Hold().AttemptBegun();
    for (const int port : {2, 3, 1}) {
        QString error;
        ASSERT_EQ(OpenPort(window, static_cast<int16_t>(port), 9600, error), 0) << error.toStdString();
        // Other devices' lines, the last cut short; the sensor on port 1
        // sends whole lines.
        Tick(port == 1 ? Line(10) + Line(11) : Line(10 * port) + Line(10 * port + 1).left(20));
    }
    EXPECT_TRUE(Hold().OwnSensorIdentified().ok);
    Hold().AttemptOver();

    EXPECT_EQ(ReadBytes(RawPath()).toStdString(), (Line(1) + Line(10) + Line(11)).toStdString());
    // Line 10 is whole: no line an earlier opening left unfinished leads it.
    EXPECT_EQ(QueuedLines(), (QStringList{Queued(10), Queued(11)}));
    EXPECT_TRUE(window.Record.UnsavedData);
}

// What waits for the logs is kept as the other received text is: the newest
// ReceivedTextCap characters.
TEST_F(LogInputHoldTest, TheHeldTextKeepsTheNewestOfWhatArrived)
{
    ASSERT_NO_FATAL_FAILURE(WindowThatLoggedLineOne());
    ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
    QByteArray sent;
    for (int number = 2; sent.size() <= ReceivedTextCap + 1000; ++number)
        sent += Line(number);
    TickInPieces(sent, 4096);
    EXPECT_EQ(Hold().HeldText().size(), ReceivedTextCap);
    EXPECT_TRUE(Hold().OwnSensorIdentified().ok);
    EXPECT_EQ(ReadBytes(RawPath()), Line(1) + sent.right(ReceivedTextCap));
}

// Lines a full queue drops while they wait for a sensor to say who it is
// are nobody's loss; lines of a port nobody answered on are not queued at
// all, and move nothing: the window does not look like a sensor sampling.
TEST_F(LogInputHoldTest, LinesOfNobodyCountNoDropAndMoveNoState)
{
    struct Case {
        const char* what;
        bool logs;
        bool attemptOver;  // nobody identified, the port left open
        int queued;        // afterwards
        int64_t dropped;   // counted
        InstState state;   // the window's instrument state
        int terminalLines; // shown by the terminal
    };
    const int sent = WindowQueueSize + 50;
    const Case cases[] = {
        {"an attempt probes, logs open", true, false, WindowQueueSize - 1, 0, StateOpenShutter,
         WindowQueueSize - 1},
        {"nobody identified, logs open", true, true, 0, 0, StateNoConnection, WindowQueueSize - 1},
        {"nobody identified, no logs", false, true, 0, 0, StateNoConnection, WindowQueueSize - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(FreshWindow());
        if (c.logs) {
            ASSERT_NO_FATAL_FAILURE(OpenRawLog());
        }
        window.Record.State = StateNoConnection;
        ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
        if (c.attemptOver)
            Hold().AttemptOver();
        QByteArray lines;
        for (int number = 1; number <= sent; ++number)
            lines += Line(number);
        Tick(lines);
        // A line still arriving that says a shutter moves.
        Tick("Opening shutter");
        EXPECT_EQ(window.Queue.size(), c.queued);
        EXPECT_EQ(window.InputCounters.DroppedDataLines, c.dropped);
        EXPECT_EQ(window.Record.State, c.state);
        EXPECT_EQ(TerminalLines().size(), c.terminalLines);
        EXPECT_EQ(window.Record.UnsavedData, false);
    }
}

// Only a window with a log open holds its lines, whichever log that is;
// what arrives in a window without logs is what such a window always did
// with it.
TEST_F(LogInputHoldTest, AWindowHoldsItsLinesOnlyWhileALogIsOpen)
{
    const struct {
        const char* what;
        bool rawLog;
        bool datLog;
        bool held;
    } cases[] = {
        {"no log", false, false, false},
        {"a raw and a calibrated log", true, true, true},
        {"a calibrated log only", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(FreshWindow());
        if (c.rawLog) {
            ASSERT_NO_FATAL_FAILURE(OpenRawLog());
        }
        if (c.datLog) {
            ASSERT_NO_FATAL_FAILURE(OpenDatLog());
        }

        ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
        EXPECT_EQ(Hold().LinesHeld(), c.held);
        Tick(Line(1));
        EXPECT_EQ(window.Record.UnsavedData, !c.held);
        EXPECT_EQ(TickTakesLiveLines(), !c.held);
        EXPECT_TRUE(Hold().OwnSensorIdentified().ok);
        EXPECT_TRUE(window.Record.UnsavedData);
        EXPECT_TRUE(TickTakesLiveLines());
        Hold().AttemptOver();
    }
}

// An attempt ended with nobody identified and left its port open (a search
// that found nothing): what the port goes on sending is nobody's, until the
// port closes or is lost, the user names the sensor on it, or the next
// attempt begins (which again keeps what arrives until the sensor says who
// it is). A loss names the device, not the logs' sensor, and says nothing of
// data in the log.
TEST_F(LogInputHoldTest, APortNobodyAnsweredOnIsNobodysUntilItsHoldEnds)
{
    const QByteArray id = "AV150542,aCorvo,...\r";
    const QString loss =
        "The window \"3\" lost its connection to the device on Com 1 (/dev/fake1): the device "
        "is gone (a cable or adapter may have come loose).  Connect again once the sensor is "
        "back.";
    enum class End {
        PortClosed,
        PortLost,
        NextAttemptOwnSensor, // the logs' own sensor answers the next attempt
        NextAttemptNobody,    // nobody answers it either, and the port closes
        SensorNamed,          // the port opened without identification
        LogsClosedFirst,      // File > Close, then the next attempt
    };
    struct Case {
        const char* what;
        End end;
        bool portOpen;      // afterwards
        QByteArray logged;  // the raw log after the next line
        QStringList queued; // data lines then queued
        bool unsaved;
        State after;
        QString lossTold;
    };
    const Case cases[] = {
        {"the port closed", End::PortClosed, false, Line(1), {}, false, State::None, {}},
        {"the port lost", End::PortLost, false, Line(1), {}, false, State::None, loss},
        {"the next attempt, the logs' own sensor answers",
         End::NextAttemptOwnSensor,
         true,
         Line(1) + id + Line(4) + Line(5),
         {Queued(4), Queued(5)},
         true,
         State::None,
         {}},
        {"the next attempt, nobody answers",
         End::NextAttemptNobody,
         false,
         Line(1),
         {},
         false,
         State::None,
         {}},
        {"the port opened naming the sensor",
         End::SensorNamed,
         true,
         Line(1) + Line(5),
         {Queued(5)},
         true,
         State::None,
         {}},
        {"the logs closed, then the next attempt",
         End::LogsClosedFirst,
         true,
         Line(1),
         {Queued(5)},
         true, // as in any window without logs
         State::Waiting,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        links.SetPortPresent(1, true); // after the case whose device went
        ASSERT_NO_FATAL_FAILURE(WindowThatLoggedLineOne());
        window.SlotInfo.Caption = QStringLiteral("3");
        window.Record.CommPort = 1;
        window.Record.Connected = false; // nobody identified

        // The search finds nobody; the port stays open and goes on sending.
        ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
        Tick(Line(2));
        Hold().AttemptOver();
        Tick(Line(3));
        EXPECT_TRUE(Hold().PortIsNobodys());
        EXPECT_FALSE(TickTakesLiveLines()) << "no data line is queued";
        EXPECT_EQ(ReadBytes(RawPath()), Line(1));
        EXPECT_FALSE(window.Record.UnsavedData);

        OperationResult lost;
        switch (c.end) {
        case End::PortClosed:
            ClosePort(window);
            break;
        case End::PortLost:
            Sensor().Vanish();
            lost = TakeLostConnection(window).loss;
            break;
        case End::NextAttemptOwnSensor:
            ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
            Tick(id + Line(4));
            EXPECT_TRUE(Hold().OwnSensorIdentified().ok);
            Hold().AttemptOver();
            break;
        case End::NextAttemptNobody:
            ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
            Tick(Line(4));
            ClosePort(window);
            Hold().AttemptOver();
            break;
        case End::SensorNamed:
            ASSERT_NO_FATAL_FAILURE(OpenPortOne());
            break;
        case End::LogsClosedFirst:
            CloseLogsAsTheWindowDoes();
            ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
            break;
        }
        if (window.Link().PortOpen())
            Tick(Line(5)); // after the hold, as ever

        EXPECT_EQ(window.Link().PortOpen(), c.portOpen);
        EXPECT_EQ(ReadBytes(RawPath()), c.logged);
        EXPECT_EQ(Hold().Current(), c.after);
        EXPECT_EQ(window.Record.UnsavedData, c.unsaved);
        EXPECT_EQ(TickTakesLiveLines(), !c.queued.isEmpty());
        EXPECT_EQ(QueuedLines(), c.queued);
        EXPECT_EQ(lost.message, c.lossTold);
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    }
}

} // namespace
