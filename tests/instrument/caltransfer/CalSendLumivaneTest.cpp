// Sending a calibration into a simulated Lumivane: the lines it gets, what it
// holds and keeps afterwards, and each way the transfer can fail, with the
// texts the send returns for the user (it shows none itself).

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalSend.h"
#include "instrument/caltransfer/CalTransfer.h"
#include "instrument/caltransfer/LumivaneCalLines.h"
#include "instrument/commands/ReplyDispatcher.h"
#include "support/DeviceTypePrinting.h"
#include "support/FakeUserServices.h"
#include "support/WhenReady.h"
#include "support/instrument/SensorWindows.h"
#include "support/instrument/TransferTicks.h"
#include "util/DateUtils.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Expected as the sole message whenever a load breaks off after lines may have gone out: Stop, a
// silent sensor, or a read-back that fails or is stopped. The sensor may then be working with a
// mixture, which is why the text differs from the refusals made before sending.
const QString NotCompletelyLoaded =
    "The calibration was not completely loaded.  You should send it again or reset the instrument to restore "
    "its internal calibration.";

// Mask for Compare that limits a comparison to what a load transfers. Identification is left out,
// so a sent calibration can be compared with the sensor's copy without it; tests that want nothing
// changed at all pass -1 instead.
constexpr int32_t SentParts = CalPartMu | CalPartFlMu | CalPartGain | CalPartOffset | CalPartDepth |
                              CalPartReference | CalPartPolySigma | CalPartExpSigma | CalPartTempCoeff;

// There is no SetUp that starts a sensor: each test creates its own SensorWindows, because the
// model differs and some tests need a fresh sensor for each pass of a loop.
class CalSendLumivaneTest : public ::testing::Test {
protected:
    // With stored true this gives what the sensor keeps, with false what it is working with now. A
    // load changes the second and a store the first, so the flag decides which step a check is
    // about.
    static CalibrationDataClass Held(SimulatedSensor& sim, bool stored)
    {
        // The calibration is copied inside WithConversation, so the caller works on its own object
        // afterwards and not on the sensor's.
        CalibrationDataClass held;
        sim.WithConversation([&](SensorConversation& sensor) {
            held = stored ? sensor.Calibration().Stored() : sensor.Calibration().Calibration();
        });
        // NewCalibration ends with the same call, so both sides of a later Compare have been
        // through the same update.
        held.CheckAndUpdateAll();
        return held;
    }

    // The sensor's own calibration with new numbers in every part that is
    // sent, a negative reference offset with a sigma exponent among them.
    static CalibrationDataClass NewCalibration(SimulatedSensor& sim)
    {
        // Starting from the stored calibration keeps the device type and whatever is not
        // overwritten below equal to the sensor's, so the send has no reason to refuse it as
        // another model's.
        CalibrationDataClass cal = Held(sim, true);
        for (int c = 0; c < NumChannels(cal.DeviceType); ++c) {
            // Several values depend on the channel, so that channels swapped on the way would
            // show: mu is 0.0125 for channel index 0 and 0.0135 for index 1, and the reference
            // offset is -3 and then -4.
            cal.SetMu(c, 0, 0.0125 + c * 0.001);
            cal.SetROutOff(c, -3 - c);
            cal.SetSigmaExp(c, 0.25);
            cal.Setbeta2bb(c, 1.2 + c);
            cal.Setbb2c(c, 4);
            cal.SetMuRho(c, 0.985);
            cal.SetbTempCoeff(c, -0.0025);
            for (int g = 1; g <= 5; ++g) {
                // Dark offsets run from 101 to 105 and nominal ones from 201 to 205, so a mix-up
                // of gains or of the two kinds cannot compare as equal.
                cal.SetDarkOffset(c, g, static_cast<int16_t>(100 + g));
                cal.SetNomOffset(c, g, static_cast<int16_t>(200 + g));
            }
        }
        cal.DepthCal = 0.75f;
        cal.DepthOff = -2.5f;
        cal.bCalTemp = 21.5f;
        // A fixed time makes the date line predictable; the test of the sent lines expects exactly
        // this moment as 03/01/24 10:30:00.
        cal.CalTime = DateSerial(2024, 3, 1) + TimeSerial(10, 30, 0);
        cal.CheckAndUpdateAll();
        return cal;
    }

    // Nothing of a send reaches the user but its progress.
    void ExpectNothingShown()
    {
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
        EXPECT_TRUE(user.questions().empty());
    }

    // Belongs to the fixture and so outlives the windows created inside the loops. Its records and
    // Stop settings carry over from one pass to the next unless they are cleared.
    FakeUserServices user;
};

