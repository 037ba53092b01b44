// Who is on a window's port, driven through its events: nobody, a sensor
// being probed, one that said who it is, the window's sensor. What a port
// sends before its sensor is known reaches neither the window's logs nor its
// last samples; afterwards it goes on to the logs as if it had never waited
// (the sensor the logs belong to) or is dropped (another sensor). Each
// opening of a port within an attempt starts afresh, and a port an attempt
// left open with nobody identified on it is nobody's until it closes, the
// user names its sensor or the next attempt begins.

#include "SerialInputTestSupport.h"

#include "calibration/CalibrationDataClass.h"
#include "datafiles/LogFile.h"
#include "instrument/connection/LostConnection.h"
#include "instrument/link/InputScan.h"
#include "instrument/link/LineDispatch.h"
#include "instrument/link/LinkTick.h"
#include "instrument/link/LiveSamples.h"
#include "instrument/link/SerialPorts.h"
#include "support/SimulatedSensorLines.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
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

// What becomes of a queued data line: it waits for the owner's word, or
// goes on to the chart and the calibrated log (its whole text is in the open
// raw log), or to the chart alone.
enum class Fate { Held, Logs, Chart };

struct QueuedLine {
    int number; // of the line, as Line(number) sent it
    Fate fate;
    bool operator==(const QueuedLine&) const = default;
};

