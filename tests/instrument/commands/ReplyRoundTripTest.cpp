// Whole conversations with simulated sensors on pseudo-terminals: the
// command goes out through the window's outgoing text or straight to the
// port, the sensor answers, and the reply ends up in the window's record.

#include "calibration/BinaryCalImage.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/ProcedureCommands.h"
#include "instrument/commands/ReplyDispatcher.h"
#include "instrument/commands/SamplingCommandTexts.h"
#include "instrument/commands/WireTexts.h"
#include "processing/LineDecoder.h"
#include "support/DeviceTypePrinting.h"
#include "support/SimulatedSensorLines.h"
#include "support/instrument/SensorWindows.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"
#include "util/StringQueue.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Lets the real senders, ticks and reply parsers talk to simulated sensors and compares the
// window's record with what the sensor itself holds. SensorWindows connects one simulator per
// listed model, numbered from window 0. A test sends through SendInstrumentCommand, or queues raw
// text and sets PendingCommand by hand, and then ticks the window until a condition holds. Replies
// are read during ticks, so nothing arrives in the record without them. WithConversation gives
// access to the sensor's side for the comparison.
class ReplyRoundTripTest : public ::testing::Test {
protected:
    static InstrumentRecord& record(int window) { return InstInfo(window); }

    // Sends a command and ticks the window until the command is no longer pending.
    static bool Complete(int window, const QString& name, const QString& arguments = QString())
    {
        // A command that is refused fails at once instead of ticking until the time runs out.
        if (!SendInstrumentCommand(name, Window(window), arguments))
            return false;
        // This suits commands whose reply clears PendingCommand. VER stays pending after its
        // answer, so the tests wait for the firmware field there.
        return TickUntil({window}, [window] { return record(window).PendingCommand.isEmpty(); });
    }
};

TEST_F(ReplyRoundTripTest, EveryModelIdentifiesItself)
{
    // Walks the numeric codes from the Lumivane 6 to the Nerio 8, so each code in between has to
    // belong to a model the simulator knows.
    for (int32_t code = DeviceTypeCode(DeviceLumivane6); code <= DeviceTypeCode(DeviceNerio8); ++code) {
        const DeviceType type = DeviceTypeFromCode(code);
        SensorWindows windows{type};
        ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
        InstrumentRecord& r = record(0);
        // An empty identity makes sure that the model, serial number and firmware checked below
        // come from the replies.
        r.Instrument = InstrumentIdentity{};
        // The text is queued directly, so the test has to name the pending command itself; the
        // dispatcher picks the parser by it.
        r.PendingCommand = "ID";
        QueueToInstrument(Window(0), ProbeText(false));
        EXPECT_TRUE(TickUntil({0}, [&] { return r.IDReceived; })) << type;
        EXPECT_EQ(DeviceTypeFromName(r.Instrument.Model), type) << r.Instrument.Model.toStdString();
        EXPECT_EQ(r.Instrument.Serial, SensorLines::DefaultSerial(type));

        r.PendingCommand = "VER";
        QueueToInstrument(Window(0), "VER\r");
        // Waiting for a non-empty firmware works because the identity was emptied above.
        EXPECT_TRUE(TickUntil({0}, [&] { return !r.Instrument.Firmware.isEmpty(); }));
        // Compared as numbers, because "2.1" and "2.10" are the same version in different text.
        EXPECT_DOUBLE_EQ(r.Instrument.Firmware.toDouble(), SensorLines::DefaultFirmware(type).toDouble());
    }
}

