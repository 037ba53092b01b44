// Who is on a window's port, driven through its events: nobody, a sensor
// being probed, one that said who it is, the window's sensor. What a port
// sends before its sensor is known reaches neither the window's logs nor its
// last samples; afterwards it goes on to the logs as if it had never waited
// (the sensor the logs belong to) or is dropped (another sensor). Each
// opening of a port within an attempt starts afresh, and a port an attempt
// left open with nobody identified on it is nobody's until it closes, the
// user names its sensor or the next attempt begins.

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

using State = PortOwner::State;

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

// The sensor the tests' window logs, and the one an attempt finds.
InstrumentIdentity ACorvo()
{
    InstrumentIdentity sensor;
    sensor.DeviceType = DeviceACorvo;
    sensor.Model = QStringLiteral("a-Corvo");
    sensor.Serial = QStringLiteral("AV150542");
    return sensor;
}

const char* StateName(State state)
{
    switch (state) {
    case State::Nobody:
        return "Nobody";
    case State::BeingProbed:
        return "BeingProbed";
    case State::Identified:
        return "Identified";
    case State::LogsSensor:
        return "LogsSensor";
    case State::OtherSensor:
        return "OtherSensor";
    case State::OwnSensor:
        return "OwnSensor";
    }
    return "?";
}

class PortOwnerTest : public SerialInputTest {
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

    PortOwner& OnPort() { return window.OnPort; }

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
        OnPort().LogsClosed();
    }
    // Opens port 1 as the program does.
    void OpenPortOne()
    {
        QString error;
        ASSERT_EQ(OpenPort(window, 1, 19200, error), 0) << error.toStdString();
    }
    // A case's window afresh: an a-Corvo's, without logs, its port open with
    // nobody known on it.
    void FreshWindow()
    {
        CloseLogs();
        SerialInputTest::SetUp();
        window.Link().SetPortOpen(false);
        window.Record.Instrument = ACorvo();
        window.Record.CalLoaded = true;
        ASSERT_NO_FATAL_FAILURE(OpenPortOne());
    }
    // A case's window afresh, connected to its a-Corvo, whose raw log holds
    // the sensor's first line, saved.
    void WindowThatLoggedLineOne()
    {
        ASSERT_NO_FATAL_FAILURE(FreshWindow());
        ASSERT_NO_FATAL_FAILURE(OpenRawLog());
        OnPort().SensorBecameOwn(ACorvo());
        Tick(Line(1));
        QueuedLines();
        TerminalLines();
        window.Record.UnsavedData = false; // saved
    }
    // An attempt begins and opens port 1.
    void AttemptOpensThePort()
    {
        OnPort().AttemptBegun();
        ASSERT_NO_FATAL_FAILURE(OpenPortOne());
    }

    // Whether the window's tick takes the queued data lines now.
    bool TickTakesLiveLines()
    {
        return RunLinkTick(window, [](const OperationResult&) {}, {});
    }

    // Which of the lines the terminal was given were the window's sensor's.
    QList<bool> TerminalMarks()
    {
        QList<bool> marks;
        while (window.TerminalQueue.size() > 0)
            marks << window.TerminalQueue.GetNext().OfOwnSensor;
        return marks;
    }

    QTemporaryDir folder;
};

