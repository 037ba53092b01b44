// The depth, voltage and temperature panels of a window whose logs hold a
// Nerio-2's unsaved data, across a connection attempt on its port, however
// the attempt ends and whatever the port sends meanwhile. The terminal shows
// every line; only the window's own sensor's set its panels. After an attempt
// that ends without a sensor the window keeps, they read what they read
// before it; after a hand-over, what a new window shows until the new
// sensor's first line.
//
// The attempt is driven as the connection drives the window (its port owner's
// events, the port opened and closed, the question about the earlier data),
// with the window's tick and its terminal's refresh running between.

#include "datafiles/LogFile.h"
#include "filecommands/LogFiles.h"
#include "instdialogs/TerminalRefresh.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/LostConnection.h"
#include "instrument/link/LinkTick.h"
#include "instrument/link/LiveSamples.h"
#include "instrument/link/SerialPorts.h"
#include "processing/LineTestLines.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/ManualSteadyClock.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"
#include "util/DateUtils.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

InstrumentIdentity Sensor(DeviceType type, const char* serial)
{
    InstrumentIdentity sensor;
    sensor.DeviceType = type;
    sensor.Model = DeviceTypeName(type);
    sensor.Serial = QString::fromLatin1(serial);
    return sensor;
}

// The panels' three texts: depth, voltage, temperature.
struct Panels {
    QString depth;
    QString voltage;
    QString temp;
    bool operator==(const Panels&) const = default;
};

[[maybe_unused]] void PrintTo(const Panels& panels, std::ostream* os)
{
    *os << '"' << panels.depth.toStdString() << "\" / \"" << panels.voltage.toStdString() << "\" / \""
        << panels.temp.toStdString() << '"';
}

class TerminalPanelsAttemptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ResetWindow(window.Slot());
        QObject::connect(&window, &WindowContext::EarlierSensorDataClosed, &receiver,
                         [this] { RewriteSensorPanels(window, display, clock.Now()); });
    }
    void TearDown() override
    {
        CloseRawLog(window.Record.Files);
        ResetWindow(window.Slot());
    }

    // The window of the Nerio-2 N20107: connected, its calibration loaded,
    // its logs holding unsaved data, and its panels showing its last sample
    // (5.5 m, 11.5 V, 18.25 C).
    void WindowOfTheNerio()
    {
        ResetWindow(window.Slot());
        display = {};
        const QString cal = folder.filePath(QStringLiteral("nerio2.cal"));
        QFile::remove(cal);
        ASSERT_TRUE(QFile::copy(TestDataPath("cal/nerio2.cal"), cal));
        ASSERT_TRUE(LoadCalFileForWindow(cal, window, true).ok);
        InstrumentRecord& record = window.Record;
        record.Instrument = Sensor(DeviceNerio2, "N20107");
        QString error;
        ASSERT_EQ(OpenPort(window, 1, 19200, error), 0) << error.toStdString();
        record.CommPort = 1;
        window.OnPort.SensorBecameOwn(record.Instrument);
        auto raw = std::make_shared<LogFile>(folder.filePath(QStringLiteral("n2.raw")));
        ASSERT_TRUE(raw->Open(QIODevice::Truncate));
        AttachRawLog(record.Files, raw);
        record.Files.LoggedInstrument = record.Instrument;
        record.Files.Untitled = true;
        record.UnsavedData = true;
        record.LastCalibrated.Depth = 5.5f;
        record.LastCalibrated.Voltage = 11.5f;
        record.LastCalibrated.Temp = 18.25f;
        record.LastDataTime = DateTimeToDayNumber(QDateTime::currentDateTime());
        record.LastDataClockMs = clock.Now();
        RewriteSensorPanels(window, display, clock.Now());
        ASSERT_EQ(Shown(), Before());
    }
    static Panels Before() { return {"5.5 m", " 11.5 V", "18.25 C"}; }

    // One tick of the window as the program runs it: the input read and the
    // terminal refreshed, then the live lines taken.
    void Tick(const QByteArray& arriving = {})
    {
        clock.Advance(50);
        if (window.Link().PortOpen())
            AsFake(window.Link()).Receive(arriving);
        const auto tell = [this](const OperationResult& result) {
            if (!result.message.isEmpty())
                told << result.message;
        };
        tell(TakeLostConnection(window).loss);
        const bool live = RunLinkTick(window, tell, {});
        UpdateTerminal(window, display, clock.Now());
        if (live)
            tell(TakeLiveSamples(window, window.Queue.size()).logged);
    }
    // The port is opened again for the next baud rate (a search).
    void Reopen()
    {
        QString error;
        ASSERT_EQ(OpenPort(window, 1, 9600, error), 0) << error.toStdString();
    }

    // What the panels show now, and at the next line whoever sends it.
    Panels Shown() const { return {display.DepthPanel, display.VoltagePanel, display.TempPanel}; }
    Panels AtTheNextLine()
    {
        TerminalDisplay next = display;
        RewriteSensorPanels(window, next, clock.Now());
        return {next.DepthPanel, next.VoltagePanel, next.TempPanel};
    }

    ScopedFakeSerialLinks links;
    ManualSteadyClock clock;
    FakeUserServices user;
    QTemporaryDir folder;
    WindowContext& window = Window(4);
    TerminalDisplay display;
    QObject receiver;
    QStringList told;
};