TEST_F(ReplyRoundTripTest, ALumivane6TellsItsWholeCalibration)
{
    SensorWindows windows{DeviceLumivane6};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    // The reference is kept and read after all replies, so the parsers must fill this same object
    // and not replace it.
    CalibrationDataClass& cal = EnsureCalibration(record(0));
    cal.DeviceType = DeviceLumivane6;
    ASSERT_TRUE(Complete(0, "gcf"));
    EXPECT_TRUE(record(0).GCFReceived);
    // The commands count channels from 1 to 8, while the calibration class indexes them from 0 to
    // 7; gains are indexed from 1 to 5.
    for (int channel = 1; channel <= 8; ++channel) {
        ASSERT_TRUE(Complete(0, "ccl", QString::number(channel))) << channel;
        ASSERT_TRUE(Complete(0, "CCF", QString::number(channel))) << channel;
    }
    EXPECT_TRUE(record(0).CCLReceived && record(0).CCFReceived);

    windows.Sim(0).WithConversation([&](SensorConversation& sensor) {
        // The sensor's own calibration is the yardstick, so no expected numbers are repeated here.
        const CalibrationDataClass& told = sensor.Calibration().Calibration();
        EXPECT_EQ(cal.SerialNum, sensor.Serial());
        EXPECT_EQ(cal.Label, told.Label);
        EXPECT_DOUBLE_EQ(cal.CalTime, told.CalTime);
        EXPECT_FLOAT_EQ(cal.DepthOff, told.DepthOff);
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(cal.name(c), told.name(c)) << c;
            EXPECT_EQ(cal.lambda(c), told.lambda(c)) << c;
            EXPECT_DOUBLE_EQ(cal.Mu(c), told.Mu(c)) << c;
            EXPECT_DOUBLE_EQ(cal.MuRho(c), told.MuRho(c)) << c;
            EXPECT_DOUBLE_EQ(cal.beta2bb(c), told.beta2bb(c)) << c;
            EXPECT_DOUBLE_EQ(cal.SigmaExp(c), told.SigmaExp(c)) << c;
            EXPECT_EQ(cal.ChEx(c), told.ChEx(c)) << c;
            EXPECT_EQ(cal.ChRep(c), told.ChRep(c)) << c;
            for (int g = 1; g <= 5; ++g) {
                EXPECT_DOUBLE_EQ(cal.gain(c, g), told.gain(c, g)) << c << " " << g;
                EXPECT_EQ(cal.DarkOffset(c, g), told.DarkOffset(c, g)) << c << " " << g;
                EXPECT_EQ(cal.FlOffset(c, g), told.FlOffset(c, g)) << c << " " << g;
            }
        }
    });
}

TEST_F(ReplyRoundTripTest, AFullNerio8DumpIsReadCompletely)
{
    SensorWindows windows{DeviceNerio8};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    InstrumentRecord& r = record(0);
    EnsureCalibration(r).DeviceType = DeviceNerio8;
    // The wait below ends on this flag, so a value left at true would end it before a line was
    // read.
    r.CalLoaded = false;
    QueueToInstrument(Window(0), "sendcal\r");
    // No tick runs between queueing the text and setting the name, so the dispatcher cannot meet
    // the reply without knowing its command.
    r.PendingCommand = "PLUREXCAL";
    ASSERT_TRUE(TickUntil({0}, [&] { return r.CalLoaded; }));
    EXPECT_EQ(r.PendingCommand, "");
    // The dump is longer than the reply store, so ReplyCount goes on counting past the lines that
    // are kept. It must not be used unchecked as an index into ReplyLines.
    EXPECT_GT(r.ReplyCount, MaxStoredReplyLines);
    windows.Sim(0).WithConversation([&](SensorConversation& sensor) {
        const QStringList dump = sensor.Calibration().TextDump();
        // Empty lines are not counted: a dump of 100 lines with 10 empty ones would give 90.
        EXPECT_EQ(r.ReplyCount, dump.size() - dump.count(QString())); // every line but the empty ones
        EXPECT_EQ(r.Calibration->Compare(sensor.Calibration().Calibration(), -1), 0);
    });
}

TEST_F(ReplyRoundTripTest, ACorvoSendsItsImage)
{
    SensorWindows windows{DeviceACorvo};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    InstrumentRecord& r = record(0);
    r.PendingCommand = "DUMPCFG";
    QueueToInstrument(Window(0), "dumpcfg\r");
    // An empty PendingCommand is not enough, because a dump that was given up clears it too;
    // CalDumpDone tells that the image arrived.
    ASSERT_TRUE(TickUntil({0}, [&] { return r.CalDumpDone && r.PendingCommand.isEmpty(); }));
    // Phase 0 means that no dump is under way in this window any more.
    EXPECT_EQ(Window(0).ReadOut.DumpPhase, 0);
    EXPECT_EQ(r.Calibration->SerialNum, "AV190342");
    EXPECT_EQ(windows.Sim(0).CompletedDumps(), 1);
}

