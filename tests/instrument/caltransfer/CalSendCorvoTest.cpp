// Sending a calibration image into a simulated Corvo by XMODEM-CRC: the bytes
// it gets, the image it keeps, the window's calibration once the sensor saved
// it, and each way the transfer can fail (which leaves the window's
// calibration as it was), with the texts the send returns for the user (it
// shows none itself).

#include "calibration/BinaryCalImage.h"
#include "calibration/CalFile.h"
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
#include "util/SettingsStore.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

class CalSendCorvoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The send's image and the window's copy of what the sensor holds go
        // to the program's temporary folder: this test's own.
        ASSERT_TRUE(folder.isValid());
        SaveSetting("App", "TempPath", folder.path() + "/");
        ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
        original = sim().CalibrationImage();
        ASSERT_EQ(original.size(), CorvoImageSize);
        // The sensor's own calibration with a new depth scale.
        cal = FromImage(original);
        cal.DepthCal = 0.625f;
        // The window calibrates with a file of the sensor's calibration.
        CalibrationDataClass& own = EnsureCalibration(InstInfo(0));
        own.Copy(FromImage(original));
        own.Comment = "The window's own";
        ASSERT_TRUE(own.SaveAsFile(folder.filePath("own.cal")).ok);
        windowBefore = own;
        heldBefore = InstInfo(0).Calibration;
    }
    void TearDown() override
    {
        CalFile = m_calFile;
        DeleteSetting("App", "TempPath");
    }

    // The window calibrates as before the send: the same object, values,
    // file and comment, and the program's last calibration file is its file.
    void ExpectWindowCalibrationUnchanged()
    {
        const std::shared_ptr<CalibrationDataClass>& held = InstInfo(0).Calibration;
        ASSERT_EQ(held, heldBefore);
        EXPECT_EQ(held->Compare(windowBefore, -1), 0);
        EXPECT_FLOAT_EQ(held->DepthCal, windowBefore.DepthCal);
        EXPECT_EQ(held->SourceFile(), folder.filePath("own.cal"));
        EXPECT_EQ(held->Comment, "The window's own");
        EXPECT_EQ(CalFile, folder.filePath("own.cal"));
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
    CalibrationDataClass windowBefore;
    std::shared_ptr<CalibrationDataClass> heldBefore;

private:
    QString m_calFile = CalFile;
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

// Once the sensor saved the image, the window calibrates with what the sensor
// holds: the image as it was sent, to the rounding of its fields, read as a
// read-out of the sensor reads it. So the window's calibration takes the
// sensor's identity, and keeps neither the file nor the comment of the
// calibration it held, nor the revision's comment, which the image cannot
// carry; its copy in the temporary folder is the last calibration file.
TEST_F(CalSendCorvoTest, AStoredImageBecomesTheWindowsCalibration)
{
    TransferTicks ticks({0});
    InstrumentRecord& record = InstInfo(0);
    record.Instrument.Serial = sim().Serial();
    record.Instrument.ID = "C-Corvo,v2.1//ready";
    record.Instrument.Config = "1234";
    record.CalLoaded = false;
    for (int g = 1; g <= 5; ++g)
        cal.SetDarkOffset(0, g, int16_t(6 + g));
    cal.SetMu(0, cal.MuGain(0), 0.00031234); // the image keeps four digits of it
    cal.DepthOff = 12.6f;                    // and whole counts of this
    cal.Comment = "Revised";
    cal.Changed = CalPartOffset | CalPartMu;

    const CalSendResult sent = Send();
    ASSERT_EQ(sent.outcome, CalSendOutcome::Stored);
    EXPECT_TRUE(sent.messages.isEmpty()) << sent.messages.join('\n').toStdString();

    ASSERT_EQ(record.Calibration, heldBefore) << "the window's own object, filled";
    const CalibrationDataClass& held = *record.Calibration;
    for (int g = 1; g <= 5; ++g)
        EXPECT_EQ(held.DarkOffset(0, g), 6 + g) << "gain " << g;
    EXPECT_NEAR(held.Mu(0), 0.0003123, 1e-10);
    EXPECT_FLOAT_EQ(held.DepthOff, 13);
    EXPECT_FLOAT_EQ(held.DepthCal, 0.625f);

    const CalibrationDataClass expected = FromImage(sim().CalibrationImage());
    EXPECT_EQ(held.Compare(expected, ~CalPartIdentification), 0);
    EXPECT_EQ(held.DeviceType, DeviceCCorvo);
    EXPECT_EQ(held.SerialNum, sim().Serial());
    EXPECT_EQ(held.Label, "C-Corvo v2.1  ready");
    EXPECT_EQ(held.ConfigStr, "1234");
    EXPECT_EQ(held.SourceFile(), "");
    EXPECT_EQ(held.Comment, "");
    EXPECT_EQ(held.Changed, 0);
    EXPECT_TRUE(record.CalLoaded);

    ASSERT_EQ(CalFile, held.SavedFile());
    EXPECT_NE(CalFile, folder.filePath("own.cal"));
    EXPECT_TRUE(CalFile.startsWith(folder.path())) << CalFile.toStdString();
    CalibrationDataClass copy;
    ASSERT_TRUE(copy.SetSourceFile(CalFile).ok);
    EXPECT_EQ(copy.Compare(held, -1), 0);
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

    ExpectWindowCalibrationUnchanged();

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
    ExpectWindowCalibrationUnchanged();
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
        ExpectWindowCalibrationUnchanged();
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
    ExpectWindowCalibrationUnchanged();
}

} // namespace