TEST_F(CalSendLumivaneTest, TheSensorGetsEveryLineKeepsTheCalibrationAndStoresIt)
{
    for (const DeviceType model : {DeviceLumivane2, DeviceLumivane4, DeviceLumivane6}) {
        SCOPED_TRACE(model);
        SensorWindows windows{model};
        ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
        SimulatedSensor& sim = windows.Sim(0);
        TransferTicks ticks({0});
        CalibrationDataClass cal = NewCalibration(sim);

        // LoadedNotStored is the successful outcome of this first step, told from a failure by the
        // empty message list. Storing is a separate call, so storeccl must not have gone out yet.
        const CalSendResult loaded = LoadCalIntoLV(cal, Window(0), {});
        EXPECT_EQ(loaded.outcome, CalSendOutcome::LoadedNotStored);
        EXPECT_TRUE(loaded.messages.isEmpty()) << loaded.messages.join('\n').toStdString();
        EXPECT_FALSE(user.progressVisible());
        EXPECT_FALSE(sim.Commands().contains("storeccl"));
        const CalSendResult stored = StoreCalInLV(Window(0), {});
        EXPECT_EQ(stored.outcome, CalSendOutcome::Stored);
        EXPECT_TRUE(stored.messages.isEmpty()) << stored.messages.join('\n').toStdString();
        EXPECT_FALSE(user.progressVisible());
        ExpectNothingShown();

        // Two lines for each channel, then three for the whole sensor: n channels give 2n + 3
        // entries. The line builders end each line with one character that Commands() does not
        // list, hence chopped(1).
        QStringList expected;
        for (int c = 0; c < NumChannels(model); ++c)
            expected << ChannelCalLine(cal, c).chopped(1) << OffsetLine(cal, c).chopped(1);
        // The calibration's own time goes out as the date just before the global line, and another
        // date line must follow to put the clock right. The order of these entries is therefore
        // part of what is tested.
        expected << "TIME"
                 << "date,03/01/24 10:30:00" << GlobalCalLine(cal).chopped(1);
        const QStringList commands = sim.Commands();
        // Guards the index and the mid() call below. What the sensor gets between the second date
        // line and the last two commands is not checked.
        ASSERT_GT(commands.size(), expected.size() + 1);
        EXPECT_EQ(commands.mid(0, expected.size()), expected);
        EXPECT_TRUE(commands[expected.size()].startsWith("date,")); // the sensor's own time again
        EXPECT_EQ(commands.mid(commands.size() - 2), (QStringList{"storeccl", "storegcf"}));

        EXPECT_EQ(cal.Compare(Held(sim, true), SentParts), 0);
        // The negative offset and the exponent are also checked by value, so that they do not rest
        // on Compare alone.
        EXPECT_EQ(Held(sim, true).ROutOff(0), -3);
        EXPECT_DOUBLE_EQ(Held(sim, true).SigmaExp(0), 0.25);
        EXPECT_EQ(InstInfo(0).PendingCommand, "");
        user.ClearRecords();
    }
}

TEST_F(CalSendLumivaneTest, WithoutTheStoreItStaysLoadedButNotStored)
{
    SensorWindows windows{DeviceLumivane4};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    SimulatedSensor& sim = windows.Sim(0);
    TransferTicks ticks({0});
    // Taken before the load, as the reference for what the sensor must still keep after it.
    const CalibrationDataClass before = Held(sim, true);
    CalibrationDataClass cal = NewCalibration(sim);

    EXPECT_EQ(LoadCalIntoLV(cal, Window(0), {}).outcome, CalSendOutcome::LoadedNotStored);
    ExpectNothingShown();
    // The two copies are told apart here: the working one has the new numbers, while the stored
    // one still equals the old calibration in every part (-1).
    EXPECT_EQ(cal.Compare(Held(sim, false), SentParts), 0);
    EXPECT_EQ(before.Compare(Held(sim, true), -1), 0);
    EXPECT_FALSE(sim.Commands().contains("storeccl"));
}

