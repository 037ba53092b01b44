// Downloading casts through the download dialog's controls, end to end: a
// simulated sensor behind a pseudo-terminal sends its casts a line at a
// time, the window's own tick writes the raw and the calibrated files. What
// the user must be able to trust: a cast reported downloaded is in its files
// whole; anything else says so and keeps what arrived; the window always
// leaves download mode with its sensor stopped.

#include "instdialogs/CastDownload.h"
#include "CastDownloadFixture.h"
#include "app/WindowTick.h"
#include "calibration/CalibrationDataClass.h"
#include "datafiles/DatFileHeader.h"
#include "datafiles/RawConverter.h"
#include "instdialogs/forms/TransferFilesForm.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/link/SerialPorts.h"
#include "support/FakeUserServices.h"
#include "support/FillingDisk.h"
#include "support/ManualSteadyClock.h"
#include "support/SpecialFiles.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A message compared as a standard string, so that a failure prints it.
std::string MessagesText(const QStringList& texts)
{
    return texts.join(u'\n').toStdString();
}
std::string MessagesText(const QString& text)
{
    return text.toStdString();
}

// The last `count` lines of a text file.
QList<QByteArray> LastLines(const QString& path, int count)
{
    QList<QByteArray> lines = ReadBytes(path).trimmed().split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    return lines.mid(std::max<qsizetype>(0, lines.size() - count));
}

class CastDownloadTest : public ::testing::TestWithParam<DeviceType>, public CastDownloadFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartSensor(GetParam())); }
    void TearDown() override { StopSensor(); }

    void ExpectOutOfDownloadMode()
    {
        EXPECT_FALSE(InstInfo(0).Downloading);
        EXPECT_EQ(InstInfo(0).State, StateStopped);
        EXPECT_EQ(InstInfo(0).Files.RawFileNum, 0);
        EXPECT_EQ(InstInfo(0).Files.DatFileNum, 0);
    }
    void ExpectWholeCast(int number, int lines)
    {
        const QString raw = Base() + QString::number(number) + ".raw";
        const QByteArray bytes = ReadBytes(raw);
        const QByteArray cast = CastBytes(number);
        EXPECT_TRUE(bytes.endsWith(cast)) << number;
        const QByteArray header = bytes.left(bytes.size() - cast.size());
        EXPECT_FALSE(header.isEmpty());
        EXPECT_FALSE(header.contains("End of cast"));

        // The calibrated file holds what the converter makes of the raw file.
        const QString converted = folder.filePath(QStringLiteral("converted%1.dat").arg(number));
        ASSERT_EQ(
            ConvertRawToDat(raw, converted, EnsureCalibration(InstInfo(0)), CancellationToken(), false).error,
            ConversionOk);
        EXPECT_EQ(LastLines(Base() + QString::number(number) + ".dat", lines), LastLines(converted, lines));
        EXPECT_TRUE(ReadBytes(Base() + QString::number(number) + ".dat")
                        .contains(QStringLiteral("Instrument Cast %1").arg(number).toLatin1()));
    }
};

TEST_P(CastDownloadTest, TwoCastsBecomeWholeRawAndCalibratedFiles)
{
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    DownloadAll(form);
    EXPECT_EQ(Label(form, "Status"), "Transfer Complete");
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('|').toStdString();
    ExpectWholeCast(1, 30);
    ExpectWholeCast(2, 40);
    EXPECT_TRUE(form->findChild<QTreeWidget*>("DirList")->selectedItems().isEmpty());
    EXPECT_EQ(Button(form, "transfer_button")->text(), "Download");
    ExpectOutOfDownloadMode();
}

