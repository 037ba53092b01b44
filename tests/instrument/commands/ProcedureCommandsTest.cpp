// The fluorescence, mode-cycle and gain senders of the sampling options and
// the calibration procedures.

#include "instrument/commands/ProcedureCommands.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "support/DeviceTypePrinting.h"
#include "support/WhenReady.h"
#include "support/instrument/SensorWindows.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Checks the text that the procedure senders put into a window's outgoing text, and for which
// models they send nothing. SetUp connects one window as a Lumivane 6 and gives calibration
// channels 6 and 7 wavelengths, which the fluorescence commands carry. The tests then change the
// device type or the stored modes in the record and call a sender again. Outgoing text piles up,
// so it is cleared before each new check.
class ProcedureCommandsTest : public ::testing::Test {
protected:
    static constexpr int Slot = 1;

    void SetUp() override
    {
        ResetWindow(Slot);
        MarkConnected(Slot, DeviceLumivane6);
        CalibrationDataClass& cal = EnsureCalibration(record());
        cal.Setlambda(6, 470);
        cal.Setlambda(7, 700);
    }
    void TearDown() override { ResetWindow(Slot); }

    InstrumentRecord& record() { return InstInfo(Slot); }
};

TEST_F(ProcedureCommandsTest, TheFluorescenceQueryWaitsForItsReply)
{
    // The reply arrives while the query waits (the window's tick parses it).
    const WhenReady reply([] { return OutgoingText(Slot).contains("FL"); },
                          [this] { record().SampleParamsReceived = true; });
    // The call blocks until SampleParamsReceived is set, so something has to set it from outside
    // while the query waits. The helper above does so once FL stands in the outgoing text, which
    // also proves that the question goes out before the wait.
    EXPECT_TRUE(QueryFluorescenceStatus(Window(Slot)));
    EXPECT_EQ(OutgoingText(Slot), "FL\r");
    EXPECT_EQ(record().PendingCommand, "FL");
    // The flag alone was raised and no status line was parsed, so the query succeeds while the
    // mode is still unknown.
    EXPECT_EQ(record().Sampling.FL1Status, FlModeUnknown);

    // Another model, or no connection: no question, no wait.
    for (const auto& [type, connected] : {std::pair{DeviceLumivane4, true}, {DeviceLumivane6, false}}) {
        // Each case breaks one condition: a connected Lumivane 4 has the wrong model, a Lumivane 6
        // with a closed port has no connection.
        OutgoingText(Slot).clear();
        record().Instrument.DeviceType = type;
        if (connected)
            Window(Slot).OnPort.SensorBecameOwn(record().Instrument);
        else
            Window(Slot).OnPort.PortClosed();
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(QueryFluorescenceStatus(Window(Slot)));
        // The result false would not rule out that the call first sat waiting for a reply; the
        // elapsed time does.
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_EQ(OutgoingText(Slot), "");
    }
}

TEST_F(ProcedureCommandsTest, TheStoredModesAreSentBack)
{
    record().Sampling.FL1Status = FlModeUnknown;
    record().Sampling.FL2Status = FlModeUnknown;
    RestoreFluorescenceSettings(Window(Slot));
    // Unknown modes are left out, so with both unknown nothing but the leading carriage return is
    // sent.
    EXPECT_EQ(OutgoingText(Slot), "\r");

    OutgoingText(Slot).clear();
    record().Sampling.FL1Status = FlModeBbOnly;
    record().Sampling.FL2Status = FlModeTimeShare;
    RestoreFluorescenceSettings(Window(Slot));
    // Each command names a channel by its wavelength, followed by the mode: 470 from channel 6
    // with mode 0, 700 from channel 7 with mode 2.
    EXPECT_EQ(OutgoingText(Slot), "\rfl470,0\rfl700,2\r");

    OutgoingText(Slot).clear();
    record().Sampling.FL1Status = FlModeUnknown;
    RestoreFluorescenceSettings(Window(Slot));
    // FL2Status still holds its mode from the step before, so one unknown channel does not keep
    // the other from being restored.
    EXPECT_EQ(OutgoingText(Slot), "\rfl700,2\r");

    OutgoingText(Slot).clear();
    record().Instrument.DeviceType = DeviceLumivane2;
    RestoreFluorescenceSettings(Window(Slot));
    EXPECT_EQ(OutgoingText(Slot), "");
}

TEST_F(ProcedureCommandsTest, ModeCyclesAlternateWithTheirIdles)
{
    QStringList steps;
    // Stands in for the real pause: it notes what was sent since the last pause and how long the
    // pause would be. Returning true lets the cycles go on.
    const IdleFunction idle = [&](double seconds) {
        steps << OutgoingText(Slot) + QStringLiteral(" %1s").arg(seconds);
        OutgoingText(Slot).clear();
        return true;
    };
    SendAmModeCycles(Window(Slot), true, 2, idle);
    const QString mode = "am,0\rmode,0,3\r";
    // A count of 2 gives four cycles here: two with a 1 s pause after the mode command, then two
    // with 0.5 s. The pause after am,1 stays at 1 s throughout.
    EXPECT_EQ(steps, QStringList({mode + " 1s", "am,1\r 1s", mode + " 1s", "am,1\r 1s", mode + " 0.5s",
                                  "am,1\r 1s", mode + " 0.5s", "am,1\r 1s"}));

    // The procedure's Stop ends the cycles.
    steps.clear();
    int idles = 0;
    SendAmModeCycles(Window(Slot), false, 3, [&](double) {
        OutgoingText(Slot).clear();
        // The first pause returns true and the second false. Exactly two calls show that nothing
        // more is run after the refusal, though three cycles were asked for.
        return ++idles < 2;
    });
    EXPECT_EQ(idles, 2);

    // Only a Lumivane cycles.
    record().Instrument.DeviceType = DeviceCCorvo;
    SendAmModeCycles(Window(Slot), false, 3, idle);
    EXPECT_TRUE(steps.isEmpty());
}

TEST_F(ProcedureCommandsTest, OneChannelsGain)
{
    SetChannelGain(Window(Slot), 0, 5);
    // Channel index 0 goes out as channel 1, because the wire counts from one.
    EXPECT_EQ(OutgoingText(Slot), "gain,1,5\r");
    OutgoingText(Slot).clear();
    record().Instrument.DeviceType = DeviceXCorvo;
    SetChannelGain(Window(Slot), 0, 3);
    // The Corvo command has no channel and no comma, so the index passed in does not show up.
    EXPECT_EQ(OutgoingText(Slot), "gain3\r");
    OutgoingText(Slot).clear();
    record().Instrument.DeviceType = DeviceNerio2;
    SetChannelGain(Window(Slot), 0, 3);
    EXPECT_EQ(OutgoingText(Slot), "");
}

} // namespace
