// The program's start with windows: the first-run notice and the
// release-notes question once, the first window, the connection the
// preferences ask for, and which running copy the program is, with what
// taking its number finds: the logs of a run that ended without closing
// them, and temporary folders that cannot be written.

#include "app/forms/ProgramStart.h"
#include "MainWindowFixture.h"
#include "app/InstanceRegistration.h"
#include "app/Startup.h"
#include "app/forms/AboutVarkonLabs.h"
#include "calibration/CalibrationDataClass.h"
#include "filecommands/LogFiles.h"
#include "instdialogs/forms/CalReminderForm.h"
#include "instrument/WindowCalibration.h"
#include "instrument/link/SerialPorts.h"
#include "instrument/link/WindowLogs.h"
#include "processing/CalibratedSample.h"
#include "support/ModalDriver.h"
#include "support/SimulatedSensor.h"
#include "support/instrument/QueuedLines.h"
#include "util/ProgramFolders.h"
#include "util/SerialLink.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

class ProgramStartTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The sigma correction needs no table file: no parameters dialog
        // waits at the start unless a test names a missing one.
        SaveSetting("Sigma", "aStar", "0.05");
    }

    // One start of the program and its end, as a user runs it.
    void StartAndEnd()
    {
        InstanceRegistration instance;
        const int slot = StartProgram(instance);
        ASSERT_EQ(slot, 0);
        EXPECT_TRUE(WindowInUse(0));
        EXPECT_TRUE(Form(0).isVisible());
        ASSERT_TRUE(Form(0).close());
    }
};

TEST_F(ProgramStartTest, TheFirstStartTellsAndAsksOnceAndTheSecondNeither)
{
    DeleteSetting("App", "Path"); // this user has never run the program
    SaveSetting("Sigma", "aStar", "0.05");
    user.QueueAnswers({AnswerNo});
    bool aboutBoxUnder = false;
    user.OnMessage([&](const QString&) { aboutBoxUnder = OpenAboutBox() && OpenAboutBox()->isVisible(); });
    StartAndEnd();
    EXPECT_FALSE(aboutBoxUnder) << "the note comes after the about box";
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(
        user.messages()[0].startsWith("The current user profile does not yet have Keldavine preferences."));
    ASSERT_EQ(user.questions().size(), 1);
    EXPECT_EQ(
        user.questions()[0].text,
        "This appears to be the first time you have run Keldavine version 2.95 on this computer.  Would you "
        "like to view the release notes (will open a browser window)?");
    EXPECT_EQ(user.questions()[0].captions, (QStringList{"Yes", "No", ""}));
    EXPECT_EQ(user.questions()[0].defaultAnswer, AnswerYes);
    EXPECT_TRUE(user.openedTargets().isEmpty()) << "No opens no release notes";
    EXPECT_EQ(GetSetting("App", "2.95"), "TRUE");
    EXPECT_EQ(GetSetting("App", "Version"), "2.95");
    EXPECT_FALSE(GetSetting("App", "Path").isEmpty());

    user.ClearRecords();
    StartAndEnd();
    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_TRUE(user.questions().empty());
}