TEST_F(ReplyRoundTripTest, SamplingSettingsWrittenAreReadBack)
{
    SensorWindows windows{DeviceLumivane6, DeviceCCorvo, DeviceNerio4};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    windows.Sim(0).SetConfig("T");
    // Both sides need the "T": the simulator to report its shutter, the record so that the reply
    // is read on to the shutter lines.
    record(0).Instrument.Config = "T";
    record(0).Instrument.Firmware = "2.10";

    LumivaneLogSettings lumivane;
    lumivane.period = 0.5f;
    lumivane.startDelay = "30";
    lumivane.burstMode = true;
    lumivane.totalDuration = "12";
    // The sampling line and the shutter line go out as one text. The firmware passed here matches
    // the one in the record.
    QueueToInstrument(Window(0), LumivaneLogLine(lumivane) + ShutterLine({true, true, "7", false}, "2.10"));
    for (const QString& line : CorvoSamplingLines({true, 20, 30, "2", "5", false}, 0))
        QueueToInstrument(Window(1), line);
    QueueToInstrument(Window(2), NerioLogLine({"4", "0", true, false, "0", "0", "0"}));
    // The settings were queued first, so each sensor has received them before it is asked to
    // report them.
    for (int window = 0; window < 3; ++window)
        ASSERT_TRUE(Complete(window, "GETSAMPLEPARAMS")) << window;

    // Text and number forms must agree after the trip: "30" comes back as a start delay of 30,
    // "12" as a total of 12 and "7" as the close time.
    EXPECT_FLOAT_EQ(record(0).Sampling.Period, 0.5f);
    EXPECT_EQ(record(0).Sampling.StartDelay, 30);
    EXPECT_TRUE(record(0).Sampling.ModeOn);
    EXPECT_FLOAT_EQ(record(0).Sampling.Total, 12);
    EXPECT_FLOAT_EQ(record(0).Sampling.CloseTime, 7);
    EXPECT_FALSE(record(0).Sampling.DirectionCW);
    EXPECT_TRUE(record(0).SampleParamsReceived);

    // Of the Corvo settings, 20 and 30 return as burst length and cycle, "2" as the period and "5"
    // as the start delay.
    EXPECT_FLOAT_EQ(record(1).Sampling.Period, 2);
    EXPECT_EQ(record(1).Sampling.StartDelay, 5);
    EXPECT_EQ(record(1).Sampling.BurstLength, 20);
    EXPECT_FLOAT_EQ(record(1).Sampling.BurstCycle, 30);
    EXPECT_EQ(record(1).Sampling.HexFormat, 0);

    EXPECT_FLOAT_EQ(record(2).Sampling.Period, 4);
    EXPECT_TRUE(record(2).Sampling.Power);
}

TEST_F(ReplyRoundTripTest, FluorescenceModesAreSetAndQueriedWhileTheTickRuns)
{
    SensorWindows windows{DeviceLumivane6};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    CalibrationDataClass& cal = EnsureCalibration(record(0));
    windows.Sim(0).WithConversation([&](SensorConversation& sensor) {
        // The restore command addresses a channel by wavelength, so the window must know the
        // sensor's own values or the sensor would be asked for channels it does not have.
        cal.Setlambda(6, sensor.Calibration().Calibration().lambda(6));
        cal.Setlambda(7, sensor.Calibration().Calibration().lambda(7));
    });
    // A zero wavelength in channel 7 stands for a single fluorescence channel. The query would
    // then finish after one status line and FL2Status would not be read.
    ASSERT_GE(cal.lambda(7), 100);
    record(0).Sampling.FL1Status = FlModeTimeShare;
    record(0).Sampling.FL2Status = FlModeFlOnly;
    RestoreFluorescenceSettings(Window(0));

    QTimer tick;
    // The query blocks until its reply is in, so the ticks that send it and parse the answer have
    // to come from a timer that fires during the wait.
    QObject::connect(&tick, &QTimer::timeout, [] { TestTick(0); });
    tick.start(5);
    // Clears the modes that were just queued for sending, so the values checked below must have
    // come back from the sensor.
    record(0).Sampling = SampleParams{};
    EXPECT_TRUE(QueryFluorescenceStatus(Window(0)));
    EXPECT_EQ(record(0).Sampling.FL1Status, FlModeTimeShare);
    EXPECT_EQ(record(0).Sampling.FL2Status, FlModeFlOnly);
}