// Every event from every state: the state it leaves, and what then becomes
// of the line that arrived before the event and of the one after it (the
// raw log byte for byte, the data lines queued and whether the tick takes
// them, the unsaved-data flag, whether the terminal was told the later line
// is the window's sensor's).
TEST_F(PortOwnerTest, EveryEventFromEveryState)
{
    enum class Event {
        AttemptBegun,
        PortOpened, // the program opens port 1 again (at another rate)
        SensorSaidWhoItIs,
        OwnSensorIdentified,
        OtherSensorIdentified,
        SensorBecameOwn,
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
        bool windows;       // line 3 reached the terminal as the window's sensor's
    };
    const QByteArray one = Lines({1});
    const QByteArray oneTwo = Lines({1, 2});
    const QByteArray oneThree = Lines({1, 3});
    const QByteArray all = Lines({1, 2, 3});
    const Case cases[] = {
        // An attempt left the port open and nobody said who they are: what
        // the port sends is nobody's.
        {State::Nobody, Event::AttemptBegun, State::BeingProbed, one, QueuedOf({3}), false, false, false},
        {State::Nobody, Event::PortOpened, State::Nobody, one, {}, false, false, false},
        {State::Nobody, Event::SensorSaidWhoItIs, State::Nobody, one, {}, false, false, false},
        {State::Nobody, Event::OwnSensorIdentified, State::Nobody, one, {}, false, false, false},
        {State::Nobody, Event::OtherSensorIdentified, State::Nobody, one, {}, false, false, false},
        {State::Nobody, Event::SensorBecameOwn, State::OwnSensor, oneThree, QueuedOf({3}), true, true, true},
        {State::Nobody, Event::PortClosed, State::Nobody, one, {}, false, false, false},
        {State::Nobody, Event::AttemptOver, State::Nobody, one, {}, false, false, false},
        {State::Nobody, Event::LogsClosed, State::Nobody, one, {}, false, false, false},
        // An attempt probes the port; nobody there has said who they are.
        {State::BeingProbed, Event::AttemptBegun, State::BeingProbed, one, QueuedOf({3}), false, false,
         false},
        {State::BeingProbed, Event::PortOpened, State::BeingProbed, one, QueuedOf({3}), false, false, false},
        {State::BeingProbed, Event::SensorSaidWhoItIs, State::Identified, one, QueuedOf({2, 3}), false, false,
         false},
        {State::BeingProbed, Event::OwnSensorIdentified, State::BeingProbed, one, QueuedOf({2, 3}), false,
         false, false},
        {State::BeingProbed, Event::OtherSensorIdentified, State::BeingProbed, one, QueuedOf({2, 3}), false,
         false, false},
        // Never judged the logs' own, nothing of what waited reaches them.
        {State::BeingProbed, Event::SensorBecameOwn, State::OwnSensor, oneThree, QueuedOf({3}), true, true,
         true},
        {State::BeingProbed, Event::PortClosed, State::Nobody, one, {}, false, false, false},
        {State::BeingProbed, Event::AttemptOver, State::Nobody, one, {}, false, false, false},
        {State::BeingProbed, Event::LogsClosed, State::BeingProbed, one, QueuedOf({3}), false, true, false},
        // A sensor said who it is; the logs have yet to judge it.
        {State::Identified, Event::AttemptBegun, State::BeingProbed, one, QueuedOf({3}), false, false, false},
        {State::Identified, Event::PortOpened, State::BeingProbed, one, QueuedOf({3}), false, false, false},
        {State::Identified, Event::SensorSaidWhoItIs, State::Identified, one, QueuedOf({2, 3}), false, false,
         false},
        {State::Identified, Event::OwnSensorIdentified, State::LogsSensor, all, QueuedOf({2, 3}), true, true,
         true},
        {State::Identified, Event::OtherSensorIdentified, State::OtherSensor, one, QueuedOf({3}), false,
         false, false},
        {State::Identified, Event::SensorBecameOwn, State::OwnSensor, oneThree, QueuedOf({3}), true, true,
         true},
        {State::Identified, Event::PortClosed, State::Nobody, one, {}, false, false, false},
        // Known still (a loss names it), with nothing of it kept.
        {State::Identified, Event::AttemptOver, State::Identified, one, QueuedOf({3}), false, false, false},
        {State::Identified, Event::LogsClosed, State::Identified, one, QueuedOf({3}), false, true, false},
        // The sensor the logs belong to said who it is.
        {State::LogsSensor, Event::AttemptBegun, State::BeingProbed, oneTwo, QueuedOf({2, 3}), false, true,
         false},
        {State::LogsSensor, Event::PortOpened, State::BeingProbed, oneTwo, QueuedOf({3}), false, true, false},
        {State::LogsSensor, Event::SensorSaidWhoItIs, State::LogsSensor, all, QueuedOf({2, 3}), true, true,
         true},
        {State::LogsSensor, Event::OwnSensorIdentified, State::LogsSensor, all, QueuedOf({2, 3}), true, true,
         true},
        {State::LogsSensor, Event::OtherSensorIdentified, State::LogsSensor, all, QueuedOf({2, 3}), true,
         true, true},
        {State::LogsSensor, Event::SensorBecameOwn, State::OwnSensor, all, QueuedOf({2, 3}), true, true,
         true},
        {State::LogsSensor, Event::PortClosed, State::Nobody, oneTwo, QueuedOf({2}), true, true, false},
        {State::LogsSensor, Event::AttemptOver, State::LogsSensor, all, QueuedOf({2, 3}), true, true, true},
        {State::LogsSensor, Event::LogsClosed, State::Identified, oneTwo, QueuedOf({2, 3}), false, true,
         false},
        // Another sensor than the logs' said who it is.
        {State::OtherSensor, Event::AttemptBegun, State::BeingProbed, one, QueuedOf({3}), false, false,
         false},
        {State::OtherSensor, Event::PortOpened, State::BeingProbed, one, QueuedOf({3}), false, false, false},
        {State::OtherSensor, Event::SensorSaidWhoItIs, State::OtherSensor, one, QueuedOf({2, 3}), false,
         false, false},
        {State::OtherSensor, Event::OwnSensorIdentified, State::OtherSensor, one, QueuedOf({2, 3}), false,
         false, false},
        {State::OtherSensor, Event::OtherSensorIdentified, State::OtherSensor, one, QueuedOf({2, 3}), false,
         false, false},
        {State::OtherSensor, Event::SensorBecameOwn, State::OwnSensor, oneThree, QueuedOf({3}), true, true,
         true},
        {State::OtherSensor, Event::PortClosed, State::Nobody, one, {}, false, false, false},
        {State::OtherSensor, Event::AttemptOver, State::OtherSensor, one, QueuedOf({2, 3}), false, false,
         false},
        // The window handed over to it: from now on its lines wait for it to
        // become the window's.
        {State::OtherSensor, Event::LogsClosed, State::Identified, one, QueuedOf({3}), false, true, false},
        // The window's sensor.
        {State::OwnSensor, Event::AttemptBegun, State::BeingProbed, oneTwo, QueuedOf({2, 3}), false, true,
         false},
        // Opened outside an attempt: the line already in the raw log stays
        // queued for the tick, and whoever is there has yet to be named.
        {State::OwnSensor, Event::PortOpened, State::Nobody, oneTwo, QueuedOf({2}), true, true, false},
        {State::OwnSensor, Event::SensorSaidWhoItIs, State::OwnSensor, all, QueuedOf({2, 3}), true, true,
         true},
        {State::OwnSensor, Event::OwnSensorIdentified, State::OwnSensor, all, QueuedOf({2, 3}), true, true,
         true},
        {State::OwnSensor, Event::OtherSensorIdentified, State::OwnSensor, all, QueuedOf({2, 3}), true, true,
         true},
        {State::OwnSensor, Event::SensorBecameOwn, State::OwnSensor, all, QueuedOf({2, 3}), true, true, true},
        {State::OwnSensor, Event::PortClosed, State::Nobody, oneTwo, QueuedOf({2}), true, true, false},
        {State::OwnSensor, Event::AttemptOver, State::OwnSensor, all, QueuedOf({2, 3}), true, true, true},
        {State::OwnSensor, Event::LogsClosed, State::OwnSensor, oneTwo, QueuedOf({2, 3}), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(StateName(c.from)) + ", event " + std::to_string(int(c.event)));
        ASSERT_NO_FATAL_FAILURE(WindowThatLoggedLineOne());
        switch (c.from) {
        case State::Nobody:
            ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
            OnPort().AttemptOver();
            break;
        case State::BeingProbed:
            ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
            break;
        case State::Identified:
        case State::LogsSensor:
        case State::OtherSensor:
            ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
            OnPort().SensorSaidWhoItIs(ACorvo());
            if (c.from == State::LogsSensor)
                EXPECT_TRUE(OnPort().OwnSensorIdentified().ok);
            if (c.from == State::OtherSensor)
                OnPort().OtherSensorIdentified();
            break;
        case State::OwnSensor:
            break;
        }
        ASSERT_EQ(OnPort().Current(), c.from);
        Tick(Line(2));

        switch (c.event) {
        case Event::AttemptBegun:
            OnPort().AttemptBegun();
            break;
        case Event::PortOpened:
            ASSERT_NO_FATAL_FAILURE(OpenPortOne());
            break;
        case Event::SensorSaidWhoItIs:
            OnPort().SensorSaidWhoItIs(ACorvo());
            break;
        case Event::OwnSensorIdentified:
            EXPECT_TRUE(OnPort().OwnSensorIdentified().ok);
            break;
        case Event::OtherSensorIdentified:
            OnPort().OtherSensorIdentified();
            break;
        case Event::SensorBecameOwn:
            OnPort().SensorBecameOwn(ACorvo());
            break;
        case Event::PortClosed:
            ClosePort(window);
            break;
        case Event::AttemptOver:
            OnPort().AttemptOver();
            break;
        case Event::LogsClosed:
            CloseLogsAsTheWindowDoes();
            break;
        }
        TerminalMarks(); // line 2's
        const bool portOpen = window.Link().PortOpen();
        if (portOpen)
            Tick(Line(3));

        EXPECT_EQ(OnPort().Current(), c.after) << StateName(OnPort().Current());
        EXPECT_EQ(ReadBytes(RawPath()).toStdString(), c.logged.toStdString());
        EXPECT_EQ(window.Record.UnsavedData, c.unsaved);
        EXPECT_EQ(TickTakesLiveLines(), c.taken);
        EXPECT_EQ(QueuedLines(), c.queued);
        EXPECT_EQ(TerminalMarks(), portOpen ? QList<bool>{c.windows} : QList<bool>{});
        EXPECT_EQ(window.InputCounters.DroppedDataLines, 0);
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    }
}

