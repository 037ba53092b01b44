// What the user meets while a calibration goes into a simulated sensor: the
// questions, where they are centred, and the messages in their order, for
// each family.

#include "instdialogs/CalSendToInstrument.h"
#include "calibration/BinaryCalImage.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "support/FakeUserServices.h"
#include "support/SimulatedSensorCalibration.h"
#include "support/instrument/SensorWindows.h"
#include "support/instrument/TransferTicks.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// These texts are compared character by character, so the two blanks between sentences are part of
// what is expected.
const QString NotCompletelyLoaded =
    "The calibration was not completely loaded.  You should send it again or reset the instrument to restore "
    "its internal calibration.";
const QString TryAgainQuestion =
    "Data were not received properly from the instrument.  Check the connections and try again.  If you "
    "cancel, you must close the calibration dialog and reconnect to the instrument.";

class CalSendToInstrumentTest : public ::testing::Test {
protected:
    // The sensor's own calibration, as the calibration dialog would revise it.
    static CalibrationDataClass SensorsCalibration(SimulatedSensor& sim)
    {
        CalibrationDataClass cal;
        // The copy is taken inside the callback, where the simulated sensor hands out its state.
        // The test then works on its own calibration and leaves the sensor's untouched.
        sim.WithConversation([&](SensorConversation& sensor) { cal = sensor.Calibration().Stored(); });
        cal.CheckAndUpdateAll();
        return cal;
    }

    // The Corvo's own calibration, read from its image.
    static CalibrationDataClass ImageCalibration(SimulatedSensor& sim)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("image.bin");
        QFile file(path);
        // ASSERT_TRUE returns without a value, so it cannot be used in a function that returns
        // one. A failure here is recorded and the helper carries on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sim.CalibrationImage());
        // The image is loaded by its path, so it has to be flushed to disk first. The folder and
        // the image are removed when the function returns, by which time cal is filled.
        file.close();
        CalibrationDataClass cal;
        cal.DeviceType = DeviceCCorvo;
        EXPECT_TRUE(LoadBinaryCalFile(path, cal));
        return cal;
    }

    CalSendOptions Options()
    {
        CalSendOptions options;
        options.owner = &dialog;
        return options;
    }

    // Checks both the wish to be centred and the owner itself, which must be the very object that
    // Options() passed in.
    void ExpectCentredOnTheDialog(const FakeUserServices::Question& question) const
    {
        EXPECT_TRUE(question.centreOnOwner);
        EXPECT_EQ(question.owner, &dialog);
    }

    // A plain QObject is enough, since the tests only compare its address.
    QObject dialog; // stands in for the calibration dialog
    FakeUserServices user;
};

// Runs the same send twice with the two possible answers. In both cases the calibration is loaded
// and verified and the question is asked once; only the answer decides between Stored and
// LoadedNotStored, and whether the store command goes out.
TEST_F(CalSendToInstrumentTest, ALumivaneStoresTheCalibrationOnlyWhenTheUserSaysSo)
{
    for (const int answer : {AnswerYes, AnswerNo}) {
        SCOPED_TRACE(answer);
        // A new sensor for each pass, so the store command of the Yes pass cannot turn up among
        // the commands of the No pass.
        SensorWindows windows{DeviceLumivane4};
        ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
        TransferTicks ticks({0});
        CalibrationDataClass cal = SensorsCalibration(windows.Sim(0));
        cal.DepthCal = 0.75f;
        // The fake services live through both passes. Without this the second pass would count two
        // questions instead of one.
        user.ClearRecords();
        // Answers are queued beforehand, because the question is asked and answered inside the
        // send.
        user.QueueAnswers({answer});

        EXPECT_EQ(SendToLV(cal, Window(0), Options()),
                  answer == AnswerYes ? CalSendOutcome::Stored : CalSendOutcome::LoadedNotStored);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
        ASSERT_EQ(user.questions().size(), 1u);
        const FakeUserServices::Question& store = user.questions()[0];
        EXPECT_EQ(store.text,
                  "The calibration has been loaded and verified.  Store it in the Lumivane-4's nonvolatile "
                  "memory?");
        EXPECT_EQ(store.captions, (QStringList{"Yes", "No", ""}));
        EXPECT_EQ(store.defaultAnswer, AnswerYes);
        ExpectCentredOnTheDialog(store);
        // The list is searched for a whole command in exactly this spelling, with upper and lower
        // case kept apart.
        EXPECT_EQ(windows.Sim(0).Commands().contains("storegcf"), answer == AnswerYes);
        EXPECT_FALSE(user.progressVisible());
    }
}