TEST_F(CalSendLumivaneTest, AStoreTheSensorDoesNotConfirmLeavesItLoadedButNotStored)
{
    SensorWindows windows{DeviceLumivane4};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    SimulatedSensor& sim = windows.Sim(0);
    TransferTicks ticks({0});
    CalibrationDataClass cal = NewCalibration(sim);
    ASSERT_EQ(LoadCalIntoLV(cal, Window(0), {}).outcome, CalSendOutcome::LoadedNotStored);

    // Silenced after the load has succeeded, so that it is the store alone that gets no answer.
    sim.SetSilent(true);
    CalSendOptions options;
    // Stop is pressed once the store command has arrived, which spares the test a wait for a
    // timeout. The lambda cancels a copy of options.stop, so copies have to share their state. The
    // object is named because it must live until StoreCalInLV returns.
    const WhenReady person([&sim] { return sim.Received().contains("storeccl"); },
                           [stop = options.stop] { stop.Cancel(); });
    const CalSendResult stored = StoreCalInLV(Window(0), options);
    // Even when stopped, the outcome is not Failed: the sensor still works with the loaded
    // calibration and has merely not confirmed keeping it.
    EXPECT_EQ(stored.outcome, CalSendOutcome::LoadedNotStored);
    EXPECT_EQ(stored.messages,
              QStringList{"The instrument did not confirm the calibration was saved.  You may "
                          "need to send it again."});
    ExpectNothingShown();
    EXPECT_FALSE(user.progressVisible());
    sim.SetSilent(false);
    // The second store command depends on the first being confirmed, so it must not follow here.
    EXPECT_FALSE(sim.Commands().contains("storegcf"));
}

// Five read-backs in a row fail before the caller is asked whether they run
// again; without a caller that says so, the send gives up.
TEST_F(CalSendLumivaneTest, AReadBackThatKeepsFailingRunsAgainOnlyWhenTheCallerSaysSo)
{
    SensorWindows windows{DeviceLumivane4};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    SimulatedSensor& sim = windows.Sim(0);
    TransferTicks ticks({0});
    CalibrationDataClass cal = NewCalibration(sim);
    // The window counts as disconnected once the read-back begins, so every
    // read-back fails at once.
    QTimer disconnect;
    // The timer fires only while the send runs this thread's event loop. Testing VerifyingCal lets
    // the calibration lines go out over an open port and closes it for the read-back alone.
    QObject::connect(&disconnect, &QTimer::timeout, [] {
        if (InstInfo(0).VerifyingCal)
            Window(0).OnPort.PortClosed();
    });
    disconnect.start(1);

    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "nobody to ask");
        // Undoes the PortClosed() of the previous pass; without it the second send would start on
        // a window that counts as disconnected.
        Window(0).OnPort.SensorBecameOwn(Window(0).Record.Instrument);
        int questions = 0;
        CalSendOptions options;
        // Says yes to the first question and no to the second. One further round of read-backs
        // therefore runs and fails before the send gives up, which makes two questions; without
        // the callback there are none.
        if (asked)
            options.tryReadBackAgain = [&questions] { return ++questions == 1; };
        const CalSendResult sent = LoadCalIntoLV(cal, Window(0), options);
        EXPECT_EQ(sent.outcome, CalSendOutcome::Failed);
        EXPECT_EQ(sent.messages, QStringList{NotCompletelyLoaded});
        EXPECT_EQ(questions, asked ? 2 : 0);
        EXPECT_FALSE(InstInfo(0).VerifyingCal);
        EXPECT_FALSE(user.progressVisible());
        ExpectNothingShown();
    }
    Window(0).OnPort.SensorBecameOwn(Window(0).Record.Instrument);
}

// The read-back is stopped half-way: the window's own calibration is neither
// emptied nor half replaced by what came back, and stays loaded.
TEST_F(CalSendLumivaneTest, AFailedReadBackLeavesTheWindowsCalibrationWhole)
{
    SensorWindows windows{DeviceLumivane4};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    SimulatedSensor& sim = windows.Sim(0);
    TransferTicks ticks({0});
    // A reference to the window's own object, so later checks see whatever the send does to it.
    // The comparison of addresses below would also reveal an object that was replaced.
    CalibrationDataClass& own = EnsureCalibration(InstInfo(0));
    own.Copy(Held(sim, true));
    own.SerialNum = QStringLiteral("LV4-WINDOW");
    // Differs from the 0.75 that NewCalibration sends, as the serial number differs from a
    // sensor's, so values taken over from the read-back would show.
    own.DepthCal = 0.5f;
    // Set beforehand so that the check after the failed send proves the flag was kept.
    InstInfo(0).CalLoaded = true;
    CalibrationDataClass before;
    before.Copy(own);

    // Stopping at the second channel leaves the read-back partly done, the state in which writing
    // straight into the window's calibration would leave a mixture.
    user.PressStopAtProgressMessage(QStringLiteral(" Checking channel2"));
    const CalSendResult sent = LoadCalIntoLV(NewCalibration(sim), Window(0), CalSendOptions());
    EXPECT_EQ(sent.outcome, CalSendOutcome::Failed);
    EXPECT_EQ(sent.messages, QStringList{NotCompletelyLoaded});
    EXPECT_EQ(&EnsureCalibration(InstInfo(0)), &own) << "the window keeps its calibration object";
    EXPECT_EQ(own.Compare(before, SentParts | CalPartIdentification), 0);
    EXPECT_EQ(own.SerialNum, "LV4-WINDOW");
    EXPECT_TRUE(InstInfo(0).CalLoaded);
    EXPECT_FALSE(InstInfo(0).VerifyingCal);
    ExpectNothingShown();
}

