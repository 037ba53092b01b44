// What a window shows of its sensor (its state text, the Start/Stop button
// and whether the sampling panels look live) while a connection attempt
// probes a port and after it, however the attempt ends and whatever the
// probed port sends. The window is the Nerio-2 N20918's, connected and
// stopped, with its logs open; the user connects again in it. What a probed
// device sends is not the window's sensor's: during the attempt the window
// shows that it searches (then whom it connects to) with no connection of
// its own, and afterwards its state is its sensor's again, or "No
// Connection" when none became the window's.
//
// The attempt is driven as the connection drives the window (the probe's
// opening of each port, the port owner's events, the completion with its
// question about the earlier data, the port closed), with the window's tick
// and its state display running between, on an in-memory link.

#include "support/instrument/ConnectionFixture.h"

#include "datafiles/LogFile.h"
#include "datafiles/LogFileSet.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/InstrumentStatus.h"
#include "instrument/connection/ConnectionCompletion.h"
#include "instrument/connection/ConnectionMenus.h"
#include "instrument/connection/InstrumentProbe.h"
#include "instrument/connection/LostConnection.h"
#include "instrument/link/LinkTick.h"
#include "instrument/link/SerialPorts.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/SimulatedSensorLines.h"
#include "support/TestEnvironment.h"
#include "support/WhenReady.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The window's status line, its Start/Stop button and its sampling panels.
struct WindowShows {
    QString text;
    const char* button = "";
    const char* panels = "";
    bool operator==(const WindowShows& other) const
    {
        return text == other.text && QByteArray(button) == other.button && QByteArray(panels) == other.panels;
    }
};

[[maybe_unused]] void PrintTo(const WindowShows& shown, std::ostream* os)
{
    *os << '"' << shown.text.toStdString() << "\" / " << shown.button << " / " << shown.panels;
}

// The window on screen as the main window shows it: the connection's status
// text stands until the state display is redrawn; the question about the
// earlier sensor's data is answered as the test says, and notes what the
// window showed while it was open.
class WindowOnScreen : public WindowView {
public:
    explicit WindowOnScreen(WindowContext& window) : m_window(window)
    {
        QObject::connect(&window, &WindowContext::ConnectStatusShown, &m_receiver,
                         [this](const QString& text) { m_shown.text = text; });
    }

    void ShowInstrumentStatus(const InstrumentStatusControls& shown, bool redrawn) override
    {
        if (!redrawn)
            return;
        m_shown.text = shown.statusText;
        m_shown.button = shown.startVisible ? "Start" : "Stop";
        m_shown.panels = shown.samplingPanelsEnabled ? "live" : "grey";
    }
    int CloseEarlierSensorData(const InstrumentIdentity&) override
    {
        const PortWatch port(m_window);
        if (whileAsked)
            whileAsked();
        askedWhileShown = m_shown;
        // The window keeps its data when the new sensor's port went meanwhile.
        if (answer == AnswerCancel || port.WentMeanwhile())
            return AnswerCancel;
        CloseRawLog(m_window.Record.Files);
        m_window.OnPort.LogsClosed();
        m_window.Record.UnsavedData = false;
        return answer;
    }

    const WindowShows& Now() const { return m_shown; }

    int answer = AnswerCancel;
    std::function<void()> whileAsked; // what happens while the question is open
    std::optional<WindowShows> askedWhileShown;

private:
    WindowContext& m_window;
    QObject m_receiver;
    WindowShows m_shown;
};

constexpr int AttemptWindowSlot = 3;
const QString NerioOfTheWindow = QStringLiteral("N20918"); // the window's calibration's
const QString AnotherNerio = QStringLiteral("N20107");

class AttemptStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ResetWindow(AttemptWindowSlot);
        window.SetView(&screen);
    }
    void TearDown() override
    {
        window.SetView(nullptr);
        CloseRawLog(window.Record.Files);
        ResetWindow(AttemptWindowSlot);
    }

    // The Nerio-2 N20918's window: connected on port 1 and stopped, its
    // calibration loaded and its logs open.
    void WindowOfTheNerio()
    {
        ResetWindow(AttemptWindowSlot);
        const QString cal = folder.filePath(QStringLiteral("nerio2.cal"));
        QFile::remove(cal);
        ASSERT_TRUE(QFile::copy(TestDataPath("cal/nerio2.cal"), cal));
        ASSERT_TRUE(LoadCalFileForWindow(cal, window, true).ok);
        InstrumentRecord& record = window.Record;
        record.Instrument.DeviceType = DeviceNerio2;
        record.Instrument.Model = DeviceTypeName(DeviceNerio2);
        record.Instrument.Serial = NerioOfTheWindow;
        QString error;
        ASSERT_EQ(OpenPort(window, 1, 19200, error), 0) << error.toStdString();
        record.CommPort = 1;
        window.OnPort.SensorBecameOwn(record.Instrument);
        auto raw = std::make_shared<LogFile>(folder.filePath(QStringLiteral("n2.raw")));
        ASSERT_TRUE(raw->Open(QIODevice::Truncate));
        AttachRawLog(record.Files, raw);
        record.Files.LoggedInstrument = record.Instrument;
        record.UnsavedData = true;
        Tick("Stopped\r\n");
        ASSERT_EQ(screen.Now(), Before());
    }
    static WindowShows Before() { return {"Stopped", "Start", "grey"}; }

    // One tick of the window as the program runs it: the loss of its port
    // taken, its input read and its state display refreshed.
    void Tick(const QByteArray& arriving = {})
    {
        if (window.Link().PortOpen() && !arriving.isEmpty())
            AsFake(window.Link()).Receive(arriving);
        TakeLostConnection(window);
        RunLinkTick(
            window, [](const OperationResult&) {}, [this] { UpdateInstrumentStatus(window, false); });
        window.Queue.Clear(); // the chart is no part of this
    }

    // The probe opens a port and asks who is there (at the first rate).
    void Probe(int16_t port)
    {
        QString error;
        ASSERT_EQ(OpenPortToProbe(window, port, 19200, error, dialog), 0) << error.toStdString();
        AsFake(window.Link()).OnOutput({});
        Tick(); // the question goes out
    }
    // The sensor on the probed port says who it is, as the probe takes it.
    void SaysWhoItIs(const QString& serial, const QByteArray& before = {})
    {
        Tick(before + SensorLines::WireLines(SensorLines::IdentificationReply(
                          DeviceNerio2, serial, QStringLiteral("1"), QStringLiteral("1.05"))));
        InstrumentRecord& record = window.Record;
        ASSERT_TRUE(record.IDReceived);
        record.Instrument.DeviceType = DeviceTypeFromName(record.Instrument.Model);
        window.OnPort.SensorSaidWhoItIs(record.Instrument);
    }
    // The connection completes as the attempt completes it, the window's
    // tick running meanwhile; the sensor answers STOP as it stops.
    CompletionResult Complete()
    {
        AsFake(window.Link()).OnOutput([this](const QByteArray&) {
            FakeSerialLink& link = AsFake(window.Link());
            if (link.Written().endsWith("STOP\r"))
                link.Receive("Stopped\r\n");
        });
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [this] { Tick(); });
        tick.start(5);
        QStringList messages;
        return CompleteConnection(window, dialog, false, messages);
    }

    ScopedFakeSerialLinks links{{1, 2}};
    FakeUserServices user;
    QTemporaryDir folder;
    WindowContext& window = Window(AttemptWindowSlot);
    WindowOnScreen screen{window};
    RecordingConnectView dialog;
};