// A failed read-back asks whether to try again, centred on the screen; Cancel
// ends the send with its message and asks nothing about storing.
TEST_F(CalSendToInstrumentTest, ALumivaneReadBackThatFailsAsksWhetherToTryAgain)
{
    SensorWindows windows{DeviceLumivane4};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    TransferTicks ticks({0});
    CalibrationDataClass cal = SensorsCalibration(windows.Sim(0));
    QTimer disconnect; // every read-back fails once it began
    // Looks every millisecond whether a read-back is running and closes the port state only then.
    // The load before it goes through undisturbed, so it is the read-back that fails, also when it
    // is tried again.
    QObject::connect(&disconnect, &QTimer::timeout, [] {
        if (InstInfo(0).VerifyingCal)
            Window(0).OnPort.PortClosed();
    });
    disconnect.start(1);
    // The first button, "Try Again", answers as Yes and the second, "Cancel", as No. The queue
    // therefore gives one more attempt and then ends the send, which makes two questions in all.
    user.QueueAnswers({AnswerYes, AnswerNo});

    EXPECT_EQ(SendToLV(cal, Window(0), Options()), CalSendOutcome::Failed);
    EXPECT_EQ(user.questionTexts(), (QStringList{TryAgainQuestion, TryAgainQuestion}));
    EXPECT_EQ(user.questions()[0].captions, (QStringList{"Try Again", "Cancel", ""}));
    EXPECT_EQ(user.questions()[0].defaultAnswer, AnswerYes);
    EXPECT_FALSE(user.questions()[0].centreOnOwner);
    EXPECT_EQ(user.messages(), QStringList{NotCompletelyLoaded});
    EXPECT_FALSE(user.progressVisible());
    // Undoes the PortClosed() of the timer, since the window is shared and is still in use while
    // the simulated sensor is taken down.
    Window(0).OnPort.SensorBecameOwn(Window(0).Record.Instrument);
}

TEST_F(CalSendToInstrumentTest, ALumivaneCalibrationThatCannotBeSentIsReportedWithoutAQuestion)
{
    SensorWindows windows{DeviceLumivane4};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    CalibrationDataClass cal = SensorsCalibration(windows.Sim(0));
    // The values still come from the connected Lumivane-4; only the type is changed, so the
    // refusal rests on the type alone. It comes before anything is sent, which is why this test
    // needs no ticks.
    cal.DeviceType = DeviceLumivane6;

    EXPECT_EQ(SendToLV(cal, Window(0), Options()), CalSendOutcome::Failed);
    EXPECT_EQ(
        user.messages(),
        QStringList{"The calibration (Lumivane-6) does not match the connected instrument (Lumivane-4); it "
                    "was not sent."});
    EXPECT_TRUE(user.questions().empty());
}

TEST_F(CalSendToInstrumentTest, ACorvoThatSavedTheImageSaysSoOnTheDialog)
{
    SensorWindows windows{DeviceCCorvo};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    TransferTicks ticks({0});
    CalibrationDataClass cal = ImageCalibration(windows.Sim(0));

    // Unlike a Lumivane, a Corvo is not followed by a question about storing. A successful send is
    // already stored, and the only box is a notice with an OK button.
    EXPECT_EQ(SendToXCorvo(cal, Window(0), Options()), CalSendOutcome::Stored);
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
    ASSERT_EQ(user.questionTexts(), QStringList{"The calibration was successfully loaded and stored."});
    EXPECT_EQ(user.questions()[0].captions, (QStringList{"OK", "", ""}));
    ExpectCentredOnTheDialog(user.questions()[0]);
}