// Without a port the connect dialog tells at once how its attempt ended:
// mode 1 connects to the stored port, any other mode searches.
TEST_F(ProgramStartTest, TheConnectionThePreferencesAskForRunsOnceTheWindowIsThere)
{
    for (int port = 1; port <= 6; ++port)
        links.SetPortPresent(port, false);
    QStringList told;
    user.OnMessage([&](const QString& text) {
        const QDialog* dialog = WindowInUse(0) ? Form(0).findChild<QDialog*>("ConnectForm") : nullptr;
        told << (dialog && dialog->isVisible() ? "window 0's dialog: " : "no dialog: ") + text;
    });
    SaveSetting("App", "2.95", "True");
    const QString chosenPort = "window 0's dialog: Please select a Com Port and Baud Rate, or click Search";
    const QString searched = "window 0's dialog: No instrument was detected.";
    const struct {
        const char* stored;
        QStringList told;
    } cases[] = {
        {" 1", {chosenPort}}, {" 2", {searched}}, {"-1", {searched}}, {" 0", {}}, {"", {}}, {"none", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        told.clear();
        SaveSetting("App", "ConnectOnStartup", c.stored);
        StartAndEnd();
        EXPECT_EQ(told, c.told);
    }
    DeleteSetting("App", "ConnectOnStartup");
    EXPECT_EQ(ConnectOnStartupSetting(), 0);
}

// A start that connects, as the preferences ask: to the stored port and
// baud rate, or by searching every port; the sensor's own calibration is read
// into the first window.
TEST_F(ProgramStartTest, AStartConnectsTheFirstWindowToTheSensor)
{
    // The sensor's calibration is old enough for the window's reminder; the
    // person closes it each time it shows.
    QStringList reminded;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        auto* reminder = qobject_cast<CalReminderForm*>(QApplication::activeModalWidget());
        if (reminder && reminder->isVisible()) {
            reminded << reminder->Serial();
            reminder->accept();
        }
    });
    person.start(10);
    SaveSetting("App", "2.95", "True");
    for (const char* mode : {" 1", " 2"}) {
        SCOPED_TRACE(mode);
        DeleteSetting("LV120345", "RemindDate"); // closing the reminder put it off
        SimulatedSensor sensor(DeviceLumivane6);
        ASSERT_TRUE(sensor.Start()) << sensor.ErrorText().toStdString();
        sensor.SetSerial("LV120345");
        ScopedPortTable ports({{1, sensor.DevicePath()}});
        const SerialLinkFactory fakes = InstallSerialLinkFactory({}); // the real port
        SaveSetting("Connection", "Port", PortName(1));
        SaveSetting("Connection", "Baud", "19200");
        SaveSetting("Connection", "LoadCal", "1");
        SaveSetting("App", "ConnectOnStartup", mode);

        InstanceRegistration instance;
        ASSERT_EQ(StartProgram(instance), 0);
        EXPECT_TRUE(Window(0).OnPort.IsOwnSensor()) << user.messages().join('\n').toStdString();
        EXPECT_EQ(InstInfo(0).Instrument.DeviceType, DeviceLumivane6);
        EXPECT_EQ(EnsureCalibration(InstInfo(0)).SerialNum, "LV120345");
        EXPECT_TRUE(InstInfo(0).CalLoaded);
        EXPECT_EQ(Form(0).findChild<QMenu*>("Inst_menu")->title(), "&Lumivane-6");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the connect dialog closed";
        ClosePort(Window(0));
        ASSERT_TRUE(Form(0).close());
        InstallSerialLinkFactory(fakes);
    }
    EXPECT_EQ(reminded, (QStringList{"LV120345", "LV120345"}));
}

// A start-up search over a silent port shows the connect dialog with its
// progress; Connect from the menu meanwhile brings that dialog forward
// without a question, and its Stop ends the search.
TEST_F(ProgramStartTest, TheStartUpSearchShowsItsProgressAndStops)
{
    SaveSetting("App", "2.95", "True");
    SimulatedSensor sensor(DeviceLumivane6);
    ASSERT_TRUE(sensor.Start()) << sensor.ErrorText().toStdString();
    sensor.SetSilent(true);
    ScopedPortTable ports({{1, sensor.DevicePath()}});
    const SerialLinkFactory fakes = InstallSerialLinkFactory({});
    SaveSetting("App", "ConnectOnStartup", " 2");

    // The person waits for the dialog, however long the start takes, and
    // acts once it shows the search under way.
    QString statusSeen;
    bool dialogSeen = false;
    int probesAfterStop = 0;
    QElapsedTimer sinceStop;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        MainForm* window = MainFormOf(0);
        auto* dialog = window ? window->findChild<QDialog*>(QStringLiteral("ConnectForm")) : nullptr;
        if (!dialog || !dialog->isVisible())
            return;
        statusSeen = dialog->findChild<QLabel*>(QStringLiteral("StatusBox"))->text();
        if (statusSeen != " Searching")
            return;
        person.stop();
        dialogSeen = true;
        window->MenuItem(QStringLiteral("Connect_menu"))->trigger();
        auto* stop = dialog->findChild<QPushButton*>(QStringLiteral("Cancel"));
        EXPECT_EQ(stop->text(), "Stop");
        // Every port and baud rate the search tries says " Searching" first.
        QObject::connect(&Window(0), &WindowContext::ConnectStatusShown, &person,
                         [&probesAfterStop] { ++probesAfterStop; });
        sinceStop.start();
        stop->click();
    });
    person.start(10);
    InstanceRegistration instance;
    ASSERT_EQ(StartProgram(instance), 0);
    EXPECT_TRUE(dialogSeen);
    EXPECT_LT(sinceStop.elapsed(), 10000) << "stopped, not searched to the end";
    EXPECT_EQ(probesAfterStop, 0) << "no port or baud rate tried after Stop";
    EXPECT_EQ(statusSeen, " Searching");
    EXPECT_TRUE(user.questions().empty()) << "no question about an active connection";
    EXPECT_FALSE(Window(0).OnPort.SensorOnPort());
    EXPECT_FALSE(Window(0).Link().PortOpen());
    ASSERT_TRUE(Form(0).close());
    InstallSerialLinkFactory(fakes);
}