TEST_F(AttemptStateTest, OnlyTheWindowsOwnSensorMovesItsState)
{
    enum class End {
        OwnSensor, // the Nerio-2 N20918 answers and connects again
        OtherKept, // another Nerio-2 answers; the user keeps the N20918's data (Cancel)
        OtherTook, // another Nerio-2 answers; the user saves the N20918's data (Yes): it connects
        Nobody,    // nobody says who they are at any rate (a search: the port stays open)
        Stopped,   // Stop
        Lost,      // the device goes before anybody said who they are
    };
    enum class Port {
        Nothing,   // silent until asked who it is
        Streaming, // a device streaming records that never says who it is (in a search: port 1; the
                   // sensor that answers is on port 2)
        Sampling,  // a sensor that announces its start and samples; told to stop, it says who it is
    };
    struct Case {
        const char* what;
        End end;
        Port port;
        std::optional<WindowShows> whileAsked; // while the question about the N20918's data is open
        WindowShows after;                     // once the attempt is over (and what the sensor said
                                               // to the last STOP has arrived)
        WindowShows atTheNextLine;             // once the port sent one more data line (or nothing, closed)
    };
    const WindowShows searching{" Searching", "Start", "grey"};
    const WindowShows connecting{" Connecting to Nerio-2", "Start", "grey"};
    const WindowShows stopped{"Stopped", "Start", "grey"};
    const WindowShows sampling{"Sampling", "Stop", "live"};
    const WindowShows none{"No Connection", "Start", "grey"};
    const Case cases[] = {
        {"own sensor, nothing", End::OwnSensor, Port::Nothing, {}, stopped, sampling},
        {"own sensor, a streaming device first", End::OwnSensor, Port::Streaming, {}, stopped, sampling},
        {"own sensor, sampling", End::OwnSensor, Port::Sampling, {}, stopped, sampling},
        {"another sensor kept out, nothing", End::OtherKept, Port::Nothing, connecting, none, none},
        {"another sensor kept out, a streaming device first", End::OtherKept, Port::Streaming, connecting,
         none, none},
        {"another sensor kept out, sampling", End::OtherKept, Port::Sampling, connecting, none, none},
        {"another sensor takes the window, nothing", End::OtherTook, Port::Nothing, connecting, stopped,
         sampling},
        {"another sensor takes the window, a streaming device first", End::OtherTook, Port::Streaming,
         connecting, stopped, sampling},
        {"another sensor takes the window, sampling", End::OtherTook, Port::Sampling, connecting, stopped,
         sampling},
        {"nobody, nothing", End::Nobody, Port::Nothing, {}, none, none},
        {"nobody, a streaming device", End::Nobody, Port::Streaming, {}, none, none},
        {"nobody, sampling", End::Nobody, Port::Sampling, {}, none, none},
        {"stopped, nothing", End::Stopped, Port::Nothing, {}, none, none},
        {"stopped, a streaming device", End::Stopped, Port::Streaming, {}, none, none},
        {"stopped, sampling", End::Stopped, Port::Sampling, {}, none, none},
        {"lost before anybody said who they are, nothing", End::Lost, Port::Nothing, {}, none, none},
        {"lost before anybody said who they are, a streaming device",
         End::Lost,
         Port::Streaming,
         {},
         none,
         none},
        {"lost before anybody said who they are, sampling", End::Lost, Port::Sampling, {}, none, none},
    };
    int sequence = 0;
    const auto nerioLine = [&] {
        return SensorLines::WireLines({SensorLines::DataLine(DeviceNerio2, ++sequence, 1'700'000'000'000)});
    };
    const auto sent = [&](Port port) {
        switch (port) {
        case Port::Nothing:
            return QByteArray();
        case Port::Streaming:
            return SensorLines::WireLines(
                {SensorLines::DataLine(DeviceLumivane2, ++sequence, 1'700'000'000'000),
                 SensorLines::DataLine(DeviceLumivane2, ++sequence, 1'700'000'000'000)});
        case Port::Sampling:
            return "Starting in 5 seconds\r\n" + nerioLine() + nerioLine();
        }
        return QByteArray();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        links.SetPortPresent(1, true); // after a case whose device went
        ASSERT_NO_FATAL_FAILURE(WindowOfTheNerio());
        screen.askedWhileShown.reset();
        screen.whileAsked = [this] { Tick(); }; // the window's tick runs under the question
        screen.answer = c.end == End::OtherKept ? AnswerCancel : AnswerYes;
        dialog.mismatchChoices = {SerialMismatchChoice::UseCurrent};

        // The attempt begins in the window (This Window), and probes port 1.
        window.OnPort.AttemptBegun();
        InstrumentRecord& record = window.Record;
        record.ConnectState = ConnectBusy;
        record.Instrument = InstrumentIdentity{};
        ASSERT_NO_FATAL_FAILURE(Probe(1));
        Tick(sent(c.port));
        Tick(sent(c.port));
        EXPECT_EQ(screen.Now(), searching) << "while port 1 is probed";

        bool closed = false;
        switch (c.end) {
        case End::OwnSensor:
        case End::OtherKept:
        case End::OtherTook: {
            const QString serial = c.end == End::OwnSensor ? NerioOfTheWindow : AnotherNerio;
            if (c.port == Port::Streaming) {
                ASSERT_NO_FATAL_FAILURE(Probe(2)); // the search goes on to port 2
                EXPECT_EQ(screen.Now(), searching) << "while port 2 is probed";
                EXPECT_EQ(window.Probed.State, StateNoConnection)
                    << "what port 1's device did is not port 2's";
                ASSERT_NO_FATAL_FAILURE(SaysWhoItIs(serial));
            } else {
                // A sampling sensor says who it is once told to stop.
                ASSERT_NO_FATAL_FAILURE(
                    SaysWhoItIs(serial, c.port == Port::Sampling ? QByteArray("Stopped\r\n") : QByteArray()));
            }
            const CompletionResult completed = Complete();
            ASSERT_EQ(completed,
                      c.end == End::OtherKept ? CompletionResult::Refused : CompletionResult::Completed);
            if (completed != CompletionResult::Completed) {
                ClosePort(window);
                closed = true;
            }
            break;
        }
        case End::Nobody:
            break;
        case End::Stopped:
            ClosePort(window);
            closed = true;
            break;
        case End::Lost:
            AsFake(window.Link()).Vanish();
            Tick();
            closed = true;
            break;
        }
        // The attempt is over: the connect dialog refreshes the window's
        // display and menus.
        record.ConnectState = ConnectIdle;
        window.OnPort.AttemptOver();
        UpdateConnectionMenus(window);
        Tick(); // what the sensor said to the last STOP has arrived
        EXPECT_EQ(screen.askedWhileShown, c.whileAsked);
        EXPECT_EQ(screen.Now(), c.after) << "once the attempt is over";
        EXPECT_EQ(window.Link().PortOpen(), !closed);

        // Whatever the port goes on sending: the sensor connected (told to
        // stop, then started), or the device nobody connected.
        const bool connected = window.OnPort.IsOwnSensor();
        Tick(connected ? nerioLine() : sent(c.port));
        Tick();
        EXPECT_EQ(screen.Now(), c.atTheNextLine) << "at the port's next line";
    }
}