TEST_F(CalSendToInstrumentTest, ACorvoImageThatCannotBeWrittenShowsBothReasonsInOrder)
{
    SensorWindows windows{DeviceCCorvo};
    ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
    CalibrationDataClass cal = ImageCalibration(windows.Sim(0));
    cal.DepthCal = 1e30f; // far outside what the image holds

    EXPECT_EQ(SendToXCorvo(cal, Window(0), Options()), CalSendOutcome::Failed);
    // The first message names the parameter that did not fit, the second says what became of the
    // send. Their order is part of the check, and the user is asked nothing.
    EXPECT_EQ(user.messages(),
              (QStringList{"Storing of the calibration was interrupted because of an error saving the Depth "
                           "Calibration parameter(s).",
                           "The calibration was not sent to the instrument because of an error in the "
                           "calibration parameters."}));
    EXPECT_TRUE(user.questions().empty());
}

class PlurexSendTest : public CalSendToInstrumentTest {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its sensor.
        ASSERT_TRUE(windows.Started()) << windows.Error().toStdString();
        // The send compares the serial number in the chosen file with the one of the connected
        // instrument, so the record has to carry the simulated sensor's number.
        InstInfo(0).Instrument.Serial = windows.Sim(0).Serial();
    }

    // A calibration file of the connected sensor, or of another unit.
    QString CalibrationFile(const QString& serial)
    {
        // Starts from the default text for this sensor type and replaces only the serial line, so
        // that "N20001" yields "Serial=N20001". Two files made this way differ in nothing but the
        // serial number and their name.
        QStringList lines = DefaultCalibrationText(DeviceNerio2);
        for (QString& line : lines) {
            if (line.startsWith("Serial="))
                line = "Serial=" + serial;
        }
        const QString path = folder.filePath(serial + ".cal");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is closed, and so written out, when it goes out of scope, before the caller can
        // use the path.
        file.write((lines.join("\r\n") + "\r\n").toLatin1());
        return path;
    }

    // What the sensor received once it has received at least the given text.
    QByteArray ReceivedOnce(const QByteArray& end)
    {
        // Gives up after 30 seconds and returns whatever has arrived, so a failing comparison
        // shows the text that was really received.
        PollUntil([&] { return windows.Sim(0).Received().endsWith(end); }, std::chrono::seconds(30));
        return windows.Sim(0).Received();
    }

    SensorWindows windows{DeviceNerio2};
    QTemporaryDir folder;
    // Only fills the parameter of SendToPlurex. What goes to this sensor comes from the file the
    // user picks.
    CalibrationDataClass unused;
};

// The sensor stops logging before the user picks the file; without a file
// nothing else reaches it.
TEST_F(PlurexSendTest, NoFileChosenSendsOnlyStop)
{
    TransferTicks ticks({0});
    EXPECT_EQ(SendToPlurex(unused, Window(0), Options()), CalSendOutcome::Failed);
    ASSERT_EQ(user.fileRequests().size(), 1u);
    EXPECT_EQ(user.fileRequests()[0].title, "Select Calibration File");
    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_EQ(ReceivedOnce("STOP\r"), "STOP\r");
}

TEST_F(PlurexSendTest, TheChosenFileIsSentOrItsRefusalShown)
{
    TransferTicks ticks({0});
    const QString own = CalibrationFile(windows.Sim(0).Serial());
    user.QueueFilesToOpen({own});
    EXPECT_EQ(SendToPlurex(unused, Window(0), Options()), CalSendOutcome::Stored);
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
    // Checks the beginning and, through the wait, the end of the transfer. The lines of the file
    // in between are not compared.
    EXPECT_TRUE(ReceivedOnce("sendcal\r").startsWith("STOP\rcapture tmp.tmp\r"));

    const QString other = CalibrationFile("N20001");
    user.QueueFilesToOpen({other});
    EXPECT_EQ(SendToPlurex(unused, Window(0), Options()), CalSendOutcome::Failed);
    EXPECT_EQ(user.messages(), QStringList{"The calibration file " + other +
                                           " was not sent: it is the calibration of serial number N20001, "
                                           "not of the connected instrument (" +
                                           windows.Sim(0).Serial() + ")."});
    EXPECT_TRUE(user.questions().empty());
}

} // namespace