TEST_F(ProgramStartTest, TheSigmaDialogOpensWhenATableFileIsMissing)
{
    QStringList dialogs;
    const ModalStep modal = OnNextModal([&](QDialog* dialog) {
        EXPECT_EQ(CountOpenWindows(), 0) << "before the first window";
        dialogs << dialog->objectName();
        dialog->reject();
    });
    SaveSetting("App", "2.95", "True");
    SaveSetting("Sigma", "aStar", temp.filePath("gone.csv"));
    SaveSetting("App", "Path", temp.path() + "/"); // no shipped table there either
    StartAndEnd();
    EXPECT_EQ(dialogs, QStringList{"SigmaParamsFormNew"});
    EXPECT_EQ(user.messages(),
              QStringList{
                  "Files needed for sigma correction were not found.  Please check the parameter settings."});
}

TEST_F(ProgramStartTest, TheAboutBoxStandsAsTheSplashUntilTheConnection)
{
    QStringList seen;
    const ModalStep modal = OnNextModal([&](QDialog* dialog) {
        seen << (OpenAboutBox() ? "splash" : "none");
        dialog->reject();
    });
    // The connect dialog ends its attempt at once (no port) and says so.
    for (int port = 1; port <= 6; ++port)
        links.SetPortPresent(port, false);
    user.OnMessage([&](const QString& text) {
        if (text.startsWith("Please select a Com Port"))
            seen << (OpenAboutBox() ? "splash" : "none");
    });
    SaveSetting("App", "2.95", "True");
    SaveSetting("App", "ConnectOnStartup", " 1");
    SaveSetting("Sigma", "aStar", temp.filePath("gone.csv"));
    SaveSetting("App", "Path", temp.path() + "/");
    StartAndEnd();
    EXPECT_EQ(seen, (QStringList{"splash", "none"}));
    EXPECT_EQ(OpenAboutBox(), nullptr);
}

// What the running copy below has logged when it is killed: window 0 what
// its sensor sent and one calibrated sample; window 1 nothing yet.
const QString KilledCopyFolder = QStringLiteral("KELDAVINE_KILLED_COPY_FOLDER");
const QString KilledCopyLogging = QStringLiteral("the killed copy is logging");
const QString KilledCopyRawData = QStringLiteral("N2 0F3A 0E21 3.91\rN2 0F3B 0E20 3.91\r");
const QString KilledCopyTelling = QStringLiteral("the killed copy is telling of the recovered logs");

// The part a copy of this test program plays when a test starts it to kill
// it (KillCopyOnceItSays): the copy runs that same test, and the test plays
// the part this variable names in place of its own body.
const QString KilledCopyPart = QStringLiteral("KELDAVINE_KILLED_COPY_PART");
const QString LogsUntilKilled = QStringLiteral("logs until killed");
const QString EndsWhileTelling = QStringLiteral("ends while telling of the recovered logs");

// Runs this test program again, the running test alone, as a copy of the
// program whose temporary folder is folder and that plays the part named,
// and kills it once it has said what it says when it is where the test
// wants it killed.
void KillCopyOnceItSays(const QString& folder, const QString& part, const QString& saying)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QTemporaryDir copyTemp; // the copy's own test sandbox goes there
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(KilledCopyFolder, folder);
    environment.insert(KilledCopyPart, part);
    environment.insert("TMPDIR", copyTemp.path());
    QProcess copy;
    copy.setProcessEnvironment(environment);
    copy.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (!said.contains(saying.toLatin1()) && copy.state() != QProcess::NotRunning &&
           waited.elapsed() < 120000) {
        copy.waitForReadyRead(1000);
        said += copy.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains(saying.toLatin1()))
        << said.constData() << copy.readAllStandardError().constData();
    copy.kill();
    ASSERT_TRUE(copy.waitForFinished(60000));
}