TEST_P(CastDownloadTest, StopInTheSecondCastKeepsTheFirstWhole)
{
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Label(form, "Status").startsWith("Cast 2:")) {
            Button(form, "transfer_button")->click(); // reads "Stop"
            watch.stop();
        }
    });
    watch.start(5);
    DownloadAll(form);
    EXPECT_EQ(Label(form, "Status"), "Transfer Cancelled");
    EXPECT_TRUE(user.messages().isEmpty());
    ExpectWholeCast(1, 30);
    const QByteArray second = ReadBytes(Base() + "2.raw");
    EXPECT_FALSE(second.contains("End of cast"));
    EXPECT_TRUE(CastBytes(2).startsWith(second.mid(second.indexOf(CastBytes(2).left(10)))));
    EXPECT_EQ(form->findChild<QTreeWidget*>("DirList")->selectedItems().size(), 1); // cast 2 stays selected
    ExpectOutOfDownloadMode();
    const QString abort = GetParam() == DeviceLumivane6 ? "stop" : "\x03";
    EXPECT_TRUE(PollUntil([&] { return Sim().Commands().contains(abort); }, 2s));
}

TEST_P(CastDownloadTest, ACastWithoutItsEndIsReportedAfterTheSensorFellSilent)
{
    Sim().WithConversation([](SensorConversation& sensor) { sensor.SetCastEndMarker(false); });
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    DownloadAll(form);
    EXPECT_EQ(Label(form, "Status"), "Transfer Failed");
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages().front().startsWith("The sensor sent nothing for 30 seconds while cast 1"));
    EXPECT_TRUE(ReadBytes(Base() + "1.raw").endsWith(CastBytes(1)));
    EXPECT_FALSE(QFile::exists(Base() + "2.raw"));
    ExpectOutOfDownloadMode();
}

TEST_P(CastDownloadTest, AHangUpEndsTheDownloadKeepingWhatArrived)
{
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    QTimer watch;
    QElapsedTimer sinceHangUp;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Label(form, "Status").startsWith("Cast 1:")) {
            Sim().HangUp();
            sinceHangUp.start();
            watch.stop();
        }
    });
    watch.start(5);
    DownloadAll(form);
    // The download ends at once, not after waiting for input from a gone port.
    EXPECT_LT(sinceHangUp.elapsed(), DownloadLimits::QuietInputMs);
    EXPECT_EQ(Label(form, "Status"), "Transfer Failed");
    // The window tells the lost sensor once, with where what arrived is: its
    // tick posts the message, which comes once the event loop runs.
    ASSERT_TRUE(PollUntil([&] { return !user.messages().isEmpty(); }, 10s));
    QCoreApplication::processEvents();
    ASSERT_EQ(user.messages().size(), 1) << user.messages().join(u'\n').toStdString();
    EXPECT_TRUE(user.messages().front().contains(" lost its connection to the " + DeviceTypeName(GetParam())))
        << user.messages().front().toStdString();
    EXPECT_TRUE(user.messages().front().contains("The data received until then is in the log."))
        << user.messages().front().toStdString();
    EXPECT_GT(ReadBytes(Base() + "1.raw").size(), 0);
    EXPECT_FALSE(InstInfo(0).Downloading);
    EXPECT_EQ(InstInfo(0).State, StateConnectionLost);
    EXPECT_TRUE(Window(0).OutgoingText.isEmpty()); // nothing waits for the next sensor
    // Nothing that would ask the gone sensor can be pressed; the rest can.
    for (const char* name : {"transfer_button", "ClearButton", "RefreshButton"})
        EXPECT_FALSE(form->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char* name : {"SelectAllButton", "BrowseButton", "CancelCmnd"})
        EXPECT_TRUE(form->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled()) << name;
}

// A name that is free but where no file can be made: it leads into a folder
// that is not there.
TEST_P(CastDownloadTest, ACastFileThatCannotBeCreatedIsNamedAndEarlierCastsStay)
{
    ASSERT_TRUE(QFile::link(folder.filePath("gone/Run2.raw"), Base() + "2.raw"));
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    DownloadAll(form);
    EXPECT_EQ(Label(form, "Status"), "Transfer Failed");
    EXPECT_EQ(user.messages(), QStringList{Base() + "2.raw was not written: the folder does not exist."});
    ExpectWholeCast(1, 30);
    ExpectOutOfDownloadMode();
}

