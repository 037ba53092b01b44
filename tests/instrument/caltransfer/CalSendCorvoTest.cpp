// Sending a calibration image into a simulated Corvo by XMODEM-CRC: the bytes
// it gets, the image it keeps, and each way the transfer can fail, with the
// texts the send returns for the user (it shows none itself).

#include "calibration/BinaryCalImage.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalSend.h"
#include "instrument/caltransfer/CalTransfer.h"
#include "instrument/commands/ReplyDispatcher.h"
#include "processing/XModemSender.h"
#include "support/FakeUserServices.h"
#include "support/WhenReady.h"
#include "support/instrument/SensorWindows.h"
#include "support/instrument/TransferTicks.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

class CalSendCorvoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
        original = sim().CalibrationImage();
        ASSERT_EQ(original.size(), CorvoImageSize);
        // The sensor's own calibration with a new depth scale.
        cal = FromImage(original);
        cal.DepthCal = 0.625f;
    }

    SimulatedSensor& sim() { return windows.Sim(0); }

    CalibrationDataClass FromImage(const QByteArray& image)
    {
        const QString path = folder.filePath("image.bin");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(image);
        file.close();
        CalibrationDataClass read;
        read.DeviceType = DeviceCCorvo;
        EXPECT_TRUE(LoadBinaryCalFile(path, read));
        return read;
    }

    QByteArray ImageOf(CalibrationDataClass& source)
    {
        const QString path = folder.filePath("expected.bin");
        EXPECT_TRUE(SaveBinaryCalFile(source, path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // What went to the sensor after the load command.
    QByteArray SentAfterLoadCommand()
    {
        const QByteArray received = sim().Received();
        const qsizetype start = received.indexOf("LOADCFG\r");
        return start < 0 ? QByteArray() : received.mid(start + 8);
    }

    CalSendResult Send(const CalSendOptions& options = {})
    {
        const CalSendResult sent = SendImageToXCorvo(cal, Window(0), options);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
        EXPECT_TRUE(user.questions().empty());
        return sent;
    }

    QTemporaryDir folder;
    FakeUserServices user;
    SensorWindows windows{DeviceCCorvo};
    QByteArray original;
    CalibrationDataClass cal;
};

TEST_F(CalSendCorvoTest, TheSensorGetsOneBlockAndKeepsTheImage)
{
    TransferTicks ticks({0});
    const CalSendResult sent = Send();
    EXPECT_EQ(sent.outcome, CalSendOutcome::Stored);
    EXPECT_TRUE(sent.messages.isEmpty()) << sent.messages.join('\n').toStdString();
    EXPECT_EQ(sent.notice, "The calibration was successfully loaded and stored.");

    const QByteArray image = ImageOf(cal);
    EXPECT_EQ(SentAfterLoadCommand(),
              MakeXModemBlock(image).Whole() + QByteArray(1, 4)); // the block, then EOT
    EXPECT_EQ(sim().CalibrationImage(), image);
    EXPECT_EQ(sim().SavedImages(), 1);
    EXPECT_EQ(InstInfo(0).PendingCommand, "");
}

TEST_F(CalSendCorvoTest, ABlockRefusedFourTimesIsAbandonedAndTheSensorKeepsItsImage)
{
    TransferTicks ticks({0});
    sim().SetImageLoadFaults(100, false);
    QElapsedTimer clock;
    clock.start();
    const CalSendResult sent = Send();
    EXPECT_EQ(sent.outcome, CalSendOutcome::Failed);
    EXPECT_GE(clock.elapsed(), 3 * 2000 - 100); // a pause between two attempts

    const QByteArray block = MakeXModemBlock(ImageOf(cal)).Whole();
    PollUntil([&] { return sim().Received().endsWith("\x18\r"); }, std::chrono::seconds(30));
    EXPECT_EQ(SentAfterLoadCommand(), block + block + block + block + QByteArray("\x18\r"));
    EXPECT_EQ(sent.messages, QStringList{"The load failed in 4 attempts due to an unknown error."});
    EXPECT_EQ(sim().CalibrationImage(), original);

    // The window reads the sensor's calibration as before.
    EXPECT_EQ(InstInfo(0).PendingCommand, "");
    EXPECT_TRUE(UploadCalFromCorvo(Window(0)));
}

TEST_F(CalSendCorvoTest, NotSavedLeavesTheImageLoadedButNotStored)
{
    TransferTicks ticks({0});
    sim().SetImageLoadFaults(0, true);
    const CalSendResult sent = Send();
    EXPECT_EQ(sent.outcome, CalSendOutcome::LoadedNotStored);
    EXPECT_EQ(sent.messages,
              QStringList{"The instrument did not confirm the calibration was saved.  You may need "
                          "to send it again."});
    EXPECT_EQ(sent.notice, "");
    EXPECT_EQ(sim().CalibrationImage(), original);
    EXPECT_EQ(InstInfo(0).PendingCommand, "");
}

TEST_F(CalSendCorvoTest, ASilentSensorOrStopEndsTheTransferBeforeAnyBlock)
{
    struct Case {
        const char* name;
        bool stop;
        QString message;
        qint64 atLeastMs;
    };
    for (const Case& c :
         {Case{
              "silent", false,
              "The calibration could not be loaded because the instrument did not respond to the calibration "
              "command.",
              12000},
          Case{"Stop", true,
               "The transfer was interrupted. The instrument's calibration has not been changed.", 0}}) {
        SCOPED_TRACE(c.name);
        TransferTicks ticks({0});
        user.ClearRecords();
        sim().SetSilent(true);
        CalSendOptions options;
        std::optional<WhenReady> person;
        if (c.stop)
            person.emplace([this] { return sim().Received().contains("LOADCFG"); },
                           [stop = options.stop] { stop.Cancel(); });
        QElapsedTimer clock;
        clock.start();
        const CalSendResult sent = Send(options);
        EXPECT_EQ(sent.outcome, CalSendOutcome::Failed);
        EXPECT_GE(clock.elapsed(), c.atLeastMs - 100);
        EXPECT_LT(clock.elapsed(), c.atLeastMs + 3000);
        EXPECT_EQ(sent.messages, QStringList{c.message});
        EXPECT_FALSE(SentAfterLoadCommand().contains('\x01'));
        EXPECT_EQ(InstInfo(0).PendingCommand, "");
        sim().SetSilent(false);
        EXPECT_EQ(sim().CalibrationImage(), original);
    }
}

TEST_F(CalSendCorvoTest, AnImageThatCannotBeWrittenIsNotSent)
{
    cal.DepthCal = 1e30f; // far outside what the image holds
    const CalSendResult sent = Send();
    EXPECT_EQ(sent.outcome, CalSendOutcome::Failed);
    // The writer's reason first, then what it means for the sensor.
    EXPECT_EQ(sent.messages,
              (QStringList{"Storing of the calibration was interrupted because of an error saving the Depth "
                           "Calibration parameter(s).",
                           "The calibration was not sent to the instrument because of an error in the "
                           "calibration parameters."}));
    EXPECT_TRUE(sim().Received().isEmpty());
}

} // namespace