// The part a killed copy plays, by the name KillCopyOnceItSays gave it;
// false in the test's own run, which names none.
class KilledCopyTest : public ProgramStartTest {
protected:
    bool PlayKilledCopyPart()
    {
        const QString part = qEnvironmentVariable(qPrintable(KilledCopyPart));
        if (part == LogsUntilKilled)
            LogUntilKilled();
        else if (part == EndsWhileTelling)
            TellOfTheRecoveredLogsUntilKilled();
        else
            return false;
        return true;
    }

private:
    // It takes its number in the folder it is given, opens the logs of two
    // windows and writes to window 0's, then waits.
    void LogUntilKilled()
    {
        SaveSetting("App", "TempPath", qEnvironmentVariable(qPrintable(KilledCopyFolder)));
        InstanceRegistration copy;
        InstanceNumber = copy.Register();
        for (int slot : {0, 1}) {
            ASSERT_TRUE(LoadCalFileForWindow(TestDataPath("cal/nerio2.cal"), Window(slot), true));
            ASSERT_EQ(OpenDataFiles(Window(slot), "raw", true), 1);
        }
        ASSERT_TRUE(WriteToRawLog(Window(0), KilledCopyRawData));
        CalibratedSample sample{};
        sample.Time = 46372.5;
        sample.Depth = 1.25f;
        ASSERT_TRUE(WriteToCalibratedLog(Window(0), LineOfTheLogs(Window(0), QString()), sample));
        SayAndWait(KilledCopyLogging);
    }
    // It starts in the folder it is given and waits while the notice of
    // the logs it recovered shows, before its user read it.
    void TellOfTheRecoveredLogsUntilKilled()
    {
        SaveSetting("App", "2.95", "True");
        SaveSetting("App", "TempPath", qEnvironmentVariable(qPrintable(KilledCopyFolder)));
        const ModalStep modal = OnNextModal([](QDialog*) { SayAndWait(KilledCopyTelling); });
        InstanceRegistration instance;
        StartProgram(instance);
    }
    static void SayAndWait(const QString& saying)
    {
        std::puts(qPrintable(saying));
        std::fflush(stdout);
        std::getchar(); // until it is killed
    }
};

// A copy killed while it logs leaves its locks and logs behind. The next
// start takes its number over, keeps the logs that hold data under recovered
// names and tells the user once, offering the folder; the logs that hold
// only their header stay as they are.
TEST_F(KilledCopyTest, ARunKilledWhileLoggingHasItsLogsRecoveredAndSaysWhere)
{
    if (PlayKilledCopyPart())
        return;
    SaveSetting("App", "2.95", "True");
    ASSERT_NO_FATAL_FAILURE(KillCopyOnceItSays(temp.path() + "/", LogsUntilKilled, KilledCopyLogging));
    const QByteArray raw = ReadBytes(temp.filePath("untitled10.raw"));
    const QByteArray dat = ReadBytes(temp.filePath("untitled10.dat"));
    ASSERT_TRUE(raw.endsWith(KilledCopyRawData.toLatin1())) << raw.constData();
    ASSERT_TRUE(dat.contains("[Data]\r\n46372.5,")) << dat.constData();
    const QByteArray headerOnly = ReadBytes(temp.filePath("untitled11.raw"));
    ASSERT_TRUE(headerOnly.endsWith("[EndHeader]\r\n")) << headerOnly.constData();

    QString caption;
    QString notice;
    const ModalStep modal = OnNextModal([&](QDialog* dialog) {
        caption = dialog->windowTitle();
        notice = dialog->findChild<QLabel*>("MessageLabel")->text();
        dialog->findChild<QPushButton*>("OpenDirButton")->click();
    });
    const QDateTime before = QDateTime::currentDateTime();
    StartAndEnd();
    const QDateTime after = QDateTime::currentDateTime();
    // The recovery's minute, from its time between the two.
    QString recovered = "untitled10-recovered-" + before.toString("yyyy-MM-dd-HHmm");
    if (!QFile::exists(temp.filePath(recovered + ".raw")))
        recovered = "untitled10-recovered-" + after.toString("yyyy-MM-dd-HHmm");

    EXPECT_EQ(caption, "Recovered Logs");
    EXPECT_EQ(notice, "An earlier run of Keldavine ended without closing its logs.  What they hold has been "
                      "recovered in the temporary folder as:\r\n\r\n    " +
                          recovered + ".raw\r\n    " + recovered +
                          ".dat\r\n\r\nClick on Open Temp Folder to copy or rename the files there.");
    EXPECT_EQ(user.openedTargets(), QStringList{temp.path() + "/"});
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
    EXPECT_EQ(ReadBytes(temp.filePath(recovered + ".raw")), raw);
    EXPECT_EQ(ReadBytes(temp.filePath(recovered + ".dat")), dat);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{recovered + ".dat", recovered + ".raw", "untitled11.dat", "untitled11.raw"}));
    EXPECT_EQ(ReadBytes(temp.filePath("untitled11.raw")), headerOnly);
}