[[maybe_unused]] void PrintTo(const QueuedLine& queued, std::ostream* os)
{
    const char* fates[] = {"held", "logs", "chart"};
    *os << queued.number << ' ' << fates[int(queued.fate)];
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
        ASSERT_TRUE(EnsureCalibration(window.Record).SetSourceFile(TestDataPath("cal/acorvo.cal")).ok);
        window.Record.CalLoaded = true; // live lines would be taken at once
    }
    void TearDown() override
    {
        CloseLogs();
        EnsureCalibration(window.Record).Clear();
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
        auto log = std::make_shared<LogFile>(DatPath());
        ASSERT_TRUE(log->Open(QIODevice::Truncate));
        AttachDatLog(window.Record.Files, log);
    }
    QString DatPath() const { return folder.filePath(QStringLiteral("window.dat")); }
    // The rows of the calibrated log.
    qsizetype DatRows() const { return ReadBytes(DatPath()).count("\r\n"); }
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
    // A case's window afresh, connected to its a-Corvo, which sent its first
    // line; the tick took it, and with logs its raw and calibrated logs hold
    // it, saved.
    void WindowThatTookLineOne(bool logs)
    {
        ASSERT_NO_FATAL_FAILURE(FreshWindow());
        QFile::remove(RawPath());
        QFile::remove(DatPath());
        if (logs) {
            ASSERT_NO_FATAL_FAILURE(OpenRawLog());
            ASSERT_NO_FATAL_FAILURE(OpenDatLog());
        }
        OnPort().SensorBecameOwn(ACorvo());
        Tick(Line(1));
        ASSERT_TRUE(TickTakesLiveLines());
        TakeLiveSamples(window, window.Queue.size());
        ASSERT_EQ(window.Queue.size(), 0);
        ASSERT_EQ(DatRows(), logs ? 1 : 0);
        TerminalLines();
        window.Record.UnsavedData = false; // saved
    }
    // The lines queued now and what becomes of each, the queue left as it is.
    QList<QueuedLine> QueuedNow() const
    {
        DataLineQueue queue = window.Queue;
        QList<QueuedLine> lines;
        while (queue.size() > 0) {
            const QueuedDataLine line = queue.GetNext();
            int number = 1;
            while (number < 10 && Queued(number) != line.Text)
                ++number;
            Fate fate = Fate::Chart;
            if (line.Held)
                fate = Fate::Held;
            else if (line.Logs != 0 && line.Logs == window.Record.Files.Opening)
                fate = Fate::Logs;
            lines.push_back({number, fate});
        }
        return lines;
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

// Every event from every state, in a window with open logs (a raw and a
// calibrated log) and in one without: the state it leaves, and what then
// becomes of the line that arrived before the event and of the one after it
// (the raw log byte for byte; each data line queued, and whether it waits for
// the owner's word, goes on to the calibrated log too or to the chart alone;
// whether the tick takes them, and the calibrated log's rows once it did; the
// unsaved-data flag; whether the terminal was told the later line is the
// window's sensor's).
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
        Reset,      // the owner starts afresh, as for a new window
    };
    struct Case {
        bool logs; // the window starts with its logs open
        State from;
        Event event;
        State after;
        QByteArray logged;        // the raw log after line 2 (before) and line 3 (after, on an open port)
        QList<QueuedLine> queued; // data lines then queued, oldest first
        bool taken;               // the tick takes them
        bool unsaved;             // text went on as it arrived (the logs were saved)
        bool windows;             // line 3 reached the terminal as the window's sensor's
    };
    const QByteArray one = Lines({1});
    const QByteArray oneTwo = Lines({1, 2});
    const QByteArray oneThree = Lines({1, 3});
    const QByteArray all = Lines({1, 2, 3});
    const QByteArray none = "<missing>"; // no raw log
    constexpr Fate H = Fate::Held;
    constexpr Fate L = Fate::Logs;
    constexpr Fate C = Fate::Chart;
    using S = State;
    using E = Event;
    constexpr bool y = true; // yes and no, in the columns of flags
    constexpr bool n = false;
    const Case cases[] = {
        // An attempt left the port open and nobody said who they are: what
        // the port sends is nobody's.
        {y, S::Nobody, E::AttemptBegun, S::BeingProbed, one, {{3, H}}, n, n, n},
        {y, S::Nobody, E::PortOpened, S::Nobody, one, {}, n, n, n},
        {y, S::Nobody, E::SensorSaidWhoItIs, S::Nobody, one, {}, n, n, n},
        {y, S::Nobody, E::OwnSensorIdentified, S::Nobody, one, {}, n, n, n},
        {y, S::Nobody, E::OtherSensorIdentified, S::Nobody, one, {}, n, n, n},
        {y, S::Nobody, E::SensorBecameOwn, S::OwnSensor, oneThree, {{3, L}}, y, y, y},
        {y, S::Nobody, E::PortClosed, S::Nobody, one, {}, n, n, n},
        {y, S::Nobody, E::AttemptOver, S::Nobody, one, {}, n, n, n},
        {y, S::Nobody, E::LogsClosed, S::Nobody, one, {}, n, n, n},
        {y, S::Nobody, E::Reset, S::Nobody, one, {}, n, n, n},
        // An attempt probes the port; nobody there has said who they are.
        {y, S::BeingProbed, E::AttemptBegun, S::BeingProbed, one, {{3, H}}, n, n, n},
        {y, S::BeingProbed, E::PortOpened, S::BeingProbed, one, {{3, H}}, n, n, n},
        {y, S::BeingProbed, E::SensorSaidWhoItIs, S::Identified, one, {{2, H}, {3, H}}, n, n, n},
        {y, S::BeingProbed, E::OwnSensorIdentified, S::BeingProbed, one, {{2, H}, {3, H}}, n, n, n},
        {y, S::BeingProbed, E::OtherSensorIdentified, S::BeingProbed, one, {{2, H}, {3, H}}, n, n, n},
        // Never judged the logs' own, nothing of what waited reaches them;
        // its line reaches the chart.
        {y, S::BeingProbed, E::SensorBecameOwn, S::OwnSensor, oneThree, {{2, C}, {3, L}}, y, y, y},
        {y, S::BeingProbed, E::PortClosed, S::Nobody, one, {}, n, n, n},
        {y, S::BeingProbed, E::AttemptOver, S::Nobody, one, {}, n, n, n},
        {y, S::BeingProbed, E::LogsClosed, S::BeingProbed, one, {{3, H}}, n, y, n},
        {y, S::BeingProbed, E::Reset, S::Nobody, one, {}, n, n, n},
        // A sensor said who it is; the logs have yet to judge it.
        {y, S::Identified, E::AttemptBegun, S::BeingProbed, one, {{3, H}}, n, n, n},
        {y, S::Identified, E::PortOpened, S::BeingProbed, one, {{3, H}}, n, n, n},
        {y, S::Identified, E::SensorSaidWhoItIs, S::Identified, one, {{2, H}, {3, H}}, n, n, n},
        {y, S::Identified, E::OwnSensorIdentified, S::LogsSensor, all, {{2, L}, {3, L}}, y, y, y},
        {y, S::Identified, E::OtherSensorIdentified, S::OtherSensor, one, {{3, H}}, n, n, n},
        {y, S::Identified, E::SensorBecameOwn, S::OwnSensor, oneThree, {{2, C}, {3, L}}, y, y, y},
        {y, S::Identified, E::PortClosed, S::Nobody, one, {}, n, n, n},
        // Known still (a loss names it), with nothing of it kept.
        {y, S::Identified, E::AttemptOver, S::Identified, one, {{3, H}}, n, n, n},
        {y, S::Identified, E::LogsClosed, S::Identified, one, {{3, H}}, n, y, n},
        {y, S::Identified, E::Reset, S::Nobody, one, {}, n, n, n},
        // The sensor the logs belong to said who it is. Its line already in
        // both logs' way goes on to the calibrated log, whatever follows.
        {y, S::LogsSensor, E::AttemptBegun, S::BeingProbed, oneTwo, {{2, L}, {3, H}}, n, y, n},
        {y, S::LogsSensor, E::PortOpened, S::BeingProbed, oneTwo, {{2, L}, {3, H}}, n, y, n},
        {y, S::LogsSensor, E::SensorSaidWhoItIs, S::LogsSensor, all, {{2, L}, {3, L}}, y, y, y},
        {y, S::LogsSensor, E::OwnSensorIdentified, S::LogsSensor, all, {{2, L}, {3, L}}, y, y, y},
        {y, S::LogsSensor, E::OtherSensorIdentified, S::LogsSensor, all, {{2, L}, {3, L}}, y, y, y},
        {y, S::LogsSensor, E::SensorBecameOwn, S::OwnSensor, all, {{2, L}, {3, L}}, y, y, y},
        {y, S::LogsSensor, E::PortClosed, S::Nobody, oneTwo, {{2, L}}, y, y, n},
        {y, S::LogsSensor, E::AttemptOver, S::LogsSensor, all, {{2, L}, {3, L}}, y, y, y},
        // The logs that took line 2 are closed: it reaches the chart alone.
        {y, S::LogsSensor, E::LogsClosed, S::Identified, oneTwo, {{2, C}, {3, H}}, n, y, n},
        {y, S::LogsSensor, E::Reset, S::Nobody, oneTwo, {{2, L}}, y, y, n},
        // Another sensor than the logs' said who it is.
        {y, S::OtherSensor, E::AttemptBegun, S::BeingProbed, one, {{3, H}}, n, n, n},
        {y, S::OtherSensor, E::PortOpened, S::BeingProbed, one, {{3, H}}, n, n, n},
        {y, S::OtherSensor, E::SensorSaidWhoItIs, S::OtherSensor, one, {{2, H}, {3, H}}, n, n, n},
        {y, S::OtherSensor, E::OwnSensorIdentified, S::OtherSensor, one, {{2, H}, {3, H}}, n, n, n},
        {y, S::OtherSensor, E::OtherSensorIdentified, S::OtherSensor, one, {{2, H}, {3, H}}, n, n, n},
        {y, S::OtherSensor, E::SensorBecameOwn, S::OwnSensor, oneThree, {{2, C}, {3, L}}, y, y, y},
        {y, S::OtherSensor, E::PortClosed, S::Nobody, one, {}, n, n, n},
        {y, S::OtherSensor, E::AttemptOver, S::OtherSensor, one, {{2, H}, {3, H}}, n, n, n},
        // The window handed over to it: from now on its lines wait for it to
        // become the window's.
        {y, S::OtherSensor, E::LogsClosed, S::Identified, one, {{3, H}}, n, y, n},
        {y, S::OtherSensor, E::Reset, S::Nobody, one, {}, n, n, n},
        // The window's sensor. Its line the tick had yet to take when an
        // attempt began goes on to both logs.
        {y, S::OwnSensor, E::AttemptBegun, S::BeingProbed, oneTwo, {{2, L}, {3, H}}, n, y, n},
        // Opened outside an attempt: the line already in the raw log stays
        // queued for the tick, and whoever is there has yet to be named.
        {y, S::OwnSensor, E::PortOpened, S::Nobody, oneTwo, {{2, L}}, y, y, n},
        {y, S::OwnSensor, E::SensorSaidWhoItIs, S::OwnSensor, all, {{2, L}, {3, L}}, y, y, y},
        {y, S::OwnSensor, E::OwnSensorIdentified, S::OwnSensor, all, {{2, L}, {3, L}}, y, y, y},
        {y, S::OwnSensor, E::OtherSensorIdentified, S::OwnSensor, all, {{2, L}, {3, L}}, y, y, y},
        {y, S::OwnSensor, E::SensorBecameOwn, S::OwnSensor, all, {{2, L}, {3, L}}, y, y, y},
        {y, S::OwnSensor, E::PortClosed, S::Nobody, oneTwo, {{2, L}}, y, y, n},
        {y, S::OwnSensor, E::AttemptOver, S::OwnSensor, all, {{2, L}, {3, L}}, y, y, y},
        {y, S::OwnSensor, E::LogsClosed, S::OwnSensor, oneTwo, {{2, C}, {3, C}}, y, y, y},
        {y, S::OwnSensor, E::Reset, S::Nobody, oneTwo, {{2, L}}, y, y, n},

        // Without logs (nobody can be judged by them): what the port sends
        // goes on as it arrives, to no log, and the lines of a sensor being
        // probed wait for it to become the window's.
        {n, S::Nobody, E::AttemptBegun, S::BeingProbed, none, {{3, H}}, n, y, n},
        {n, S::Nobody, E::PortOpened, S::Nobody, none, {}, n, n, n},
        {n, S::Nobody, E::SensorSaidWhoItIs, S::Nobody, none, {}, n, n, n},
        {n, S::Nobody, E::OwnSensorIdentified, S::Nobody, none, {}, n, n, n},
        {n, S::Nobody, E::OtherSensorIdentified, S::Nobody, none, {}, n, n, n},
        {n, S::Nobody, E::SensorBecameOwn, S::OwnSensor, none, {{3, C}}, y, y, y},
        {n, S::Nobody, E::PortClosed, S::Nobody, none, {}, n, n, n},
        {n, S::Nobody, E::AttemptOver, S::Nobody, none, {}, n, n, n},
        {n, S::Nobody, E::LogsClosed, S::Nobody, none, {}, n, n, n},
        {n, S::Nobody, E::Reset, S::Nobody, none, {}, n, n, n},
        {n, S::BeingProbed, E::AttemptBegun, S::BeingProbed, none, {{3, H}}, n, y, n},
        {n, S::BeingProbed, E::PortOpened, S::BeingProbed, none, {{3, H}}, n, y, n},
        {n, S::BeingProbed, E::SensorSaidWhoItIs, S::Identified, none, {{2, H}, {3, H}}, n, y, n},
        {n, S::BeingProbed, E::OwnSensorIdentified, S::BeingProbed, none, {{2, H}, {3, H}}, n, y, n},
        {n, S::BeingProbed, E::OtherSensorIdentified, S::BeingProbed, none, {{2, H}, {3, H}}, n, y, n},
        {n, S::BeingProbed, E::SensorBecameOwn, S::OwnSensor, none, {{2, C}, {3, C}}, y, y, y},
        {n, S::BeingProbed, E::PortClosed, S::Nobody, none, {}, n, y, n},
        {n, S::BeingProbed, E::AttemptOver, S::Nobody, none, {}, n, y, n},
        {n, S::BeingProbed, E::LogsClosed, S::BeingProbed, none, {{3, H}}, n, y, n},
        {n, S::BeingProbed, E::Reset, S::Nobody, none, {}, n, y, n},
        {n, S::Identified, E::AttemptBegun, S::BeingProbed, none, {{3, H}}, n, y, n},
        {n, S::Identified, E::PortOpened, S::BeingProbed, none, {{3, H}}, n, y, n},
        {n, S::Identified, E::SensorSaidWhoItIs, S::Identified, none, {{2, H}, {3, H}}, n, y, n},
        // Without logs there is nothing to judge: it waits to become the
        // window's.
        {n, S::Identified, E::OwnSensorIdentified, S::Identified, none, {{2, H}, {3, H}}, n, y, n},
        {n, S::Identified, E::OtherSensorIdentified, S::Identified, none, {{2, H}, {3, H}}, n, y, n},
        {n, S::Identified, E::SensorBecameOwn, S::OwnSensor, none, {{2, C}, {3, C}}, y, y, y},
        {n, S::Identified, E::PortClosed, S::Nobody, none, {}, n, y, n},
        {n, S::Identified, E::AttemptOver, S::Identified, none, {{3, H}}, n, y, n},
        {n, S::Identified, E::LogsClosed, S::Identified, none, {{3, H}}, n, y, n},
        {n, S::Identified, E::Reset, S::Nobody, none, {}, n, y, n},
        {n, S::OwnSensor, E::AttemptBegun, S::BeingProbed, none, {{2, C}, {3, H}}, n, y, n},
        {n, S::OwnSensor, E::PortOpened, S::Nobody, none, {{2, C}}, y, y, n},
        {n, S::OwnSensor, E::SensorSaidWhoItIs, S::OwnSensor, none, {{2, C}, {3, C}}, y, y, y},
        {n, S::OwnSensor, E::OwnSensorIdentified, S::OwnSensor, none, {{2, C}, {3, C}}, y, y, y},
        {n, S::OwnSensor, E::OtherSensorIdentified, S::OwnSensor, none, {{2, C}, {3, C}}, y, y, y},
        {n, S::OwnSensor, E::SensorBecameOwn, S::OwnSensor, none, {{2, C}, {3, C}}, y, y, y},
        {n, S::OwnSensor, E::PortClosed, S::Nobody, none, {{2, C}}, y, y, n},
        {n, S::OwnSensor, E::AttemptOver, S::OwnSensor, none, {{2, C}, {3, C}}, y, y, y},
        {n, S::OwnSensor, E::LogsClosed, S::OwnSensor, none, {{2, C}, {3, C}}, y, y, y},
        {n, S::OwnSensor, E::Reset, S::Nobody, none, {{2, C}}, y, y, n},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.logs ? "logs, " : "no logs, ") + StateName(c.from) + ", event " +
                     std::to_string(int(c.event)));
        ASSERT_NO_FATAL_FAILURE(WindowThatTookLineOne(c.logs));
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
            if (c.from == State::LogsSensor) {
                EXPECT_TRUE(OnPort().OwnSensorIdentified().ok);
            }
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
        case Event::Reset:
            OnPort().Reset();
            break;
        }
        TerminalMarks(); // line 2's
        const bool portOpen = window.Link().PortOpen();
        if (portOpen)
            Tick(Line(3));

        EXPECT_EQ(OnPort().Current(), c.after) << StateName(OnPort().Current());
        EXPECT_EQ(ReadBytes(RawPath()).toStdString(), c.logged.toStdString());
        EXPECT_EQ(window.Record.UnsavedData, c.unsaved);
        EXPECT_EQ(QueuedNow(), c.queued);
        EXPECT_EQ(TerminalMarks(), portOpen ? QList<bool>{c.windows} : QList<bool>{});
        EXPECT_EQ(window.InputCounters.DroppedDataLines, 0);
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        const bool taken = TickTakesLiveLines();
        EXPECT_EQ(taken, c.taken);
        if (!c.logs)
            continue;
        // The calibrated log: line 1's row, and a row for each line that
        // goes on to it once the tick took them.
        if (taken)
            TakeLiveSamples(window, window.Queue.size());
        const qsizetype rows = taken ? std::count_if(c.queued.begin(), c.queued.end(),
                                                     [](const QueuedLine& q) { return q.fate == L; })
                                     : 0;
        EXPECT_EQ(DatRows(), 1 + rows);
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