TEST_F(ReplyRoundTripTest, TheDirectoryAndTheDeletionOfACast)
{
    SensorWindows windows{DeviceLumivane4};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    InstrumentRecord& r = record(0);
    ASSERT_TRUE(SendInstrumentCommand("DIR", Window(0)));
    // The predicate uses DirQueue without a null check, so the queue has to exist as soon as DIR
    // has been sent. Four lines are a heading, two casts and the free memory.
    ASSERT_TRUE(TickUntil({0}, [&] { return r.DirQueue->size() >= 4; }));
    QStringList listing;
    while (r.DirQueue->size() > 0)
        listing << r.DirQueue->GetNext();
    ASSERT_EQ(listing.size(), 4);
    EXPECT_TRUE(listing[0].toLower().contains("duration"));
    // The third line describes the second cast: it begins with cast number 2 and ends with its 3
    // lines.
    EXPECT_EQ(FirstNumberInText(listing[2]), 2);
    EXPECT_EQ(NumberAfterLastSpace(listing[2]), 3);
    EXPECT_TRUE(listing[3].toLower().contains("free"));

    // The sensor asks; the dispatcher answers once; the sensor deletes.
    ASSERT_TRUE(SendInstrumentCommand("DELCAST", Window(0), ", 2"));
    EXPECT_TRUE(TickUntil({0}, [&] { return r.State == StateNoData; }));
    windows.Sim(0).WithConversation([](SensorConversation& sensor) {
        // Cast 1 with its 5 lines is left; the cast with 3 lines is gone.
        EXPECT_EQ(sensor.Casts(), QList<SimulatedCast>({{1, 5}}));
    });
    // Throws away what the sensor has received so far, the YES included, so that whatever the ten
    // ticks below send would stand out.
    windows.TakeReceived(0);
    for (int i = 0; i < 10; ++i)
        TestTick(0);
    EXPECT_EQ(windows.TakeReceived(0), QByteArray()); // "YES" went out once
}

TEST_F(ReplyRoundTripTest, ErasingTheMemoryIsConfirmedAndTheDirectoryRead)
{
    for (const DeviceType type : {DeviceLumivane2, DeviceFathra2}) {
        SensorWindows windows{type};
        ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
        InstrumentRecord& r = record(0);
        ASSERT_TRUE(SendInstrumentCommand("CLEARLOGCOMMAND", Window(0)));
        // After the erase the listing has no cast lines, so the heading and the free memory make
        // two. DIR is pending although the test never sent it: the dispatcher asks by itself after
        // answering the prompt.
        ASSERT_TRUE(TickUntil({0}, [&] { return r.PendingCommand == "DIR" && r.DirQueue->size() >= 2; }));
        windows.Sim(0).WithConversation(
            [](SensorConversation& sensor) { EXPECT_TRUE(sensor.Casts().isEmpty()); });
        // CLEARLOGCOMMAND is the internal name; the sensor receives CLEARLOG. The order shows that
        // the answer precedes the new listing request.
        EXPECT_TRUE(windows.TakeReceived(0).startsWith("CLEARLOG\rYES\rDIR\r")) << type;
    }
}

TEST_F(ReplyRoundTripTest, TheClockIsReadAndSet)
{
    SensorWindows windows{DeviceCCorvo};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    InstrumentRecord& r = record(0);
    ASSERT_TRUE(Complete(0, "GETTIME"));
    EXPECT_TRUE(r.ClockReceived);
    // The offset is kept in days, so it is turned into seconds and may differ from the computer's
    // clock by less than 3 s.
    EXPECT_LT(std::abs(r.ClockOffset * SecondsPerDay), 3);

    // The first command already raised the flag, so it is lowered to see that setting the date
    // raises it again.
    r.ClockReceived = false;
    ASSERT_TRUE(Complete(0, "SETDATE", "06/15/05 10:20:30\r"));
    EXPECT_TRUE(r.ClockReceived);
    // The offset is the sensor's time minus the computer's. A sensor set to 15 June 2005 therefore
    // gives a large negative number of days.
    const double expected = DateSerial(2005, 6, 15) + TimeSerial(10, 20, 30) - NowDayNumber();
    EXPECT_NEAR(r.ClockOffset, expected, 3 / SecondsPerDay);
}