TEST_P(CastDownloadTest, AFullDiskIsNamedWithTheFilesLeftIncomplete)
{
    // Cast 2's calibrated file lies on a disk that fills up after its header,
    // in its first data line.
    qsizetype header = 0;
    for (const QString& line :
         DatHeaderLines(EnsureCalibration(InstInfo(0)), "Instrument Cast 2", QDateTime::currentDateTime()))
        header += line.size() + 2;
    const ScopedFillingDisk disk(header + 20, "Run2.dat");
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    DownloadAll(form);
    EXPECT_EQ(Label(form, "Status"), "Transfer Failed");
    // The rest of the cast reaches the raw file while the download waits for
    // the input to go quiet: the message says whether its end did.
    const bool rawWhole = ReadBytes(Base() + "2.raw").endsWith(CastBytes(2));
    const QString kept = rawWhole ? "Downloaded whole: " + Base() + "1.raw, " + Base() + "1.dat, " + Base() +
                                        "2.raw.\nIncomplete, holding what arrived: " + Base() + "2.dat."
                                  : "Downloaded whole: " + Base() + "1.raw, " + Base() +
                                        "1.dat.\nIncomplete, holding what arrived: " + Base() + "2.raw, " +
                                        Base() + "2.dat.";
    EXPECT_EQ(MessagesText(user.messages()), MessagesText("Cast 2 could not be written whole to " + Base() +
                                                          "2.dat: no space left on the device.\n\n" + kept));
    ExpectWholeCast(1, 30);
    ExpectOutOfDownloadMode();
}

// A cast's files are both opened before either is emptied: Run2.dat, given
// to a named pipe while cast 1 downloads, is refused when cast 2's turn
// comes, before cast 2 is asked for, and the earlier Run2.raw stays whole.
TEST_P(CastDownloadTest, ACastsFilesAreBothOpenedBeforeEitherIsEmptied)
{
    QFile earlier(Base() + "2.raw");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier cast\r\n") == 17);
    earlier.close();
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    const qsizetype heardBefore = Sim().Commands().size();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Sim().Commands().mid(heardBefore).contains("DOWNLOAD,1")) {
            EXPECT_TRUE(MakeNamedPipe(Base() + "2.dat"));
            watch.stop();
        }
    });
    watch.start(5);
    user.QueueAnswers({AnswerYes}); // overwrite Run2.raw
    DownloadAll(form);
    EXPECT_EQ(Label(form, "Status"), "Transfer Failed");
    EXPECT_EQ(MessagesText(user.messages()),
              MessagesText(Base() + "2.dat is a named pipe, not a file: nothing was written."));
    const QString abort = GetParam() == DeviceLumivane6 ? "stop" : "\x03";
    EXPECT_TRUE(PollUntil([&] { return Sim().Commands().mid(heardBefore).contains(abort); }, 5s));
    EXPECT_EQ(MessagesText(Sim().Commands().mid(heardBefore)),
              MessagesText(QStringList{"DOWNLOAD,1", abort}));
    EXPECT_EQ(ReadBytes(Base() + "2.raw"), "an earlier cast\r\n");
    ExpectWholeCast(1, 30);
    ExpectOutOfDownloadMode();
}