// The copy that recovered a killed copy's logs is killed in turn while it
// tells of them: the next start tells of the same files again, and once the
// user has read the notice no start tells of them any more.
TEST_F(KilledCopyTest, RecoveredLogsAreToldAgainWhenTheCopyTellingOfThemEnds)
{
    if (PlayKilledCopyPart())
        return;
    SaveSetting("App", "2.95", "True");
    const QString folder = temp.path() + "/";
    ASSERT_NO_FATAL_FAILURE(KillCopyOnceItSays(folder, LogsUntilKilled, KilledCopyLogging));
    ASSERT_NO_FATAL_FAILURE(KillCopyOnceItSays(folder, EndsWhileTelling, KilledCopyTelling));
    const QStringList recovered =
        QDir(temp.path()).entryList({"untitled10-recovered-*"}, QDir::Files, QDir::Name);
    ASSERT_EQ(recovered.size(), 2) << recovered.join(' ').toStdString();
    ASSERT_TRUE(recovered[0].endsWith(".dat") && recovered[1].endsWith(".raw"));

    QStringList notices;
    QStringList dialogs;
    auto answer = [&](QDialog* dialog) {
        dialogs << dialog->windowTitle();
        if (QLabel* label = dialog->findChild<QLabel*>("MessageLabel"))
            notices << label->text();
        dialog->reject();
    };
    {
        const ModalStep modal = OnNextModal(answer);
        StartAndEnd();
    }
    EXPECT_EQ(dialogs, QStringList{"Recovered Logs"});
    EXPECT_EQ(notices,
              QStringList{"An earlier run of Keldavine ended without closing its logs.  What they hold "
                          "has been recovered in the temporary folder as:\r\n\r\n    " +
                          recovered[1] + "\r\n    " + recovered[0] +
                          "\r\n\r\nClick on Open Temp Folder to copy or rename the files there."});

    dialogs.clear();
    {
        const ModalStep modal = OnNextModal(answer);
        StartAndEnd();
    }
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{recovered[0], recovered[1], "untitled11.dat", "untitled11.raw"}));
}

// A copy that logs and closes leaves its logs where they are, and the next
// start neither moves them nor tells anything.
TEST_F(ProgramStartTest, AStartAfterARunThatClosedTellsNothing)
{
    SaveSetting("App", "2.95", "True");
    {
        InstanceRegistration closing;
        InstanceNumber = closing.Register();
        ASSERT_TRUE(LoadCalFileForWindow(TestDataPath("cal/nerio2.cal"), Window(2), true));
        ASSERT_EQ(OpenDataFiles(Window(2), "raw", true), 1);
        ASSERT_TRUE(WriteToRawLog(Window(2), KilledCopyRawData));
        ASSERT_EQ(CloseDataFiles(Window(2), false), 1);
    }
    const QStringList left = QDir(temp.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(left, (QStringList{"untitled12.dat", "untitled12.raw"}));
    const QByteArray raw = ReadBytes(temp.filePath("untitled12.raw"));
    QStringList dialogs;
    const ModalStep modal = OnNextModal([&](QDialog* dialog) {
        dialogs << dialog->objectName();
        dialog->reject();
    });
    StartAndEnd();
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files, QDir::Name), left);
    EXPECT_EQ(ReadBytes(temp.filePath("untitled12.raw")), raw);
}

