// A sensor whose cable comes loose while it is being connected, in a window
// that may hold another sensor's logs: the window tells the loss once,
// naming the sensor that was on the port, and the attempt ends as soon as it
// sees the port gone. Nothing more is asked of the gone port (no read-out,
// no read-out tried again), and the question about the earlier sensor's data
// is not asked for a sensor that has already gone; a sensor that goes while
// the question is open takes nothing over, whatever the answer.

#include "support/instrument/WindowTickConnectionFixture.h"

#include "datafiles/LogFile.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectAttempt.h"
#include "instrument/connection/InstrumentProbe.h"
#include "support/WhenReady.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

using ConnectionPortLossTest = WindowTickConnectionFixture;

TEST_F(ConnectionPortLossTest, APortLostDuringTheAttemptEndsItWithTheLossToldOnce)
{
    enum class LostWhile {
        Identified, // it has said who it is: the wait for its version (a Lumivane is given the time)
        Stopping,   // the sensor is told to stop, and its shutter waited for
        Asked,      // the question about the earlier sensor's data is open
        ReadOut,    // the calibration is read out of it
    };
    enum class Order {
        TickFirst,    // the window's tick takes the loss before the attempt looks again
        AttemptFirst, // the attempt's own wait sees the port gone, then the tick takes the loss
    };
    struct Case {
        const char* what;
        LostWhile lost;
        Order order;
        bool earlierLogs;    // the window logs a Nerio-2's data
        QStringList asked;   // whose data the window was asked to close
        int readOuts;        // read-outs begun
        bool logsOpen;       // afterwards
        bool search = false; // a search over ports 1 and 2, not a Connect on port 1
        QString refusal{};   // the attempt ends refused, saying so; else it ends as the port was lost
    };
    const QString notConnected =
        QStringLiteral("The Lumivane-6 LV120345 was not connected: this window keeps the data of the Nerio-2 "
                       "N20918.");
    const QString nerio = QStringLiteral("Nerio-2 N20918");
    const Case cases[] = {
        {"once it said who it is", LostWhile::Identified, Order::TickFirst, false, {}, 0, false},
        {"while the sensor is told to stop", LostWhile::Stopping, Order::TickFirst, true, {}, 0, true},
        {"while the question about the earlier data is open",
         LostWhile::Asked,
         Order::TickFirst,
         true,
         {nerio},
         0,
         true,
         false,
         notConnected},
        {"during the read-out", LostWhile::ReadOut, Order::TickFirst, false, {}, 1, false},
        {"once it said who it is, the attempt first",
         LostWhile::Identified,
         Order::AttemptFirst,
         false,
         {},
         0,
         false},
        {"while the sensor is told to stop, the attempt first",
         LostWhile::Stopping,
         Order::AttemptFirst,
         true,
         {},
         0,
         true},
        {"while the question is open, the attempt first",
         LostWhile::Asked,
         Order::AttemptFirst,
         true,
         {nerio},
         0,
         true,
         false,
         notConnected},
        {"during the read-out, the attempt first",
         LostWhile::ReadOut,
         Order::AttemptFirst,
         false,
         {},
         1,
         false},
        // A search does not go on to the next port, which would take the
        // loss of the sensor it found away.
        {"in a search, once it said who it is",
         LostWhile::Identified,
         Order::TickFirst,
         false,
         {},
         0,
         false,
         true},
        {"in a search, once it said who it is, the attempt first",
         LostWhile::Identified,
         Order::AttemptFirst,
         false,
         {},
         0,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWindow(Slot);
        told.clear();
        view.asked.clear();
        view.answer = AnswerNo;
        SimulatedSensor& sensor = Sensor(DeviceLumivane6);
        sensor.SetSerial(QStringLiteral("LV120345"));
        sensor.SetConfig(QStringLiteral("T1")); // a shutter, which the connection waits for
        LoadWindowCalibration("cal/lumivane6.cal");
        if (c.earlierLogs) {
            Record().Files.LoggedInstrument.DeviceType = DeviceNerio2;
            Record().Files.LoggedInstrument.Serial = QStringLiteral("N20918");
            auto raw = std::make_shared<LogFile>(dir.filePath(QStringLiteral("n2E.raw")));
            ASSERT_TRUE(raw->Open(QIODevice::Truncate));
            AttachRawLog(Record().Files, raw);
        }
        QElapsedTimer sinceLoss;
        bool lossTakenFirst = false;
        const auto gone = [&] {
            if (c.order == Order::AttemptFirst)
                tick.stop(); // nothing takes the loss until the attempt is over
            sensor.HangUp();
            if (c.order == Order::TickFirst)
                lossTakenFirst = PortLossTaken();
            else
                EXPECT_TRUE(
                    PollUntil([&] { return !Window(Slot).Link().PortOpen(); }, std::chrono::seconds(10)))
                    << "the port reads closed";
            sinceLoss.start();
        };
        std::unique_ptr<WhenReady> cable;
        if (c.lost == LostWhile::Identified)
            cable = std::make_unique<WhenReady>(
                [&] { return Record().Instrument.DeviceType == DeviceLumivane6; }, gone);
        if (c.lost == LostWhile::Stopping)
            cable = std::make_unique<WhenReady>(
                [&] { return sensor.Commands().contains(QStringLiteral("STOP")); }, gone);
        view.meanwhile = c.lost == LostWhile::Asked ? std::function<void()>(gone) : std::function<void()>();
        RecordingConnectView asking;
        asking.loadCalibration = true;
        asking.readOutRetries = {true};
        asking.ports = {QStringLiteral("Com 1"), QStringLiteral("Com 2")};
        int readOuts = 0;
        asking.readOut = [&](WindowContext&) {
            ++readOuts;
            if (c.lost == LostWhile::ReadOut)
                gone();
            return false;
        };

        const ConnectResult result = DoConnect(Window(Slot), asking, c.search);
        // Waiting for a stop that cannot be sent, or for a shutter, would
        // take this long.
        EXPECT_LT(sinceLoss.elapsed(), StopCommandWaitMs) << "the attempt ended once the port was gone";
        if (c.order == Order::AttemptFirst) {
            EXPECT_TRUE(told.isEmpty()) << "the attempt saw the port gone first";
            tick.start(20);
        }
        EXPECT_TRUE(PortLossTaken());
        EXPECT_EQ(lossTakenFirst, c.order == Order::TickFirst);

        EXPECT_EQ(result.outcome, c.refusal.isEmpty() ? ConnectOutcome::PortLost : ConnectOutcome::Refused);
        EXPECT_EQ(result.messages.join(u'\n').toStdString(), c.refusal.toStdString());
        EXPECT_EQ(told.join(u'\n').toStdString(),
                  ("The window \"2\" lost its connection to the Lumivane-6 LV120345 on Com 1 (" +
                   sensor.DevicePath() +
                   "): the device is gone (a cable or adapter may have come loose).  Connect again once the "
                   "sensor is back.")
                      .toStdString());
        EXPECT_EQ(view.asked, c.asked);
        EXPECT_EQ(readOuts, c.readOuts);
        EXPECT_EQ(asking.readOutRetriesAsked, 0);
        EXPECT_EQ(Record().Files.RawFileNum != 0, c.logsOpen);
        EXPECT_EQ(Window(Slot).OnPort.Current(), PortOwner::State::Nobody);
        EXPECT_FALSE(Window(Slot).Link().PortOpen());
        EXPECT_EQ(Record().State, StateConnectionLost);
        EXPECT_EQ(Record().ConnectState, ConnectIdle);
        EXPECT_EQ(Record().Instrument.DeviceType, c.logsOpen ? DeviceNerio2 : DeviceLumivane6)
            << "unconnected, a window that keeps the earlier sensor's data is that sensor's";
        CloseRawLog(Record().Files);
    }
}

// A device that streams and never says who it is goes away while the
// window probes its port, in a window that logs a Nerio-2's data. That was
// never a connection of the window's: the attempt tells it, once, with what
// it came to (a single Connect: that alone; a search that found nobody: in
// the same message; a search that goes on to find a sensor on the next port:
// before its own messages), whether the window's tick or the attempt's wait
// saw the port gone first. The window's tick says nothing, the window stays
// without a connection ("No Connection", not a lost one), and the probe of
// that port ends there.
TEST_F(ConnectionPortLossTest, APortLostBeforeAnybodySaidWhoTheyAreIsToldForWhatItIs)
{
    enum class Order {
        TickFirst,    // the window's tick takes the loss before the attempt looks again
        AttemptFirst, // the attempt's own wait sees the port gone first
    };
    struct Case {
        const char* what;
        bool search;
        QStringList ports; // listed for the search
        Order order;
        ConnectOutcome outcome;
        const char* before;      // what the attempt says before the loss: "" or its own message
        bool connected;          // afterwards: the Nerio-2 the search found on port 2
        QStringList probesAfter; // the baud rate and the port each probe after the loss showed
    };
    const QStringList one{QStringLiteral("Com 1")};
    const QStringList two{QStringLiteral("Com 1"), QStringLiteral("Com 2")};
    const Case cases[] = {
        {"a single Connect", false, one, Order::TickFirst, ConnectOutcome::PortLost, "", false, {}},
        {"a single Connect, the attempt first",
         false,
         one,
         Order::AttemptFirst,
         ConnectOutcome::PortLost,
         "",
         false,
         {}},
        {"a search of its port alone",
         true,
         one,
         Order::TickFirst,
         ConnectOutcome::NotFound,
         "No instrument was detected.  ",
         false,
         {}},
        {"a search of its port alone, the attempt first",
         true,
         one,
         Order::AttemptFirst,
         ConnectOutcome::NotFound,
         "No instrument was detected.  ",
         false,
         {}},
        // Port 1 is not tried again at the next rates: its device is gone.
        {"a search that finds a sensor on the next port",
         true,
         two,
         Order::TickFirst,
         ConnectOutcome::Connected,
         "",
         true,
         {"19200", "Com 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWindow(Slot);
        told.clear();
        LoadWindowCalibration("cal/nerio2.cal");
        // The window's sensor before: the Nerio-2 N20918, whose logs are open.
        Record().Instrument.DeviceType = DeviceNerio2;
        Record().Instrument.Serial = QStringLiteral("N20918");
        Record().Files.LoggedInstrument = Record().Instrument;
        auto raw = std::make_shared<LogFile>(dir.filePath(QStringLiteral("n2E.raw")));
        ASSERT_TRUE(raw->Open(QIODevice::Truncate));
        AttachRawLog(Record().Files, raw);
        Record().UnsavedData = false;

        ports.reset(); // port tables nest: the fixture's ends first
        SimulatedSensor streaming(DeviceNerio2);
        ASSERT_TRUE(streaming.Start()) << streaming.ErrorText().toStdString();
        streaming.SetOnlyBaudRate(2400); // hears nothing the program says
        streaming.SetDataInterval(std::chrono::milliseconds(20));
        streaming.SetSampling(true);
        SimulatedSensor nerio(DeviceNerio2);
        ASSERT_TRUE(nerio.Start()) << nerio.ErrorText().toStdString();
        nerio.SetSerial(QStringLiteral("N20918"));
        const ScopedPortTable twoPorts({{1, streaming.DevicePath()}, {2, nerio.DevicePath()}});
        ShownConnectView asking;
        asking.ports = c.ports;
        asking.mismatchChoices = {SerialMismatchChoice::UseCurrent};
        // The device goes once the window has read what it streams while the
        // probe waits for it to say who it is.
        linesRead.clear();
        QElapsedTimer sinceLoss;
        qsizetype probesAtLoss = -1;
        const WhenReady cable([&] { return !linesRead.isEmpty() && !asking.probed.isEmpty(); },
                              [&] {
                                  probesAtLoss = asking.probed.size();
                                  if (c.order == Order::AttemptFirst)
                                      tick.stop(); // nothing takes the loss until the attempt has
                                  streaming.HangUp();
                                  SerialLink& link = Window(Slot).Link();
                                  // The tick took it: the port closed, and the loss with it.
                                  EXPECT_TRUE(PollUntil(
                                      [&] {
                                          return !link.PortOpen() &&
                                                 (c.order == Order::AttemptFirst || !link.DeviceLost());
                                      },
                                      std::chrono::seconds(10)));
                                  sinceLoss.start();
                              });

        const ConnectResult result = DoConnect(Window(Slot), asking, c.search);
        if (c.order == Order::AttemptFirst)
            tick.start(20);
        if (!c.search) {
            // Waiting for the answer that cannot come would take ProbeReplyMs
            // from the probe's start, just before the device went.
            EXPECT_LT(sinceLoss.elapsed(), ProbeReplyMs * 2 / 3) << "the probe ended once the port was gone";
        }
        if (c.connected) {
            ASSERT_TRUE(ReadToTheEnd(nerio));
        }
        // More ticks: none of them tells anything.
        WindowTick();
        WindowTick();

        QStringList probes;
        for (const QString& shown : asking.probed)
            probes << shown.section(QStringLiteral(" ("), 0, 0);
        ASSERT_GE(probesAtLoss, 2) << "the device went while port 1 was probed";
        EXPECT_EQ(probes.at(probesAtLoss - 1), "Com 1");
        EXPECT_EQ(probes.mid(probesAtLoss), c.probesAfter);
        EXPECT_EQ(result.outcome, c.outcome);
        const QString gone = "The device on Com 1 (" + streaming.DevicePath() +
                             ") went away while it was asked who it is (a cable or adapter may have come "
                             "loose).";
        EXPECT_EQ(result.messages.join(u'\n').toStdString(),
                  (QString::fromLatin1(c.before) + gone).toStdString());
        EXPECT_EQ(told.join(u'\n').toStdString(), "") << "the window never had that connection";
        EXPECT_EQ(Window(Slot).Link().PortOpen(), c.connected);
        EXPECT_EQ(Window(Slot).OnPort.IsOwnSensor(), c.connected);
        EXPECT_EQ(Record().CommPort, c.connected ? 2 : 0);
        EXPECT_EQ(Record().State, c.connected ? StateStopped : StateNoConnection);
        EXPECT_EQ(Record().ConnectState, ConnectIdle);
        // Nothing of the device reached the log; the logs' own sensor, found
        // on port 2, is logged from its opening on.
        EXPECT_EQ(ReadBytes(raw->FileName()).toStdString(), (c.connected ? nerio.Sent() : "").toStdString());
        ClosePort(Window(Slot));
        CloseRawLog(Record().Files);
    }
}

} // namespace