// Who the window says is on its port, state by state: the sensor it names,
// whether a sensor is there at all, whether it is the window's.
TEST_F(PortOwnerTest, EachStateSaysWhoIsOnThePort)
{
    struct Case {
        State state;
        bool sensorOnPort;
        bool windowsSensor;
        bool nobodys;
        QString serial; // of the sensor it names
    };
    const Case cases[] = {
        {State::Nobody, false, false, true, {}},
        {State::BeingProbed, false, false, false, {}},
        {State::Identified, true, false, false, "AV150542"},
        {State::LogsSensor, true, false, false, "AV150542"},
        {State::OtherSensor, true, false, false, "AV150542"},
        {State::OwnSensor, true, true, false, "AV150542"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StateName(c.state));
        ASSERT_NO_FATAL_FAILURE(FreshWindow());
        ASSERT_NO_FATAL_FAILURE(OpenRawLog());
        if (c.state == State::OwnSensor) {
            OnPort().SensorBecameOwn(ACorvo());
        } else {
            ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
            if (c.state != State::BeingProbed && c.state != State::Nobody)
                OnPort().SensorSaidWhoItIs(ACorvo());
            if (c.state == State::LogsSensor)
                OnPort().OwnSensorIdentified();
            if (c.state == State::OtherSensor)
                OnPort().OtherSensorIdentified();
            if (c.state == State::Nobody)
                OnPort().AttemptOver();
        }
        ASSERT_EQ(OnPort().Current(), c.state);
        EXPECT_EQ(OnPort().SensorOnPort(), c.sensorOnPort);
        EXPECT_EQ(OnPort().IsOwnSensor(), c.windowsSensor);
        EXPECT_EQ(OnPort().PortIsNobodys(), c.nobodys);
        EXPECT_EQ(OnPort().Sensor().Serial, c.serial);
        OnPort().Reset();
        EXPECT_EQ(OnPort().Current(), State::Nobody);
        EXPECT_FALSE(OnPort().SensorOnPort());
    }
}

