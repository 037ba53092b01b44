// Reading calibrations out of simulated sensors of each family, while the
// windows' ticks run inside the read-out's waits.

#include "calibration/BinaryCalImage.h"
#include "calibration/CalFileLayouts.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalTransfer.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/ReplyDispatcher.h"
#include "support/DeviceTypePrinting.h"
#include "support/FakeUserServices.h"
#include "support/SimulatedSensorLines.h"
#include "support/WhenReady.h"
#include "support/instrument/SensorWindows.h"
#include "support/instrument/TransferTicks.h"
#include "util/InstUtils.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs whole read-outs against simulated sensors and compares the calibration in the window with
// the one the sensor holds. A read-out blocks its caller while TransferTicks runs the ticks of the
// listed windows, and those ticks take in the replies. The tests create the sensor windows first
// and the ticks after them, so on leaving a scope the ticks stop before the windows go. Status
// texts and user messages are collected by fakes.
class CalReadOutTest : public ::testing::Test {
protected:
    FakeUserServices user;
};

// The connect dialog's status line of window 0, as the read-out sets it.
class ConnectDialogStatuses : public WindowView {
public:
    // The window keeps a plain pointer to this object, so the destructor has to take it back, and
    // copying is ruled out because a copy's destructor would unhook the original.
    ConnectDialogStatuses() { Window(0).SetView(this); }
    ~ConnectDialogStatuses() override { Window(0).SetView(nullptr); }
    ConnectDialogStatuses(const ConnectDialogStatuses&) = delete;
    ConnectDialogStatuses& operator=(const ConnectDialogStatuses&) = delete;
    void ShowConnectDialogStatus(const QString& text) override { texts << text; }
    QStringList texts;
};

TEST_F(CalReadOutTest, ALumivaneTellsEachChannelAndOnlyALumivane6ItsConfiguration)
{
    // A Lumivane 4 gets "gcf" and four "CCL" commands, 5 in all. A Lumivane 6 has 8 channels with
    // a "CCL" and a "CCF" each, which with "gcf" makes 17.
    for (const auto& [model, commands] :
         {std::pair{DeviceLumivane4, QStringList{"gcf", "CCL,1", "CCL,2", "CCL,3", "CCL,4"}},
          std::pair{DeviceLumivane6,
                    QStringList{"gcf", "CCL,1", "CCF,1", "CCL,2", "CCF,2", "CCL,3", "CCF,3", "CCL,4", "CCF,4",
                                "CCL,5", "CCF,5", "CCL,6", "CCF,6", "CCL,7", "CCF,7", "CCL,8", "CCF,8"}}}) {
        SCOPED_TRACE(model);
        SensorWindows windows{model};
        ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
        TransferTicks ticks({0});
        ConnectDialogStatuses statuses;
        EXPECT_TRUE(UploadCalFromLV(Window(0)));
        EXPECT_EQ(windows.Sim(0).Commands(), commands);
        QStringList told{" Loading Calibration"};
        // One text announces the read-out and one each channel, so the Lumivane 6 shows 9 texts
        // for its 17 commands.
        for (int channel = 1; channel <= NumChannels(model); ++channel)
            told << " Loading channel" + QString::number(channel);
        EXPECT_EQ(statuses.texts, told);
        const CalibrationDataClass& read = *InstInfo(0).Calibration;
        windows.Sim(0).WithConversation([&](SensorConversation& sensor) {
            // The read-out brings the derived values up to date, as any loaded calibration.
            CalibrationDataClass held = sensor.Calibration().Calibration();
            held.CheckAndUpdateAll();
            // Only the parts named in the mask are compared; the serial number is checked
            // separately.
            EXPECT_EQ(read.Compare(held, CalPartMu | CalPartFlMu | CalPartGain | CalPartOffset |
                                             CalPartDepth | CalPartReference | CalPartPolySigma |
                                             CalPartExpSigma),
                      0);
            EXPECT_EQ(read.SerialNum, held.SerialNum);
        });
        EXPECT_EQ(InstInfo(0).PendingCommand, "");
    }
}

TEST_F(CalReadOutTest, AFathraNerioSendsItsCalibrationText)
{
    SensorWindows windows{DeviceNerio4};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    TransferTicks ticks({0});
    ConnectDialogStatuses statuses;
    EXPECT_TRUE(UploadCalFromPlurex(Window(0)));
    EXPECT_EQ(statuses.texts, QStringList{" Loading Calibration"});
    EXPECT_TRUE(InstInfo(0).CalLoaded);
    EXPECT_EQ(windows.Sim(0).Commands(), QStringList{"sendcal"});
    // The sensor's side is reached through a callback that lends its conversation, and the two
    // calibrations are compared as the lines of a calibration file.
    windows.Sim(0).WithConversation([&](SensorConversation& sensor) {
        EXPECT_EQ(CalFileLines(*InstInfo(0).Calibration), CalFileLines(sensor.Calibration().Calibration()));
    });
}