// A name given to a named pipe while the overwrite question waits for its
// answer is refused all the same, before the sensor is asked for any cast:
// nothing is sent, and no file of the download is written.
TEST_P(CastDownloadTest, ANameGivenToAPipeDuringTheQuestionIsRefusedBeforeAnyCast)
{
    QFile earlier(Base() + "1.raw");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier cast\r\n") == 17);
    earlier.close();
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    const qsizetype heardBefore = Sim().Commands().size();
    user.OnQuestion([&](const QString&) { EXPECT_TRUE(MakeNamedPipe(Base() + "2.dat")); });
    user.QueueAnswers({AnswerYes}); // overwrite Run1.raw
    DownloadAll(form);
    EXPECT_EQ(user.questionTexts(), QStringList{"Run1.raw already exists.  Overwrite it?"});
    EXPECT_EQ(user.messages(),
              QStringList{Base() + "2.dat is a named pipe, not a file: nothing was written."});
    EXPECT_EQ(Label(form, "Status"), "Transfer Failed");
    EXPECT_EQ(Sim().Commands().mid(heardBefore), QStringList());
    EXPECT_EQ(ReadBytes(Base() + "1.raw"), "an earlier cast\r\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"Run1.raw", "Run2.dat"}));
    ExpectOutOfDownloadMode();
}

// Download takes the selected casts, so it is enabled only while one is
// selected: not once the user took the selection back, nor once the list
// was emptied (the directory of a memory emptied meanwhile loaded, or the
// dialog's own Delete All), whatever was selected before. Pressed then, it
// sends the sensor nothing (not even "stop"), writes no file and leaves the
// status line as it was.
TEST_P(CastDownloadTest, DownloadIsEnabledOnlyWhileACastIsSelected)
{
    enum class Emptied { SelectionTakenBack, MemoryEmptiedMeanwhile, DeleteAll };
    for (const Emptied emptied :
         {Emptied::SelectionTakenBack, Emptied::MemoryEmptiedMeanwhile, Emptied::DeleteAll}) {
        SCOPED_TRACE(static_cast<int>(emptied));
        Sim().WithConversation([](SensorConversation& sensor) { sensor.SetCasts({{1, 30}, {2, 40}}); });
        TransferFilesForm* form = OpenLoaded();
        ASSERT_TRUE(form);
        auto* list = form->findChild<QTreeWidget*>("DirList");
        form->findChild<QLineEdit*>("FileName_text")->setText(Base());
        EXPECT_FALSE(Button(form, "transfer_button")->isEnabled()); // as it opened
        list->selectAll();
        EXPECT_TRUE(Button(form, "transfer_button")->isEnabled());
        switch (emptied) {
        case Emptied::SelectionTakenBack:
            list->clearSelection();
            break;
        case Emptied::MemoryEmptiedMeanwhile:
            Sim().WithConversation([](SensorConversation& sensor) { sensor.SetCasts({}); });
            Button(form, "RefreshButton")->click();
            break;
        case Emptied::DeleteAll:
            user.QueueAnswers({AnswerYes});
            Button(form, "ClearButton")->click();
            ASSERT_EQ(user.questions().size(), 1u);
            user.ClearRecords();
            break;
        }
        ASSERT_TRUE(PollUntil([&] { return Label(form, "Status") == " Loaded"; }, 10s));
        EXPECT_EQ(list->topLevelItemCount(), emptied == Emptied::SelectionTakenBack ? 2 : 0);
        EXPECT_FALSE(Button(form, "transfer_button")->isEnabled());
        const QStringList heard = Sim().Commands();
        Button(form, "transfer_button")->click();
        EXPECT_EQ(Window(0).OutgoingText, QString());
        EXPECT_EQ(Label(form, "Status"), " Loaded");
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('|').toStdString();
        EXPECT_TRUE(user.questions().empty());
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
        EXPECT_FALSE(InstInfo(0).Downloading);
        EXPECT_EQ(Sim().Commands(), heard);
        delete form;
    }
}

// A download refused before the sensor was asked for anything no longer
// reads as the earlier download's "Transfer Complete": a check that
// refuses it says "Transfer Failed" beside its message, and the overwrite
// question answered Cancel says "Transfer Cancelled".
TEST_P(CastDownloadTest, ARefusedDownloadNoLongerReadsAsTheEarlierOnesEnd)
{
    enum class Refusal { SensorSampling, NoSuchFolder, AFolderInACastFilesPlace, OverwriteCancelled };
    const struct {
        Refusal refusal;
        QString status;
        QStringList told;
        QStringList asked;
    } cases[] = {
        {Refusal::SensorSampling,
         "Transfer Failed",
         {"Downloading cannot begin if the instrument is already sending data.  Use the Stop command before "
          "proceeding."},
         {}},
        {Refusal::NoSuchFolder,
         "Transfer Failed",
         {"The file path could not be found.  Specify a valid path."},
         {}},
        {Refusal::AFolderInACastFilesPlace,
         "Transfer Failed",
         {Base() + "1.raw is a folder, not a file: nothing was written."},
         {}},
        {Refusal::OverwriteCancelled,
         "Transfer Cancelled",
         {},
         {"2 raw files and 2 calibrated files already exist.  Overwrite them?"}},
    };
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    DownloadAll(form);
    ASSERT_EQ(Label(form, "Status"), "Transfer Complete");
    // The download's end ("stop") has reached the sensor.
    ASSERT_TRUE(PollUntil([] { return Window(0).OutgoingText.isEmpty(); }, 10s));
    ASSERT_TRUE(Sim().WaitForCommand(GetParam() == DeviceLumivane6 ? "stop" : "\x03", 10s));
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.refusal));
        user.ClearRecords();
        QString base = Base();
        QDir aside(folder.path());
        switch (c.refusal) {
        case Refusal::SensorSampling:
            InstInfo(0).State = StateSampling;
            break;
        case Refusal::NoSuchFolder:
            base = folder.filePath("gone/Run");
            break;
        case Refusal::AFolderInACastFilesPlace:
            ASSERT_TRUE(aside.rename("Run1.raw", "kept1.raw"));
            ASSERT_TRUE(aside.mkdir("Run1.raw"));
            break;
        case Refusal::OverwriteCancelled:
            user.QueueAnswers({AnswerCancel});
            break;
        }
        const QStringList heard = Sim().Commands();
        form->findChild<QTreeWidget*>("DirList")->selectAll();
        form->findChild<QLineEdit*>("FileName_text")->setText(base);
        Button(form, "transfer_button")->click();
        EXPECT_EQ(Label(form, "Status"), c.status);
        EXPECT_EQ(user.messages(), c.told);
        EXPECT_EQ(user.questionTexts(), c.asked);
        EXPECT_EQ(Window(0).OutgoingText, QString());
        EXPECT_EQ(Sim().Commands(), heard);
        // Put back for the next case.
        if (c.refusal == Refusal::SensorSampling)
            InstInfo(0).State = StateStopped;
        if (c.refusal == Refusal::AFolderInACastFilesPlace) {
            ASSERT_TRUE(aside.rmdir("Run1.raw"));
            ASSERT_TRUE(aside.rename("kept1.raw", "Run1.raw"));
        }
    }
}