// The probe on a device that was streaming: it sees the records (the window
// does not: it shows that it searches), tells the device to stop and asks
// again; what the device does from then on is read afresh. This device had
// sent a burst of records, stops without a word and says who it is: the
// probe has seen it do nothing since.
TEST_F(AttemptStateTest, TheProbeReadsTheDeviceAfreshOnceItAskedAgain)
{
    ASSERT_NO_FATAL_FAILURE(WindowOfTheNerio());
    window.OnPort.AttemptBegun();
    window.Record.ConnectState = ConnectBusy;
    window.Record.Instrument = InstrumentIdentity{};
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { Tick(); });
    tick.start(20);
    int sequence = 0;
    std::optional<WindowShows> askedAgainShown;
    AsFake(window.Link()).OnOutput([&](const QByteArray&) {
        FakeSerialLink& link = AsFake(window.Link());
        // Busy with its burst, the device does not hear the first question.
        if (link.Written().endsWith("\r\rID\r")) {
            QStringList burst;
            while (sequence < 10)
                burst << SensorLines::DataLine(DeviceNerio2, ++sequence, 0);
            link.Receive(SensorLines::WireLines(burst));
        }
        if (link.Written().endsWith("STOP\rID\r")) {
            askedAgainShown = screen.Now();
            link.Receive(SensorLines::WireLines(SensorLines::IdentificationReply(
                DeviceNerio2, NerioOfTheWindow, QStringLiteral("1"), QStringLiteral("1.05"))));
        }
        if (link.Written().endsWith("VER\r"))
            link.Receive(SensorLines::WireLines({SensorLines::VersionReply(QStringLiteral("1.05"))}));
    });
    InstState seenBeforeAskingAgain = StateUnknown;
    const WhenReady sawRecords([&] { return window.Probed.State != StateNoConnection; },
                               [&] { seenBeforeAskingAgain = window.Probed.State; });
    QString error;
    ASSERT_EQ(ProbeInstrument(window, 1, 19200, error, dialog), ProbeResult::Identified);
    tick.stop();
    EXPECT_EQ(sequence, 10);
    EXPECT_EQ(seenBeforeAskingAgain, StateSampling);
    EXPECT_EQ(askedAgainShown, (WindowShows{" Searching", "Start", "grey"}));
    EXPECT_EQ(window.Probed.State, StateNoConnection) << "nothing said since the second question";
    EXPECT_EQ(window.Record.State, StateNoConnection);
    EXPECT_EQ(screen.Now(), (WindowShows{" Searching", "Start", "grey"}));
}

} // namespace
