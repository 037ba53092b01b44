// Typing a calibration file into a simulated Fathra/Nerio: the bytes it gets,
// the calibration file it ends up with, and each way the transfer can fail,
// with the texts the send returns for the user (it shows none itself).

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalSend.h"
#include "instrument/caltransfer/CalTransfer.h"
#include "instrument/commands/ReplyDispatcher.h"
#include "support/FakeUserServices.h"
#include "support/SimulatedSensorCalibration.h"
#include "support/instrument/SensorWindows.h"
#include "support/instrument/TransferTicks.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Interrupted =
    "The transfer was interrupted. The instrument's calibration has not been changed.";

class CalSendPlurexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
        InstInfo(0).Instrument.Serial = sim().Serial();
        sim().WithConversation([&](SensorConversation& sensor) { original = sensor.File("cal.cal"); });
        ASSERT_FALSE(original.isEmpty());
        // The window's own calibration, which a transfer leaves as it is.
        CalibrationDataClass& windowCal = EnsureCalibration(InstInfo(0));
        windowCal.DeviceType = DeviceNerio2;
        windowCal.Label = "the window's";
    }

    SimulatedSensor& sim() { return windows.Sim(0); }

    QStringList SensorFile(const QString& name)
    {
        QStringList lines;
        sim().WithConversation([&](SensorConversation& sensor) { lines = sensor.File(name); });
        return lines;
    }

    // The model's test calibration with the sensor's serial number and a new
    // label, as a file the user picks.
    QStringList NewCalibration(const QString& label = "Lake gauge")
    {
        QStringList lines = DefaultCalibrationText(DeviceNerio2);
        for (QString& line : lines) {
            if (line.startsWith("Serial="))
                line = "Serial=" + sim().Serial();
            else if (line.startsWith("Label="))
                line = "Label=" + label;
        }
        return lines;
    }

    // The file the user picked.
    QString Pick(const QStringList& lines, const QString& name = "new.cal")
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((lines.join("\r\n") + "\r\n").toLatin1());
        file.close();
        return path;
    }

    // Both steps of the send, as the calibrate command takes them around the
    // user's choice of the file.
    CalSendResult Send(const QString& path)
    {
        PrepareSendToPlurex(Window(0));
        CalSendOptions options;
        options.calibrationFile = path;
        const CalSendResult sent = SendCalFileToPlurex(Window(0), options);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
        EXPECT_TRUE(user.questions().empty());
        return sent;
    }

    void ExpectWindowCalibrationKept() { EXPECT_EQ(InstInfo(0).Calibration->Label, "the window's"); }

    // What the sensor received once it has received at least the given text.
    QByteArray ReceivedOnce(const QByteArray& end)
    {
        PollUntil([&] { return sim().Received().endsWith(end); }, std::chrono::seconds(30));
        return sim().Received();
    }

    QTemporaryDir folder;
    FakeUserServices user;
    SensorWindows windows{DeviceNerio2};
    QStringList original;
};

TEST_F(CalSendPlurexTest, TheFileIsTypedIntoTheSensorWhichMakesItItsCalibration)
{
    TransferTicks ticks({0});
    const QStringList lines = NewCalibration();
    const CalSendResult sent = Send(Pick(lines));
    EXPECT_EQ(sent.outcome, CalSendOutcome::Stored);
    EXPECT_TRUE(sent.messages.isEmpty()) << sent.messages.join('\n').toStdString();

    EXPECT_EQ(sim().Received(), "STOP\rcapture tmp.tmp\r" + (lines.join('\r') + '\r').toLatin1() +
                                    "\x03\\ del cal.cal\r\\ ren tmp.tmp cal.cal\rsendcal\r");
    EXPECT_EQ(SensorFile("cal.cal"), lines);
    sim().WithConversation([](SensorConversation& sensor) {
        EXPECT_EQ(sensor.Calibration().Calibration().Label, "Lake gauge");
    });
    EXPECT_FALSE(user.progressVisible());
    ExpectWindowCalibrationKept();
    EXPECT_EQ(InstInfo(0).PendingCommand, "");
}

// A file that is not this sensor's calibration, or could run as commands, is
// refused before anything but "STOP" reaches the sensor.
TEST_F(CalSendPlurexTest, AFileThatDoesNotBelongToTheSensorIsRefused)
{
    struct Case {
        const char* name;
        std::function<QStringList()> lines;
        QString why;
    };
    const Case cases[] = {
        {"another model", [] { return DefaultCalibrationText(DeviceNerio4); },
         "it is not a calibration of the connected Nerio-2."},
        {"another unit",
         [this] {
             QStringList lines = NewCalibration();
             lines.replaceInStrings(QRegularExpression("^Serial=.*"), "Serial=N20001");
             return lines;
         },
         "it is the calibration of serial number N20001, not of the connected instrument (" + sim().Serial() +
             ")."},
        {"an ETX in a line", [this] { return NewCalibration("Lake\x03gauge"); },
         "line 4 holds a control character, which the instrument would take as a command."},
    };
    TransferTicks ticks({0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.ClearRecords();
        const qsizetype before = sim().Received().size();
        const QString path = Pick(c.lines());
        const CalSendResult sent = Send(path);
        EXPECT_EQ(sent.outcome, CalSendOutcome::Failed);
        EXPECT_EQ(sent.messages, QStringList{"The calibration file " + path + " was not sent: " + c.why});
        // "STOP" leaves at the sensor's pace, over several ticks.
        PollUntil([&] { return sim().Received().size() >= before + 5; }, std::chrono::seconds(30));
        EXPECT_EQ(sim().Received().mid(before), "STOP\r");
        EXPECT_EQ(SensorFile("cal.cal"), original);
    }
}

TEST_F(CalSendPlurexTest, StopEndsTheCaptureAndKeepsTheSensorsCalibration)
{
    TransferTicks ticks({0});
    const QStringList lines = NewCalibration();
    user.PressStopAtProgressStep(2);
    const CalSendResult sent = Send(Pick(lines));
    EXPECT_EQ(sent.outcome, CalSendOutcome::Failed);
    EXPECT_EQ(sent.messages, QStringList{Interrupted});
    const QByteArray received = ReceivedOnce("\x03");
    EXPECT_TRUE(received.endsWith('\x03'));
    EXPECT_FALSE(received.contains("del"));
    EXPECT_EQ(SensorFile("cal.cal"), original);
    EXPECT_EQ(SensorFile("tmp.tmp"), lines.mid(0, 2));
    ExpectWindowCalibrationKept();

    // The sensor listens to commands again.
    EXPECT_TRUE(UploadCalFromPlurex(Window(0)));
    EXPECT_EQ(InstInfo(0).Calibration->Label, "River gauge");
}

TEST_F(CalSendPlurexTest, ASilentSensorFailsTheCheckAndKeepsItsCalibration)
{
    TransferTicks ticks({0});
    sim().SetSilent(true);
    const CalSendResult sent = Send(Pick(NewCalibration()));
    EXPECT_EQ(sent.outcome, CalSendOutcome::Failed);
    EXPECT_EQ(sent.messages, QStringList{"The instrument did not send its calibration back, so the transfer "
                                         "could not be checked.  You may need to send it again."});
    sim().SetSilent(false);
    EXPECT_EQ(SensorFile("cal.cal"), original);
    ExpectWindowCalibrationKept();
}

} // namespace