// The calibrated log takes a line only when the raw log took the whole of
// its text while both were open: not a line that began before the text kept
// back for the logs (the newest ReceivedTextCap characters), nor one that
// began before the logs opened. Both reach the chart; the line after them
// reaches both logs.
TEST_F(PortOwnerTest, ALineReachesTheCalibratedLogOnlyWhenTheRawLogTookAllOfIt)
{
    QByteArray others; // lines that are no data lines, more than the text kept back
    while (others.size() <= ReceivedTextCap)
        others += "Cal Time: 06/15/05\r";
    const QByteArray sent = Line(2) + others + Line(3);
    const qsizetype cut = 10; // where the logs open in line 2
    struct Case {
        const char* what;
        bool keptBack; // the sensor is probed, and known as the logs' own afterwards
        QByteArray logged;
        QList<QueuedLine> queued;
        qsizetype datRows; // once the tick took them
    };
    const Case cases[] = {
        {"its start older than the text kept back",
         true,
         Line(1) + sent.right(ReceivedTextCap),
         {{2, Fate::Chart}, {3, Fate::Logs}},
         2},
        {"its start before the logs opened", false, sent.mid(cut), {{2, Fate::Chart}, {3, Fate::Logs}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(WindowThatTookLineOne(c.keptBack));
        if (c.keptBack) {
            ASSERT_NO_FATAL_FAILURE(AttemptOpensThePort());
            TickInPieces(sent, 4096);
            OnPort().SensorSaidWhoItIs(ACorvo());
            EXPECT_TRUE(OnPort().OwnSensorIdentified().ok);
        } else {
            Tick(sent.left(cut));
            ASSERT_NO_FATAL_FAILURE(OpenRawLog());
            ASSERT_NO_FATAL_FAILURE(OpenDatLog());
            TickInPieces(sent.mid(cut), 4096);
        }
        EXPECT_EQ(ReadBytes(RawPath()), c.logged);
        EXPECT_EQ(QueuedNow(), c.queued);
        ASSERT_TRUE(TickTakesLiveLines());
        TakeLiveSamples(window, window.Queue.size());
        EXPECT_EQ(DatRows(), c.datRows);
        OnPort().AttemptOver();
    }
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