TEST_F(TerminalPanelsAttemptTest, OnlyTheWindowsOwnSensorMovesItsPanels)
{
    enum class End {
        OwnSensor,   // the logs' own Nerio-2 answers and connects
        OtherKept,   // a Lumivane-2 answers; the user keeps the Nerio-2's data (Cancel)
        OtherHanded, // a Lumivane-2 answers; the user lets the Nerio-2's data go
        Nobody,      // nobody answers at any rate; the port stays open
        Stopped,     // Stop
        LostUnnamed, // the device goes before anybody said who they are
    };
    enum class Stream {
        Nothing,
        OtherFamily, // a Lumivane's records and its housekeeping (12.5 V)
        CutLine,     // a Nerio-2 record cut where the port was reopened: it reads as a long Corvo record
    };
    struct Case {
        const char* what;
        End end;
        Stream stream;
        Panels after;
    };
    const Panels newWindow{"0 m", "---", "0 C"};
    const Case cases[] = {
        {"own sensor, nothing", End::OwnSensor, Stream::Nothing, Before()},
        {"own sensor, another family", End::OwnSensor, Stream::OtherFamily, Before()},
        {"own sensor, a cut line", End::OwnSensor, Stream::CutLine, Before()},
        {"another sensor kept out, nothing", End::OtherKept, Stream::Nothing, Before()},
        {"another sensor kept out, another family", End::OtherKept, Stream::OtherFamily, Before()},
        {"another sensor kept out, a cut line", End::OtherKept, Stream::CutLine, Before()},
        {"another sensor handed the window, nothing", End::OtherHanded, Stream::Nothing, newWindow},
        {"another sensor handed the window, another family", End::OtherHanded, Stream::OtherFamily,
         newWindow},
        {"another sensor handed the window, a cut line", End::OtherHanded, Stream::CutLine, newWindow},
        {"nobody, nothing", End::Nobody, Stream::Nothing, Before()},
        {"nobody, another family", End::Nobody, Stream::OtherFamily, Before()},
        {"nobody, a cut line", End::Nobody, Stream::CutLine, Before()},
        {"stopped, nothing", End::Stopped, Stream::Nothing, Before()},
        {"stopped, another family", End::Stopped, Stream::OtherFamily, Before()},
        {"stopped, a cut line", End::Stopped, Stream::CutLine, Before()},
        {"lost before identification, nothing", End::LostUnnamed, Stream::Nothing, Before()},
        {"lost before identification, another family", End::LostUnnamed, Stream::OtherFamily, Before()},
        {"lost before identification, a cut line", End::LostUnnamed, Stream::CutLine, Before()},
    };
    const QByteArray cutLine = "30076,5252,1991,2021,2041,1205,12,0,0,0,0,0\r";
    const QByteArray family = (testlines::StarD + u'\r' + testlines::StarH + u'\r').toLatin1();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        links.SetPortPresent(1, true); // after a case whose device went
        ASSERT_NO_FATAL_FAILURE(WindowOfTheNerio());
        told.clear();
        user.ClearRecords();
        const QByteArray sent = c.stream == Stream::OtherFamily ? family
                                : c.stream == Stream::CutLine   ? cutLine
                                                                : QByteArray();

        // The attempt begins: nobody is known on the port until somebody
        // says who they are.
        window.OnPort.AttemptBegun();
        const InstrumentIdentity earlier = window.Record.Instrument;
        window.Record.Instrument = InstrumentIdentity{};
        ASSERT_NO_FATAL_FAILURE(Reopen());
        Tick(sent);
        Tick(sent);

        switch (c.end) {
        case End::OwnSensor:
            window.Record.Instrument = earlier;
            window.OnPort.SensorSaidWhoItIs(earlier);
            EXPECT_TRUE(window.OnPort.OwnSensorIdentified().ok);
            Tick(); // told to stop, it sends no more
            window.OnPort.SensorBecameOwn(earlier);
            break;
        case End::OtherKept:
        case End::OtherHanded:
            window.Record.Instrument = Sensor(DeviceLumivane2, "L21044");
            window.OnPort.SensorSaidWhoItIs(window.Record.Instrument);
            window.OnPort.OtherSensorIdentified();
            Tick(sent);
            user.QueueAnswers({c.end == End::OtherKept ? AnswerCancel : AnswerNo});
            if (CloseEarlierSensorData(window) == -1) {
                ClosePort(window);
                window.Record.Instrument = earlier;
            } else {
                Tick(); // told to stop, it sends no more
                window.OnPort.SensorBecameOwn(window.Record.Instrument);
            }
            break;
        case End::Nobody:
            break;
        case End::Stopped:
            ClosePort(window);
            break;
        case End::LostUnnamed:
            AsFake(window.Link()).Vanish();
            Tick();
            break;
        }
        window.OnPort.AttemptOver();
        // Whatever the port goes on sending, nobody's or the new sensor's
        // before its first data line.
        Tick(c.end == End::OwnSensor || c.end == End::OtherHanded ? QByteArray() : sent);

        EXPECT_EQ(Shown(), c.after);
        EXPECT_EQ(AtTheNextLine(), c.after);
    }
}

// The same port, once the window's sensor is on it, moves the panels with
// every line it sends: the window's last samples are its lines'.
TEST_F(TerminalPanelsAttemptTest, TheWindowsSensorsLinesMoveThePanels)
{
    ASSERT_NO_FATAL_FAILURE(WindowOfTheNerio());
    Tick((testlines::StarH + u'\r').toLatin1()); // the larger supply monitor: 12.5 V
    EXPECT_EQ(Shown(), (Panels{"5.5 m", " 12.5 V", "18.25 C"}));
}

} // namespace