// A search opens port after port and rate after rate: only what the opening
// that identified the sensor sent reaches its logs, whatever the earlier
// openings sent (also half a line).
TEST_F(PortOwnerTest, OnlyTheOpeningThatIdentifiedTheSensorReachesItsLogs)
{
    ASSERT_NO_FATAL_FAILURE(WindowThatLoggedLineOne());
    OnPort().AttemptBegun();
    for (const int port : {2, 3, 1}) {
        QString error;
        ASSERT_EQ(OpenPort(window, static_cast<int16_t>(port), 9600, error), 0) << error.toStdString();
        // Other devices' lines, the last cut short; the sensor on port 1
        // sends whole lines.
        Tick(port == 1 ? Line(10) + Line(11) : Line(10 * port) + Line(10 * port + 1).left(20));
    }
    OnPort().SensorSaidWhoItIs(ACorvo());
    EXPECT_TRUE(OnPort().OwnSensorIdentified().ok);
    OnPort().AttemptOver();

    EXPECT_EQ(ReadBytes(RawPath()).toStdString(), (Line(1) + Line(10) + Line(11)).toStdString());
    // Line 10 is whole: no line an earlier opening left unfinished leads it.
    EXPECT_EQ(QueuedLines(), (QStringList{Queued(10), Queued(11)}));
    EXPECT_TRUE(window.Record.UnsavedData);
}