// The folder the program would choose is one where no file can be made (a
// folder under a regular file, which not even the superuser can make): the
// start says so, and the copy keeps its temporary files for this run in
// the next folder it could choose, without remembering it.
TEST_F(ProgramStartTest, AStartTellsOfATemporaryFolderThatCannotBeWritten)
{
    SaveSetting("App", "2.95", "True");
    QTemporaryDir sandbox;
    QFile(sandbox.filePath("file")).open(QIODevice::WriteOnly);
    const QString blocked = sandbox.filePath("file/tmp/");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    QDir(sandbox.path()).mkpath("tmp");
    qputenv("TMPDIR", QFile::encodeName(sandbox.filePath("tmp")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(sandbox.filePath("cache")));
    const QString next = sandbox.filePath("tmp/Keldavine-") + QString::number(::getuid()) + "/";
    KeepTempFolderForThisRun(blocked);

    QString folderWhileTold;
    user.OnMessage([&](const QString&) { folderWhileTold = GetTempFolder(); });
    StartAndEnd();
    KeepTempFolderForThisRun(QString());
    qputenv("TMPDIR", savedTmp);
    qputenv("XDG_CACHE_HOME", savedCache);

    EXPECT_EQ(user.messages(),
              QStringList{"Keldavine could not write to the temporary folder " + blocked + " (" +
                          qt_error_string(ENOTDIR) + ").  Until it ends, it keeps its temporary files in " +
                          next + " instead."});
    EXPECT_EQ(folderWhileTold, next);
    EXPECT_EQ(InstanceNumber, 1);
    EXPECT_EQ(GetSetting("App", "TempPath"), temp.path() + "/");
    EXPECT_EQ(GetTempFolder(), temp.path() + "/");
}

TEST(InstanceNumberTest, ACopyStartedWhileAnotherRunsTakesTheNextNumber)
{
    struct Case {
        bool another;
        const char* stored;
        int number;
    };
    const Case cases[] = {
        {false, "3", 1}, {true, "3", 4}, {true, " 3", 4}, {true, "", 2}, {true, "abc", 2}, {true, "0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(NextInstanceNumber(c.another, QString::fromLatin1(c.stored)), c.number);
    }
}

TEST(InstanceNumberTest, TwoRunningCopiesNeverShareANumber)
{
    QTemporaryDir temp;
    SaveSetting("App", "TempPath", temp.path() + "/");
    SaveSetting("App", "Instance", "7");
    {
        InstanceRegistration alone;
        EXPECT_EQ(alone.Register(), 1);
        EXPECT_FALSE(alone.AnotherCopyRunning());
        EXPECT_EQ(GetSetting("App", "Instance"), "1");

        // The stored number says 1 was started last, but 2 still runs.
        QLockFile two(temp.filePath("instance-2.lock"));
        two.setStaleLockTime(0);
        ASSERT_TRUE(two.tryLock(0));
        InstanceRegistration second;
        EXPECT_EQ(second.Register(), 3);
        EXPECT_TRUE(second.AnotherCopyRunning());
        EXPECT_EQ(GetSetting("App", "Instance"), "3");
    }
    InstanceRegistration afterwards;
    EXPECT_EQ(afterwards.Register(), 1) << "the others have ended";
    DeleteSetting("App", "TempPath");
}

// A folder under temp whose path is so long that the program's lock file
// ("keldavine.lock") just fits within the system's limit for a path and a
// number's lock file ("instance-1.lock") does not: the program's lock is made
// there, no number's can be.
QString FolderWhereOnlyTheProgramLockFits(const QTemporaryDir& temp)
{
    const qsizetype length = PATH_MAX - 1 - qsizetype(std::strlen("keldavine.lock"));
    QString folder = temp.path() + u'/';
    while (length - folder.size() > 250)
        folder += QString(200, u'd') + u'/';
    folder += QString(length - folder.size() - 1, u'e') + u'/';
    EXPECT_TRUE(QDir().mkpath(folder));
    return folder;
}

// After the highest number the numbers go on from 1, never into a number a
// running copy holds.
TEST(InstanceNumberTest, TheNumbersGoOnFromOneAfterTheHighest)
{
    QTemporaryDir temp;
    SaveSetting("App", "TempPath", temp.path() + "/");
    SaveSetting("App", "Instance", "32766");
    std::vector<std::unique_ptr<QLockFile>> running;
    for (const char* name : {"keldavine.lock", "instance-32767.lock", "instance-1.lock"}) {
        running.push_back(std::make_unique<QLockFile>(temp.filePath(name)));
        ASSERT_TRUE(running.back()->tryLock(0)) << name;
    }
    {
        InstanceRegistration copy;
        EXPECT_EQ(copy.Register(), 2);
        EXPECT_TRUE(QFile::exists(temp.filePath("instance-2.lock")));
        EXPECT_EQ(GetSetting("App", "Instance"), "2");
    }
    DeleteSetting("App", "TempPath");
}

// Two copies started on temporary folders where no file can be made (folders
// under a regular file, which not even the superuser can make, or where no
// number's lock file fits): each is told
// which folders could not be written and why; they take different numbers
// in the first folder that can be written, or, with none, no number at all,
// and then write no file under one.
TEST(InstanceNumberTest, FoldersThatCannotBeWrittenAreToldAndNoNumberIsShared)
{
    QTemporaryDir temp;
    QFile(temp.filePath("file")).open(QIODevice::WriteOnly);
    const QString blocked = temp.filePath("file/tmp/");
    const QString alsoBlocked = temp.filePath("file/cache/");
    const QString spare = temp.filePath("spare/");
    QDir(temp.path()).mkpath("spare");
    const QString tooLong = FolderWhereOnlyTheProgramLockFits(temp);
    SaveSetting("App", "TempPath", temp.path() + "/");
    const QString reason = " (" + qt_error_string(ENOTDIR) + ")";
    const QString couldNot = "Keldavine could not write to the temporary folder " + blocked + reason;
    const QString refusal = "Keldavine could not write to a temporary folder when it started";
    const struct {
        const char* name;
        QStringList folders;
        int first;
        int second;
        QString folder;  // where both hold their numbers
        QString notice;  // what each is told
        QString stored;  // "Instance" afterwards
        QString refused; // why no file is written under a number
        QStringList locks;
    } cases[] = {
        {"the next folder",
         {blocked, spare},
         1,
         2,
         spare,
         couldNot + ".  Until it ends, it keeps its temporary files in " + spare + " instead.",
         "2",
         "",
         {"instance-1.lock", "instance-2.lock", "keldavine.lock"}},
        {"no number's lock fits",
         {tooLong, spare},
         1,
         2,
         spare,
         "Keldavine could not write to the temporary folder " + tooLong + " (" +
             qt_error_string(ENAMETOOLONG) + ").  Until it ends, it keeps its temporary files in " + spare +
             " instead.",
         "2",
         "",
         {"instance-1.lock", "instance-2.lock", "keldavine.lock"}},
        {"a folder that can be written",
         {spare},
         1,
         2,
         spare,
         "",
         "2",
         "",
         {"instance-1.lock", "instance-2.lock", "keldavine.lock"}},
        {"no folder",
         {blocked, alsoBlocked},
         0,
         0,
         "",
         couldNot + ", nor to " + alsoBlocked + reason +
             ".  It keeps no logs and no copy of a calibration read from an instrument until it is started "
             "again with a temporary folder it can write to.",
         "7",
         refusal,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveSetting("App", "Instance", "7");
        {
            InstanceRegistration first(c.folders);
            InstanceRegistration second(c.folders);
            EXPECT_EQ(first.Register(), c.first);
            EXPECT_EQ(second.Register(), c.second);
            EXPECT_EQ(first.Folder(), c.folder);
            EXPECT_EQ(second.Folder(), c.folder);
            EXPECT_EQ(first.TempFolderNotice(), c.notice)
                << first.TempFolderNotice().right(120).toStdString();
            EXPECT_EQ(second.TempFolderNotice(), c.notice);
            EXPECT_FALSE(first.AnotherCopyRunning());
            EXPECT_EQ(second.AnotherCopyRunning(), c.second != 0);
            EXPECT_EQ(GetSetting("App", "Instance"), c.stored);
            EXPECT_EQ(InstanceFilesRefusal(), c.refused);
            EXPECT_EQ(GetTempFolder(), c.folder.isEmpty() ? temp.path() + "/" : c.folder);
            EXPECT_EQ(QDir(spare).entryList(QDir::Files, QDir::Name), c.locks);
        }
        EXPECT_EQ(InstanceFilesRefusal(), "");
        EXPECT_EQ(GetTempFolder(), temp.path() + "/");
        EXPECT_TRUE(QDir(spare).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(tooLong).entryList(QDir::Files).isEmpty());
    }
    DeleteSetting("App", "TempPath");
}

} // namespace