// The sensor disconnected while the overwrite question is open: answered
// Yes all the same, nothing is asked of it, no file is touched, and the
// status line says the sensor is not connected.
TEST_P(CastDownloadTest, ASensorDisconnectedDuringTheOverwriteQuestionIsAskedNothing)
{
    QFile earlier(Base() + "1.raw");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier cast\r\n") == 17);
    earlier.close();
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    user.OnQuestion([](const QString&) { ClosePort(Window(0)); });
    user.QueueAnswers({AnswerYes});
    DownloadAll(form);
    user.OnQuestion({});
    EXPECT_EQ(user.questionTexts(), QStringList{"Run1.raw already exists.  Overwrite it?"});
    EXPECT_EQ(Window(0).OutgoingText, QString());
    EXPECT_FALSE(InstInfo(0).Downloading);
    EXPECT_EQ(ReadBytes(Base() + "1.raw"), "an earlier cast\r\n");
    EXPECT_EQ(Label(form, "Status"), "The " + DeviceTypeName(GetParam()) + " is not connected.");
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('|').toStdString();
}

// The window disconnected while a cast downloads: the download ends saying
// the port closed, and its end ("stop") is not left waiting to go out to
// the next sensor on the port.
TEST_P(CastDownloadTest, ADisconnectDuringADownloadLeavesNothingForTheNextSensor)
{
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Label(form, "Status").startsWith("Cast 1:")) {
            ClosePort(Window(0));
            watch.stop();
        }
    });
    watch.start(5);
    DownloadAll(form);
    EXPECT_EQ(Label(form, "Status"), "Transfer Failed");
    EXPECT_EQ(user.messages(),
              QStringList{"The port closed while cast 1 was downloading. Its files keep what arrived."});
    EXPECT_EQ(Window(0).OutgoingText, QString());
    EXPECT_FALSE(InstInfo(0).Downloading);
}

INSTANTIATE_TEST_SUITE_P(Families, CastDownloadTest, ::testing::Values(DeviceLumivane6, DeviceNerio4),
                         [](const auto& info) {
                             return info.param == DeviceLumivane6 ? "Lumivane6" : "Nerio4";
                         });

} // namespace