TEST_F(CalReadOutTest, ACorvoSendsItsImageAndIsPoweredOnAgain)
{
    SensorWindows windows{DeviceCCorvo};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    TransferTicks ticks({0});
    ConnectDialogStatuses statuses;
    EXPECT_TRUE(UploadCalFromCorvo(Window(0)));
    EXPECT_EQ(statuses.texts, QStringList{" Loading Calibration"});
    // The read-out can return before the sensor has taken in "power1", so the second command is
    // waited for.
    EXPECT_TRUE(PollUntil([&] { return windows.Sim(0).Commands().size() == 2; }, std::chrono::seconds(30)));
    EXPECT_EQ(windows.Sim(0).Commands(), (QStringList{"dumpcfg", "power1"}));

    QTemporaryDir folder;
    const QString path = folder.filePath("sensor.bin");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(windows.Sim(0).CalibrationImage());
    // Closing writes out what is still buffered; the loader opens the file by its path and would
    // otherwise find it short.
    file.close();
    CalibrationDataClass expected;
    ASSERT_TRUE(LoadBinaryCalFile(path, expected));
    // The read-out updates the derived values, so the expected calibration needs the same step
    // before their lines can match.
    expected.CheckAndUpdateAll();
    EXPECT_EQ(CalFileLines(*InstInfo(0).Calibration), CalFileLines(expected));
}

// A Corvo read-out that ends while its "DUMPCFG" is still pending (another
// command takes its place before the dump's two closing ticks) holds up no
// later read-out, neither in another window nor in its own.
TEST_F(CalReadOutTest, ADumpLeftPendingHoldsUpNoLaterCorvoReadOut)
{
    SensorWindows windows{DeviceCCorvo, DeviceACorvo};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    {
        // The ticks end with this block, right after the read-out returns, so the dump's closing
        // ticks do not run and the command stays pending.
        TransferTicks ticks({0});
        ASSERT_TRUE(UploadCalFromCorvo(Window(0)));
    }
    // Confirms that the situation under test has really come about before another command takes
    // its place.
    ASSERT_EQ(InstInfo(0).PendingCommand, "DUMPCFG");
    ASSERT_TRUE(SendInstrumentCommand(QStringLiteral("STOP"), Window(0)));

    TransferTicks ticks({0, 1});
    // The other window goes first, while window 0 still carries what its unfinished dump left
    // behind.
    EXPECT_TRUE(UploadCalFromCorvo(Window(1)));
    EXPECT_EQ(InstInfo(1).Calibration->SerialNum, windows.Sim(1).Serial());
    EXPECT_TRUE(UploadCalFromCorvo(Window(0)));
    EXPECT_EQ(InstInfo(0).Calibration->SerialNum, windows.Sim(0).Serial());
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
}

// A sensor that does not answer: each read-out gives up after its time,
// leaves nothing pending, and the window can read the calibration as soon as
// the sensor talks again.
TEST_F(CalReadOutTest, ASilentSensorFailsTheReadOutAndLeavesTheWindowUsable)
{
    struct Case {
        DeviceType model;
        // The three read-outs share this signature, so one loop can run them all. A function
        // pointer carries no default arguments, which is why the token is passed explicitly below.
        bool (*readOut)(WindowContext&, const CancellationToken&);
        int limitMs;
    };
    for (const Case& c :
         {Case{DeviceLumivane2, UploadCalFromLV, 5000}, Case{DeviceNerio2, UploadCalFromPlurex, 10000},
          Case{DeviceACorvo, UploadCalFromCorvo, 10000}}) {
        SCOPED_TRACE(c.model);
        SensorWindows windows{c.model};
        ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
        TransferTicks ticks({0});
        windows.Sim(0).SetSilent(true);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(c.readOut(Window(0), CancellationToken()));
        // The lower bound allows 100 ms for timer inaccuracy, the upper one 3 s for a slow
        // machine: a limit of 5000 ms gives a window from 4900 to below 8000.
        EXPECT_GE(clock.elapsed(), c.limitMs - 100);
        EXPECT_LT(clock.elapsed(), c.limitMs + 3000);
        EXPECT_EQ(InstInfo(0).PendingCommand, "");
        EXPECT_FALSE(InstInfo(0).XModemActive);
        EXPECT_EQ(Window(0).ReadOut.DumpPhase, 0);
        // A Corvo is sent "power1" after a failed dump too, so that it is not left switched off.
        if (IsCorvo(c.model)) {
            EXPECT_TRUE(PollUntil([&] { return windows.Sim(0).Received().endsWith("power1\r"); },
                                  std::chrono::seconds(2)));
        }

        // The same windows and ticks are used again, so anything the failed attempt left behind
        // would spoil this one.
        windows.Sim(0).SetSilent(false);
        EXPECT_TRUE(c.readOut(Window(0), CancellationToken()));
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
    }
}

TEST_F(CalReadOutTest, TheConnectDialogsStopEndsTheReadOutAtOnce)
{
    SensorWindows windows{DeviceLumivane4};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    windows.Sim(0).SetSilent(true);
    TransferTicks ticks({0});
    // The read-out blocks this thread, so the stop has to be arranged beforehand. It waits until
    // the sensor has received "gcf", which makes sure that the read-out is under way when the
    // connect state goes idle.
    const WhenReady person([&windows] { return windows.Sim(0).Received().contains("gcf"); },
                           [] { InstInfo(0).ConnectState = ConnectIdle; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(UploadCalFromLV(Window(0)));
    // A silent Lumivane is otherwise given up after 5000 ms, so ending below 2000 shows that the
    // stop did it and not the time-out.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(InstInfo(0).PendingCommand, "");
}

} // namespace