// What waits for the logs is kept as the other received text is: the newest
// ReceivedTextCap characters.
TEST_F(PortOwnerTest, TheHeldTextKeepsTheNewestOfWhatArrived)
{
    ASSERT_NO_FATAL_FAILURE(WindowThatLoggedLineOne());
    ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
    QByteArray sent;
    for (int number = 2; sent.size() <= ReceivedTextCap + 1000; ++number)
        sent += Line(number);
    TickInPieces(sent, 4096);
    EXPECT_EQ(OnPort().HeldText().size(), ReceivedTextCap);
    OnPort().SensorSaidWhoItIs(ACorvo());
    EXPECT_TRUE(OnPort().OwnSensorIdentified().ok);
    EXPECT_EQ(ReadBytes(RawPath()), Line(1) + sent.right(ReceivedTextCap));
}

// Lines a full queue drops while they wait for a sensor to say who it is
// are nobody's loss; lines of a port nobody answered on are not queued at
// all, and move nothing. Neither moves the window's state: the window does
// not look like a sensor sampling; only the probe's reading of the device
// being probed follows what it says.
TEST_F(PortOwnerTest, LinesOfNobodyCountNoDropAndMoveNoState)
{
    struct Case {
        const char* what;
        bool logs;
        bool attemptOver;  // nobody identified, the port left open
        int queued;        // afterwards
        InstState probed;  // what the probe reads of the device (the window's state stays its own)
        bool unsaved;      // the text went on (to no log)
        int terminalLines; // shown by the terminal
    };
    const int sent = WindowQueueSize + 50;
    const Case cases[] = {
        {"an attempt probes, logs open", true, false, WindowQueueSize - 1, StateOpenShutter, false,
         WindowQueueSize - 1},
        {"an attempt probes, no logs", false, false, WindowQueueSize - 1, StateOpenShutter, true,
         WindowQueueSize - 1},
        {"nobody identified, logs open", true, true, 0, StateNoConnection, false, WindowQueueSize - 1},
        {"nobody identified, no logs", false, true, 0, StateNoConnection, false, WindowQueueSize - 1},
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
            OnPort().AttemptOver();
        QByteArray lines;
        for (int number = 1; number <= sent; ++number)
            lines += Line(number);
        Tick(lines);
        // A line still arriving that says a shutter moves.
        Tick("Opening shutter");
        EXPECT_EQ(window.Queue.size(), c.queued);
        EXPECT_EQ(window.InputCounters.DroppedDataLines, 0);
        EXPECT_EQ(window.Record.State, StateNoConnection);
        EXPECT_EQ(window.Probed.State, c.probed);
        EXPECT_EQ(TerminalLines().size(), c.terminalLines);
        EXPECT_EQ(window.Record.UnsavedData, c.unsaved);
        EXPECT_EQ(window.Record.LastDataTime, 0) << "no data line of the window's sensor came";
    }
}