// Each failure reports itself, leaves what the sensor keeps untouched and
// sends nothing to be stored.
TEST_F(CalSendLumivaneTest, AFailedTransferIsReportedAndNothingIsStored)
{
    struct Case {
        const char* name;
        // Prepares one failure by changing the sensor, the calibration or the user's behaviour; it
        // runs after the calibration is built and just before the send.
        std::function<void(SimulatedSensor&, CalibrationDataClass&, FakeUserServices&)> arrange;
        QString message;
        // False for calibrations refused before a single byte leaves, true where the transfer
        // breaks off or its check fails later.
        bool anythingSent;
    };
    // The first two cases are refused up front, the others fail on the way or afterwards. Channels
    // count from 0 in the code but from 1 in the texts: SetSigmaExp(1, 1.5) is reported as channel
    // 2, and 1.5 is refused because it is not below 1.
    const Case cases[] = {
        {"a sigma exponent that cannot be sent",
         [](SimulatedSensor&, CalibrationDataClass& cal, FakeUserServices&) { cal.SetSigmaExp(1, 1.5); },
         "The calibration was not sent to the instrument because the sigma exponent of channel 2 (1.5) "
         "cannot be "
         "sent: it must be 0, or above 0.0001 and below 1.",
         false},
        {"a calibration of another model",
         [](SimulatedSensor&, CalibrationDataClass& cal, FakeUserServices&) {
             cal.DeviceType = DeviceLumivane6;
         },
         "The calibration (Lumivane-6) does not match the connected instrument (Lumivane-4); it was not "
         "sent.",
         false},
        {"Stop while the channels go out",
         [](SimulatedSensor&, CalibrationDataClass&, FakeUserServices& user) {
             user.PressStopAtProgressStep(3);
         },
         NotCompletelyLoaded, true},
        {"a silent sensor",
         [](SimulatedSensor& sim, CalibrationDataClass&, FakeUserServices&) { sim.SetSilent(true); },
         NotCompletelyLoaded, true},
        {"a sensor that ignores the offsets",
         [](SimulatedSensor& sim, CalibrationDataClass&, FakeUserServices&) { sim.SetReply("cof", {}); },
         "The calibration did not load properly (error code 2).  Please try again.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sensor for each case, so that silence or a replaced reply does not reach the next
        // one.
        SensorWindows windows{DeviceLumivane4};
        ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
        SimulatedSensor& sim = windows.Sim(0);
        TransferTicks ticks({0});
        const CalibrationDataClass before = Held(sim, true);
        CalibrationDataClass cal = NewCalibration(sim);
        user.ClearRecords();
        // Sets back the step that an earlier case may have chosen. It has to come before arrange,
        // or it would overwrite the 3 of the Stop case.
        user.PressStopAtProgressStep(0);
        // The calibration is spoiled after NewCalibration has run its CheckAndUpdateAll, so the
        // bad value or model reaches the send as it was set.
        c.arrange(sim, cal, user);

        const CalSendResult sent = LoadCalIntoLV(cal, Window(0), {});
        EXPECT_EQ(sent.outcome, CalSendOutcome::Failed);
        EXPECT_EQ(sent.messages, QStringList{c.message});
        ExpectNothingShown();
        EXPECT_FALSE(user.progressVisible());
        // What went out reaches the sensor's thread a moment later on a busy machine.
        if (c.anythingSent)
            EXPECT_TRUE(sim.WaitForReceivedSize(1, std::chrono::seconds(30)));
        else
            EXPECT_TRUE(sim.Received().isEmpty());
        EXPECT_FALSE(sim.Commands().contains("storeccl"));
        EXPECT_EQ(before.Compare(Held(sim, true), -1), 0);
        EXPECT_FALSE(InstInfo(0).VerifyingCal);

        // The window goes on working with its sensor.
        sim.SetSilent(false);
        // Silence has to be lifted first, or this read-out would fail in the silent case for a
        // reason unrelated to the state the send left behind.
        EXPECT_TRUE(UploadCalFromLV(Window(0)));
    }
}

} // namespace