TEST_F(ReplyRoundTripTest, GainsSetPerChannelShowInTheSamples)
{
    SensorWindows windows{DeviceLumivane4, DeviceCCorvo};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    ASSERT_TRUE(SendInstrumentCommand("SETGAIN", Window(0), "2"));
    // Comes after the gain for all channels, so channel index 1 ends at 5 while the others keep 2.
    // In the opposite order the common gain would overwrite it.
    SetChannelGain(Window(0), 1, 5);
    ASSERT_TRUE(SendInstrumentCommand("SETGAIN", Window(1), "4"));
    ASSERT_TRUE(SendInstrumentCommand("GETRAWSAMPLE", Window(0)));
    ASSERT_TRUE(SendInstrumentCommand("GETRAWSAMPLE", Window(1)));
    RawSample lumivane, corvo;
    ASSERT_TRUE(TickUntil({0, 1}, [&] {
        // The counts are tested first, because ReplyLines[0] could otherwise still hold a line
        // from an earlier reply. The decoder then rejects a line that is not a data line of that
        // model.
        return record(0).ReplyCount > 0 && record(1).ReplyCount > 0 &&
               DecodeDataLine(record(0).ReplyLines[0], DeviceLumivane4, lumivane) &&
               DecodeDataLine(record(1).ReplyLines[0], DeviceCCorvo, corvo);
    }));
    EXPECT_EQ(lumivane.Gain[0], 2);
    EXPECT_EQ(lumivane.Gain[1], 5);
    EXPECT_EQ(lumivane.Gain[3], 2);
    EXPECT_EQ(corvo.Gain[0], 4);
}

TEST_F(ReplyRoundTripTest, AReplyThatStopsHalfWayLeavesEveryWindowAbleToGoOn)
{
    SensorWindows windows{DeviceNerio8, DeviceACorvo, DeviceCCorvo};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();

    // A calibration text that breaks off: the read-out gives up.
    QStringList dump;
    windows.Sim(0).WithConversation(
        [&](SensorConversation& sensor) { dump = sensor.Calibration().TextDump(); });
    // The simulator answers with the first half of its own dump and then falls silent, so the text
    // is valid as far as it goes.
    windows.Sim(0).SetReply("sendcal", dump.mid(0, dump.size() / 2));
    record(0).PendingCommand = "PLUREXCAL";
    QueueToInstrument(Window(0), "sendcal\r");
    // The wait is expected to run out, and the short limit keeps the test from spending the
    // default time on it.
    EXPECT_FALSE(TickUntil(
        {0}, [] { return record(0).CalLoaded; }, 500ms));
    // The broken read-out is ended explicitly before the next command. GETTIME completing
    // afterwards shows that no calibration state holds the window back.
    AbandonCalibrationDump(Window(0));
    EXPECT_TRUE(Complete(0, "GETTIME"));

    // An image whose blocks keep arriving damaged: the receiver gives up, and
    // the next window's dump starts and completes.
    windows.Sim(1).SetXModemFaults(100, 0);
    record(1).PendingCommand = "DUMPCFG";
    QueueToInstrument(Window(1), "dumpcfg\r");
    // Waits until the transfer has begun. After that, an empty PendingCommand means that the
    // receiver gave up and not that the dump never started.
    ASSERT_TRUE(TickUntil({1}, [] { return Window(1).ReadOut.DumpPhase == 1; }));
    EXPECT_TRUE(TickUntil(
        {1}, [] { return record(1).PendingCommand.isEmpty(); }, 20s));
    // This flag is what separates the failure from a finished dump, since the pending command and
    // the phase end up the same in both.
    EXPECT_FALSE(record(1).CalDumpDone);
    EXPECT_EQ(Window(1).ReadOut.DumpPhase, 0);

    record(2).PendingCommand = "DUMPCFG";
    QueueToInstrument(Window(2), "dumpcfg\r");
    // Window 1 goes on ticking beside window 2, so leftovers of its failed transfer would have a
    // chance to disturb the new one.
    EXPECT_TRUE(
        TickUntil({1, 2}, [] { return record(2).CalDumpDone && record(2).PendingCommand.isEmpty(); }));
    EXPECT_EQ(record(2).Calibration->SerialNum, "CV190342");

    // The window whose dump failed is free again (its sensor may still be
    // busy with the transfer it gave up).
    EXPECT_FALSE(record(1).XModemActive);
    EXPECT_EQ(record(1).XModem.State, XmIdle);
    ASSERT_TRUE(SendInstrumentCommand("GETTIME", Window(1)));
    ASSERT_TRUE(TickUntilSent(1));
    // Checks that the command reaches the sensor and does not ask for a reply; the long limit
    // leaves the sensor time to finish its own side of the transfer.
    EXPECT_TRUE(PollUntil([&] { return windows.Sim(1).Received().endsWith("TIME\r"); }, 30s));
}

} // namespace