// The lines of a sensor being probed wait whether or not the window logs:
// a window without logs takes them once the sensor is its own, one with
// logs (whichever) once the sensor is known as theirs.
TEST_F(PortOwnerTest, TheLinesOfASensorBeingProbedWaitForItWithOrWithoutLogs)
{
    const struct {
        const char* what;
        bool rawLog;
        bool datLog;
        bool takenOnceTheLogsOwn; // before the sensor became the window's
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
        EXPECT_TRUE(OnPort().LinesHeld());
        Tick(Line(1));
        EXPECT_EQ(window.Record.UnsavedData, !c.rawLog && !c.datLog) << "text that is held is not unsaved";
        EXPECT_FALSE(TickTakesLiveLines());
        OnPort().SensorSaidWhoItIs(ACorvo());
        EXPECT_FALSE(TickTakesLiveLines());
        EXPECT_TRUE(OnPort().OwnSensorIdentified().ok);
        EXPECT_TRUE(window.Record.UnsavedData);
        EXPECT_EQ(TickTakesLiveLines(), c.takenOnceTheLogsOwn);
        OnPort().SensorBecameOwn(ACorvo());
        EXPECT_TRUE(TickTakesLiveLines());
        EXPECT_EQ(QueuedLines(), QueuedOf({1}));
        OnPort().AttemptOver();
    }
}

// An attempt ended with nobody identified and left its port open (a search
// that found nothing): what the port goes on sending is nobody's, until the
// port closes or is lost, the user names the sensor on it, or the next
// attempt begins (which again keeps what arrives until the sensor says who
// it is). A loss names the device, not the logs' sensor, and says nothing of
// data in the log.
TEST_F(PortOwnerTest, APortNobodyAnsweredOnIsNobodysUntilSomebodyIsKnown)
{
    const QByteArray id = "AV150542,aCorvo,...\r";
    const QString loss =
        "The window \"untitled 3\" lost its connection to the device on Com 1 (/dev/fake1): the device "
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
        bool taken;         // by the tick
        bool unsaved;
        State after;
        QString lossTold;
    };
    const Case cases[] = {
        {"the port closed", End::PortClosed, false, Line(1), {}, false, false, State::Nobody, {}},
        {"the port lost", End::PortLost, false, Line(1), {}, false, false, State::Nobody, loss},
        {"the next attempt, the logs' own sensor answers",
         End::NextAttemptOwnSensor,
         true,
         Line(1) + id + Line(4) + Line(5),
         {Queued(4), Queued(5)},
         true,
         true,
         State::LogsSensor,
         {}},
        {"the next attempt, nobody answers",
         End::NextAttemptNobody,
         false,
         Line(1),
         {},
         false,
         false,
         State::Nobody,
         {}},
        {"the port opened naming the sensor",
         End::SensorNamed,
         true,
         Line(1) + Line(5),
         {Queued(5)},
         true,
         true,
         State::OwnSensor,
         {}},
        {"the logs closed, then the next attempt",
         End::LogsClosedFirst,
         true,
         Line(1),
         {Queued(5)},
         false, // it waits for the sensor to be known
         true,  // as in any window without logs
         State::BeingProbed,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        links.SetPortPresent(1, true); // after the case whose device went
        ASSERT_NO_FATAL_FAILURE(WindowThatLoggedLineOne());
        window.Record.Files.Untitled = true; // as the window's title names them
        window.Record.CommPort = 1;

        // The search finds nobody; the port stays open and goes on sending.
        ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
        Tick(Line(2));
        OnPort().AttemptOver();
        Tick(Line(3));
        EXPECT_TRUE(OnPort().PortIsNobodys());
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
            OnPort().SensorSaidWhoItIs(ACorvo());
            EXPECT_TRUE(OnPort().OwnSensorIdentified().ok);
            OnPort().AttemptOver();
            break;
        case End::NextAttemptNobody:
            ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
            Tick(Line(4));
            ClosePort(window);
            OnPort().AttemptOver();
            break;
        case End::SensorNamed:
            ASSERT_NO_FATAL_FAILURE(OpenPortOne());
            OnPort().SensorBecameOwn(ACorvo());
            break;
        case End::LogsClosedFirst:
            CloseLogsAsTheWindowDoes();
            ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
            break;
        }
        if (window.Link().PortOpen())
            Tick(Line(5));

        EXPECT_EQ(window.Link().PortOpen(), c.portOpen);
        EXPECT_EQ(ReadBytes(RawPath()), c.logged);
        EXPECT_EQ(OnPort().Current(), c.after) << StateName(OnPort().Current());
        EXPECT_EQ(window.Record.UnsavedData, c.unsaved);
        EXPECT_EQ(TickTakesLiveLines(), c.taken);
        EXPECT_EQ(QueuedLines(), c.queued);
        EXPECT_EQ(lost.message, c.lossTold);
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    }
}

} // namespace
