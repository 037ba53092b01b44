#include "LogFilesFixture.h"

#include "chart/ChartSetup.h"
#include "chartcontrol/ChartControl.h"
#include "datafiles/LogFile.h"
#include "filecommands/LogFiles.h"
#include "filecommands/SaveAsCommand.h"
#include "instrument/link/WindowLogs.h"
#include "mainwindows/WindowQueries.h"
#include "mainwindows/WindowTitles.h"
#include "support/FillingDisk.h"
#include "support/PermissionsBindingRoot.h"
#include "support/instrument/QueuedLines.h"
#include "util/ProgramFolders.h"
#include "util/SettingsStore.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

using ::testing::ElementsAre;

namespace {

class LogFilesTest : public LogFilesFixture {
protected:
    // Opens both logs under final names in the test's folder, as Save As
    // would have named them.
    void OpenNamedLogs()
    {
        ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), true), 1);
        Files().RawFileName = folder.filePath(QStringLiteral("cast.raw"));
        Files().DatFileName = folder.filePath(QStringLiteral("cast.dat"));
        Files().Untitled = false;
    }

    // Text from the sensor: logged raw, and the window has unsaved data.
    void Receive(const QString& text)
    {
        WriteToRawLog(Window(Slot), text);
        Record().UnsavedData = true;
    }
};

QStringList HeaderLines(const QByteArray& bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast(); // behind the last CR LF
    return lines;
}

TEST_F(LogFilesTest, OpeningWritesBothHeadersIntoTheSlotsTemporaryFiles)
{
    Record().Instrument.DeviceType = DeviceLumivane6;
    Record().Instrument.Serial = QStringLiteral("LV6-104");
    Record().Calibration->SerialNum = QStringLiteral("LV6-104");
    Record().Calibration->ConfigStr = QStringLiteral("T0");

    ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), true), 1);

    const QString stem = GetUntitledFileStem(InstanceNumber);
    EXPECT_EQ(Files().RawTempFile, stem + QStringLiteral("0.raw"));
    EXPECT_EQ(Files().DatTempFile, stem + QStringLiteral("0.dat"));
    EXPECT_NE(Files().RawFileNum, 0);
    EXPECT_NE(Files().DatFileNum, 0);
    EXPECT_TRUE(Files().Untitled);
    EXPECT_TRUE(user.messages().isEmpty());

    const QStringList raw = HeaderLines(ReadBytes(Files().RawTempFile));
    ASSERT_EQ(raw.size(), 10);
    EXPECT_EQ(raw[0], QStringLiteral("[Header]")); // no user header stored
    EXPECT_EQ(raw[1], QStringLiteral("KeldavineVersion=2.95"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^CreationDate=\\d\\d.\\d\\d.\\d\\d \\d\\d.\\d\\d.\\d\\d$"))
                    .match(raw[2])
                    .hasMatch())
        << raw[2].toStdString();
    EXPECT_THAT(raw.mid(3),
                ElementsAre("FileType=raw", "DeviceType=Lumivane-6", "DataSource=LV6-104",
                            "CalSource=Lumivane-6", "Serial=LV6-104", "Config=T0", "[EndHeader]"));

    const QString dat = QString::fromLatin1(ReadBytes(Files().DatTempFile));
    EXPECT_TRUE(dat.contains(QStringLiteral("[Header]\r\n"))) << dat.toStdString();
    EXPECT_TRUE(dat.endsWith(QStringLiteral("[Data]\r\n"))) << dat.toStdString();
}

TEST_F(LogFilesTest, TheUserHeaderLeadsTheRawHeaderAsStored)
{
    // Two lines as the text box gives them (LF only): each becomes a line of its own.
    SaveSetting(QStringLiteral("App"), QStringLiteral("UserHeader"),
                QStringLiteral("  Station 4, north\nCast 2"));
    ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("rmu"), false), 1);
    const QStringList raw = HeaderLines(ReadBytes(Files().RawTempFile));
    ASSERT_GE(raw.size(), 8);
    EXPECT_THAT(raw.mid(0, 4), ElementsAre("[UserHeader]", "  Station 4, north", "Cast 2", "[Header]"));
    EXPECT_EQ(raw[6], QStringLiteral("FileType=rmu"));
    EXPECT_EQ(Files().DatFileNum, 0);
}

TEST_F(LogFilesTest, ANewLogInTheSameSlotOverwritesTheLastOnesTemporaryFile)
{
    ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), true), 1);
    WriteToRawLog(Window(Slot), QStringLiteral("*first cast\r"));
    ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), true), 1); // nothing unsaved: no question
    EXPECT_TRUE(user.questions().empty());
    EXPECT_FALSE(ReadBytes(Files().RawTempFile).contains("first cast"));
}

TEST_F(LogFilesTest, NamingOnOpenFollowsTheChosenFileType)
{
    SaveSetting(QStringLiteral("App"), QStringLiteral("NameFilesOnOpen"), QStringLiteral(" 1"));
    user.QueueFileToSave(folder.filePath(QStringLiteral("north.txt")), 2); // "Raw Data Only (*.raw)"
    ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), true), 1);
    ASSERT_EQ(user.saveRequests().size(), 1u);
    EXPECT_EQ(user.saveRequests()[0].proposedName, "");
    EXPECT_EQ(user.saveRequests()[0].filters,
              (QStringList{"Raw and Calibrated Data (*.raw, *.dat)", "Raw Data Only (*.raw)"}));
    EXPECT_FALSE(Files().Untitled);
    EXPECT_EQ(Files().RawFileName, folder.filePath(QStringLiteral("north.raw")));
    EXPECT_TRUE(Files().DatFileName.isEmpty());
    EXPECT_NE(Files().RawFileNum, 0);
    EXPECT_EQ(Files().DatFileNum, 0);

    // A mu-step log never asks for names.
    ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("rmu"), false), 1);
    EXPECT_EQ(user.saveRequests().size(), 1u);
    EXPECT_TRUE(Files().Untitled);
}

TEST_F(LogFilesTest, ATemporaryLogThatCannotBeOpenedIsReportedAndTheOtherGoesOn)
{
    // A folder where the calibrated log's file should be.
    const QString datTemp = DatTempFileName(Slot);
    QFile::remove(datTemp);
    ASSERT_TRUE(QDir().mkpath(datTemp));
    // Reported, and not taken for a success: a procedure needing the log stops.
    ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), true), 0);
    QDir(datTemp).removeRecursively();

    EXPECT_NE(Files().RawFileNum, 0);
    EXPECT_EQ(Files().DatFileNum, 0);
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(
        user.messages()[0].startsWith(QStringLiteral("Error opening ") + datTemp + QStringLiteral(": ")));
    EXPECT_TRUE(user.messages()[0].endsWith(u'.'));
}

// A copy of the program that holds no instance number keeps no logs: the
// user is told why, once for both, no temporary log is made, and the names
// chosen for the logs go with them.
TEST_F(LogFilesTest, ACopyWithoutAnInstanceNumberKeepsNoLogsAndSaysWhy)
{
    for (const QString& log : {RawTempFileName(Slot), DatTempFileName(Slot)})
        QFile::remove(log);
    SaveSetting(QStringLiteral("App"), QStringLiteral("NameFilesOnOpen"), QStringLiteral(" 1"));
    user.QueueFileToSave(folder.filePath(QStringLiteral("north.raw")), 1); // raw and calibrated
    SetInstanceFilesRefusal(QStringLiteral("no temporary folder could be written"));
    const int32_t opened = OpenDataFiles(Window(Slot), QStringLiteral("raw"), true);
    SetInstanceFilesRefusal(QString());

    EXPECT_EQ(opened, 0);
    EXPECT_EQ(user.messages(),
              QStringList{"No log files can be kept: no temporary folder could be written."});
    EXPECT_EQ(Files().RawFileNum, 0);
    EXPECT_EQ(Files().DatFileNum, 0);
    EXPECT_EQ(Files().RawFileName, QString());
    EXPECT_EQ(Files().DatFileName, QString());
    EXPECT_FALSE(QFileInfo::exists(RawTempFileName(Slot)));
    EXPECT_FALSE(QFileInfo::exists(DatTempFileName(Slot)));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("north.raw"))));
}

TEST_F(LogFilesTest, SaveCopiesTheLogsAndLogsOnIntoTheTemporaryFiles)
{
    OpenNamedLogs();
    Receive(QStringLiteral("*line one\r"));

    ASSERT_EQ(SaveFileMenuCommand(Window(Slot)), 1);
    EXPECT_FALSE(Record().UnsavedData);
    EXPECT_EQ(ReadBytes(Files().RawFileName), ReadBytes(Files().RawTempFile));
    EXPECT_EQ(ReadBytes(Files().DatFileName), ReadBytes(Files().DatTempFile));
    EXPECT_TRUE(ReadBytes(Files().RawFileName).endsWith("*line one\r"));

    // The logs stay open: what arrives next reaches the final file at the next Save.
    Receive(QStringLiteral("*line two\r"));
    EXPECT_TRUE(ReadBytes(Files().RawTempFile).endsWith("*line two\r"));
    EXPECT_FALSE(ReadBytes(Files().RawFileName).contains("line two"));
    ASSERT_EQ(SaveFileMenuCommand(Window(Slot)), 1);
    EXPECT_TRUE(ReadBytes(Files().RawFileName).endsWith("*line two\r"));
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(LogFilesTest, SaveWhileUntitledIsSaveAs)
{
    ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), true), 1);
    Receive(QStringLiteral("*data\r"));

    // Cancelling the names keeps the data unsaved.
    EXPECT_EQ(SaveFileMenuCommand(Window(Slot)), -1);
    EXPECT_EQ(user.saveRequests().size(), 1u);
    EXPECT_TRUE(user.messages().empty());
    EXPECT_TRUE(Record().UnsavedData);
    EXPECT_TRUE(Files().Untitled);

    user.QueueFileToSave(folder.filePath(QStringLiteral("named")), 1);
    EXPECT_EQ(SaveFileMenuCommand(Window(Slot)), 1);
    EXPECT_EQ(user.saveRequests().size(), 2u);
    EXPECT_FALSE(Files().Untitled);
    EXPECT_TRUE(ReadBytes(folder.filePath(QStringLiteral("named.raw"))).endsWith("*data\r"));
    EXPECT_FALSE(Record().UnsavedData);
}

// Save As where a chosen file cannot be written (a folder stands in its
// place): the window names only the files written, keeps its data unsaved,
// and the next Save asks for names again rather than retrying a name that
// holds nothing.
TEST_F(LogFilesTest, AFailedSaveAsNamesOnlyTheFilesWritten)
{
    ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), true), 1);
    Receive(QStringLiteral("*data\r"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("both.raw"))));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("both.dat"))));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("half.dat"))));

    // Neither written: the logs stay untitled.
    user.QueueFileToSave(folder.filePath(QStringLiteral("both")), 1);
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), -1);
    EXPECT_TRUE(Files().Untitled);
    EXPECT_EQ(Files().RawFileName, "");
    EXPECT_EQ(Files().DatFileName, "");
    EXPECT_TRUE(MainWindowTitleText(Window(Slot)).startsWith(QStringLiteral("untitled")));
    EXPECT_TRUE(Record().UnsavedData);

    // The raw file written, the calibrated one not.
    user.QueueFileToSave(folder.filePath(QStringLiteral("half")), 1);
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), -1);
    EXPECT_EQ(Files().RawFileName, folder.filePath(QStringLiteral("half.raw")));
    EXPECT_EQ(Files().DatFileName, "");
    EXPECT_EQ(MainWindowTitleText(Window(Slot)), QStringLiteral("half.raw") + ProgramTitleSuffix);
    EXPECT_TRUE(Record().UnsavedData) << "the calibrated data are not saved anywhere";
    EXPECT_EQ(user.messages().size(), 3u);

    // Save asks for the names again; this time both are written (replacing
    // the raw file written before, as the user agrees).
    QDir(folder.filePath(QStringLiteral("half.dat"))).removeRecursively();
    user.QueueFileToSave(folder.filePath(QStringLiteral("half")), 1);
    user.QueueAnswers({AnswerYes});
    EXPECT_EQ(SaveFileMenuCommand(Window(Slot)), 1);
    EXPECT_EQ(user.saveRequests().size(), 3u);
    EXPECT_FALSE(Files().SaveAsIncomplete);
    EXPECT_FALSE(Record().UnsavedData);
    EXPECT_EQ(MainWindowTitleText(Window(Slot)), QStringLiteral("half (raw, dat)") + ProgramTitleSuffix);
    EXPECT_EQ(ReadBytes(folder.filePath(QStringLiteral("half.dat"))), ReadBytes(Files().DatTempFile));
}

struct SaveFailureCase {
    const char* name;
    const char* notice; // how the notice starts
    // Makes the next copy of the raw log fail; false when it cannot here.
    bool (*breakCopy)(const QString& finalFolder, const QString& rawTemp);
    void (*mend)(const QString& finalFolder);
};

class SaveFailureTest : public LogFilesTest, public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveFailureTest, LeavesTheOldFileWholeAndCancelsTheClose)
{
    const SaveFailureCase& c = GetParam();
    const QString finalFolder = folder.filePath(QStringLiteral("casts"));
    ASSERT_TRUE(QDir().mkpath(finalFolder));
    OpenNamedLogs();
    Files().RawFileName = finalFolder + QStringLiteral("/cast.raw");
    Receive(QStringLiteral("*first\r"));
    ASSERT_EQ(SaveFileMenuCommand(Window(Slot)), 1);
    const QByteArray savedBefore = ReadBytes(Files().RawFileName);
    Receive(QStringLiteral("*second\r"));
    const PermissionsBindingRoot bindingRoot;
    if (!c.breakCopy(finalFolder, Files().RawTempFile)) {
        c.mend(finalFolder);
        GTEST_SKIP() << bindingRoot.NotRefusedText();
    }

    user.QueueAnswers({AnswerYes}); // save before closing
    const int32_t closed = CloseDataFiles(Window(Slot), false);
    c.mend(finalFolder);

    EXPECT_EQ(closed, -1);
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].startsWith(QString::fromLatin1(c.notice)))
        << user.messages()[0].toStdString();
    EXPECT_EQ(ReadBytes(Files().RawFileName), savedBefore);
    EXPECT_EQ(QDir(finalFolder).entryList(QDir::Files), QStringList{"cast.raw"}); // no half-written copy
    // The logs are still open and the window keeps its unsaved data.
    EXPECT_NE(Files().RawFileNum, 0);
    EXPECT_TRUE(Record().UnsavedData);
    WriteToRawLog(Window(Slot), QStringLiteral("*third\r"));
    EXPECT_TRUE(user.messages().size() == 1);
    // The calibrated copy did succeed.
    EXPECT_EQ(ReadBytes(Files().DatFileName), ReadBytes(Files().DatTempFile));
}

// The copy of the raw log lies on a disk that is full.
std::optional<ScopedFillingDisk> FullDiskForTheCopy;

INSTANTIATE_TEST_SUITE_P(
    Failures, SaveFailureTest,
    ::testing::Values(
        SaveFailureCase{"FullDisk", "Error 57: cast.raw was not saved: no space left on the device.\r\n",
                        [](const QString&, const QString&) {
                            FullDiskForTheCopy.emplace(0, QStringLiteral("cast.raw"));
                            return true;
                        },
                        [](const QString&) { FullDiskForTheCopy.reset(); }},
        SaveFailureCase{"TemporaryLogRemoved", "Error 53: cast.raw was not saved: untitled",
                        [](const QString&, const QString& rawTemp) { return QFile::remove(rawTemp); },
                        [](const QString&) {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The notice opens with why the copy failed: the error number and its
// cause, or, for a name that is no file, the refusal every saved file gets.
TEST_F(LogFilesTest, TheSaveFailureNoticeNamesBothFilesWithoutTheirFolders)
{
    const QString rest = "\r\n\r\n"
                         "The data have been saved in the file \"untitled10.raw\" in the temporary folder.  "
                         "\r\n\r\n"
                         "Either use \"Save As...\" to save the file to a different destination, or click on "
                         "Open Temporary Folder and copy or rename the file there.  "
                         "The temporary file will be deleted the next time Keldavine starts or you use the "
                         "\"New File\" command.";
    struct Case {
        CopyFailure failure;
        QString opening;
    };
    const Case cases[] = {
        {{75, "the file is read-only", ""}, "Error 75: c1.raw was not saved: the file is read-only."},
        {{57, "no space left on the device", ""},
         "Error 57: c1.raw was not saved: no space left on the device."},
        {{75, "it is a named pipe, not a file", "a named pipe"},
         "c1.raw is a named pipe, not a file: nothing was written."},
        {{75, "it is a loop of links, not a file", "a loop of links"},
         "c1.raw is a loop of links, not a file: nothing was written."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveFileErrorText(c.failure, QStringLiteral("/data/casts/c1.raw"),
                                    QStringLiteral("/tmp/k/untitled10.raw")),
                  c.opening + rest);
    }
}

struct CloseCase {
    const char* name;
    bool unsaved;
    InstState state;
    bool force;
    int answer; // -2: no question expected
    int result;
    bool logsStayOpen;
    bool tempsDeleted;
    bool finalSaved;
};

class CloseAnswerTest : public LogFilesTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseAnswerTest, EachAnswerKeepsOrDropsWhatTheUserChose)
{
    const CloseCase& c = GetParam();
    Record().Instrument.DeviceType = DeviceLumivane6;
    Record().Instrument.Serial = QStringLiteral("LV6-104");
    Window(Slot).OnPort.SensorBecameOwn(Record().Instrument); // what it sends is the window's
    OpenNamedLogs();
    WriteToRawLog(Window(Slot), QStringLiteral("*cast\r"));
    Record().UnsavedData = c.unsaved;
    Record().State = c.state;
    const QString rawTemp = Files().RawTempFile;
    const QString datTemp = Files().DatTempFile;
    const QString rawFinal = Files().RawFileName;
    if (c.answer != -2)
        user.QueueAnswers({c.answer});

    EXPECT_EQ(CloseDataFiles(Window(Slot), c.force), c.result);

    if (c.answer == -2) {
        EXPECT_TRUE(user.questions().empty());
    } else {
        ASSERT_EQ(user.questions().size(), 1u);
        const auto& question = user.questions()[0];
        if (c.unsaved) {
            EXPECT_EQ(question.text,
                      QStringLiteral("The graph contains unsaved data from Lumivane-6 LV6-104.  "
                                     "Save the data before proceeding?"));
            EXPECT_EQ(question.captions, (QStringList{"Yes", "No", "Cancel"}));
            EXPECT_EQ(question.defaultAnswer, AnswerYes);
        } else {
            EXPECT_EQ(question.text,
                      QStringLiteral(
                          "You are receiving data from the Lumivane-6. Is it OK to close the files now?"));
            EXPECT_EQ(question.captions, (QStringList{"Yes", "", "Cancel"}));
            EXPECT_EQ(question.defaultAnswer, AnswerCancel);
        }
        EXPECT_TRUE(question.centreOnOwner);
    }
    EXPECT_EQ(Files().RawFileNum != 0 && Files().DatFileNum != 0, c.logsStayOpen);
    if (!c.logsStayOpen) {
        EXPECT_TRUE(Files().RawFileName.isEmpty());
        EXPECT_FALSE(Record().UnsavedData);
    }
    EXPECT_EQ(!QFile::exists(rawTemp) && !QFile::exists(datTemp), c.tempsDeleted);
    EXPECT_EQ(QFile::exists(rawFinal), c.finalSaved);
    if (c.finalSaved) {
        EXPECT_TRUE(ReadBytes(rawFinal).endsWith("*cast\r"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CloseAnswerTest,
    ::testing::Values(
        CloseCase{"UnsavedYes", true, StateStopped, false, AnswerYes, 1, false, false, true},
        CloseCase{"UnsavedNo", true, StateStopped, false, AnswerNo, 1, false, true, false},
        CloseCase{"UnsavedCancel", true, StateStopped, false, AnswerCancel, -1, true, false, false},
        CloseCase{"SamplingYes", false, StateSampling, false, AnswerYes, 1, false, false, false},
        CloseCase{"StartingCancel", false, StateStarting, false, AnswerCancel, -1, true, false, false},
        CloseCase{"NothingToAsk", false, StateStopped, false, -2, 1, false, false, false},
        CloseCase{"Forced", true, StateSampling, true, -2, 1, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogFilesTest, ClosingAShownCalibratedFileAsksNothingAndRestoresTheCalibrationsType)
{
    Record().Calibration->DeviceType = DeviceACorvo;
    Record().Instrument.DeviceType = DeviceLumivane6;
    Files().LoadedDatFile = folder.filePath(QStringLiteral("shown.dat"));
    Files().LoadedHeader = QStringLiteral("FileType=dat\r\n");
    Record().UnsavedData = true;
    ChartControl chart;
    Window(Slot).Plot.Chart = &chart;

    EXPECT_EQ(CloseDataFiles(Window(Slot), false), 1);
    EXPECT_TRUE(user.questions().empty());
    EXPECT_TRUE(Files().LoadedDatFile.isEmpty());
    EXPECT_TRUE(Files().LoadedHeader.isEmpty());
    EXPECT_EQ(Record().Instrument.DeviceType, DeviceACorvo);
    EXPECT_GT(chart.Group(1).NumSeries(), 0) << "the chart is laid out for the calibration's model";
    EXPECT_THAT(view.fileControls, ElementsAre(std::pair{false, false}));
}

TEST_F(LogFilesTest, ALumivaneLogLocksTheSigmaChoiceUntilItCloses)
{
    Record().Instrument.DeviceType = DeviceLumivane4;
    ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), true), 1);
    Record().Instrument.DeviceType = DeviceCCorvo;
    ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), true), 1);
    // Each opening closes the previous logs first.
    EXPECT_THAT(view.fileControls, ElementsAre(std::pair{false, false}, std::pair{true, true},
                                               std::pair{false, false}, std::pair{true, false}));
}

// Another sensor took the window over (the window's sensor is already the
// new one): the earlier sensor's logs close with the question about their
// unsaved data only, naming the earlier sensor; a calibrated file shown
// closes without a question and leaves the window the new sensor's; the
// chart is emptied and the companions told, unless the user kept the data.
TEST_F(LogFilesTest, AnotherSensorClosesTheEarlierSensorsDataAskingOnlyAboutUnsavedData)
{
    struct Case {
        const char* what;
        bool logs; // the earlier sensor's logs are open (else a calibrated file is shown)
        bool unsaved;
        InstState state; // as the new sensor left it
        QList<int> answers;
        QStringList asked;
        int result;
        bool tempsKept; // the temporary logs are still there afterwards
        bool emptied;   // the chart emptied and the companions told
    };
    const QString unsavedQuestion = QStringLiteral(
        "The graph contains unsaved data from a-Corvo AV150542.  Save the data before proceeding?");
    const Case cases[] = {
        {"unsaved, not saved", true, true, StateStopped, {AnswerNo}, {unsavedQuestion}, 1, false, true},
        {"unsaved, kept", true, true, StateStopped, {AnswerCancel}, {unsavedQuestion}, -1, true, false},
        {"saved, the new sensor sending", true, false, StateSampling, {}, {}, 1, true, true},
        {"a calibrated file shown", false, false, StateSampling, {}, {}, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user.ClearRecords();
        view.fileControls.clear();
        InstrumentIdentity earlier;
        earlier.DeviceType = DeviceACorvo;
        earlier.Serial = QStringLiteral("AV150542");
        Record().Instrument = earlier;
        Record().Calibration->DeviceType = DeviceACorvo;
        QString rawTemp;
        if (c.logs) {
            ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), true), 1);
            WriteToRawLog(Window(Slot), QStringLiteral("*cast\r"));
            rawTemp = Files().RawTempFile;
        } else {
            Files().LoadedDatFile = folder.filePath(QStringLiteral("shown.dat"));
            Files().LoadedInstrument = earlier;
        }
        ChartControl chart;
        Window(Slot).Plot.Chart = &chart;
        SetUpChartForInstrument(Window(Slot));
        Window(Slot).Plot.PointIndex = 12;
        int told = 0;
        QObject receiver;
        QObject::connect(&Window(Slot), &WindowContext::EarlierSensorDataClosed, &receiver, [&] { ++told; });
        Record().UnsavedData = c.unsaved;
        Record().State = c.state;
        Record().Instrument.DeviceType = DeviceLumivane4; // the sensor connecting
        Record().Instrument.Serial = QStringLiteral("L4030117");
        // A line of the earlier sensor the tick has yet to take.
        Window(Slot).Queue.Add(LineOfNoLog(QStringLiteral("*A2B3C4D5E1904D23800000FFFF12C7A")));
        for (const int answer : c.answers)
            user.QueueAnswers({answer});

        EXPECT_EQ(CloseEarlierSensorData(Window(Slot)), c.result);

        EXPECT_EQ(user.questionTexts(), c.asked);
        EXPECT_EQ(Files().RawFileNum != 0, c.result == -1);
        EXPECT_TRUE(Files().LoadedDatFile.isEmpty() || c.result == -1);
        if (c.logs) {
            EXPECT_EQ(QFile::exists(rawTemp), c.tempsKept);
        }
        EXPECT_EQ(Record().Instrument.DeviceType, DeviceLumivane4) << "the window stays the new sensor's";
        EXPECT_EQ(Window(Slot).Plot.PointIndex, c.emptied ? 1 : 12);
        EXPECT_EQ(told, c.emptied ? 1 : 0);
        // It reaches neither the closed logs nor the new sensor's chart.
        EXPECT_EQ(Window(Slot).Queue.size(), c.emptied ? 0 : 1);
        Window(Slot).Queue.Clear();
        CloseDataFiles(Window(Slot), true);
        Window(Slot).Plot.Chart = nullptr;
    }
}

} // namespace

namespace {

// A window logs the Nerio-2 N20107, unsaved, and a connection attempt on its
// port did not give it back its sensor: the questions about the logs name
// the sensor whose data they hold, whoever is on the port now and whatever
// the window's record says of the sensor.
TEST_F(LogFilesTest, TheQuestionsAboutTheLogsNameTheirSensorWhoeverIsOnThePort)
{
    enum class After {
        SearchFoundNobody, // the port left open, nobody known on it
        Stopped,           // the port closed
        Refused,           // another sensor refused; the window is the Nerio-2's again
        StillConnected,    // no attempt: the Nerio-2 is the window's sensor
    };
    struct Case {
        const char* what;
        After after;
        bool unsaved;
        QStringList asked;
    };
    const QString unsavedQuestion =
        "The graph contains unsaved data from Nerio-2 N20107.  Save the data before proceeding?";
    const QString sendingQuestion =
        "You are receiving data from the Nerio-2. Is it OK to close the files now?";
    const Case cases[] = {
        {"a search that found nobody, unsaved", After::SearchFoundNobody, true, {unsavedQuestion}},
        {"a search that found nobody, saved", After::SearchFoundNobody, false, {}},
        {"a Stop, unsaved", After::Stopped, true, {unsavedQuestion}},
        {"a refusal, unsaved", After::Refused, true, {unsavedQuestion}},
        {"a refusal, saved", After::Refused, false, {}},
        {"the Nerio-2 sampling, unsaved", After::StillConnected, true, {unsavedQuestion}},
        {"the Nerio-2 sampling, saved", After::StillConnected, false, {sendingQuestion}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowContext& window = Window(Slot);
        window.ResetForNewWindow();
        user.ClearRecords();
        Record().Instrument.DeviceType = DeviceNerio2;
        Record().Instrument.Model = QStringLiteral("Nerio-2");
        Record().Instrument.Serial = QStringLiteral("N20107");
        window.OnPort.SensorBecameOwn(Record().Instrument);
        ASSERT_EQ(OpenDataFiles(window, QStringLiteral("raw"), true), 1);
        Receive(QStringLiteral("1,2,3\r"));
        Record().UnsavedData = c.unsaved;
        Record().State = StateSampling; // as the Nerio-2 left it
        switch (c.after) {
        case After::SearchFoundNobody:
            window.OnPort.AttemptBegun();
            Record().Instrument = InstrumentIdentity{};
            window.OnPort.AttemptOver();
            Record().State = StateNoConnection;
            break;
        case After::Stopped:
            window.OnPort.AttemptBegun();
            Record().Instrument = InstrumentIdentity{};
            window.OnPort.PortClosed();
            window.OnPort.AttemptOver();
            Record().State = StateNoConnection;
            break;
        case After::Refused: {
            window.OnPort.AttemptBegun();
            const InstrumentIdentity earlier = Record().Instrument;
            Record().Instrument.DeviceType = DeviceLumivane2;
            Record().Instrument.Serial = QStringLiteral("L21044");
            window.OnPort.SensorSaidWhoItIs(Record().Instrument);
            window.OnPort.OtherSensorIdentified();
            Record().Instrument = earlier;
            window.OnPort.PortClosed();
            window.OnPort.AttemptOver();
            Record().State = StateNoConnection;
            break;
        }
        case After::StillConnected:
            break;
        }
        // Whatever the question, the user keeps the logs.
        user.QueueAnswers({AnswerCancel});

        EXPECT_EQ(WindowDataName(window), QStringLiteral("N20107")) << "the name Save As offers";
        EXPECT_EQ(CloseDataFiles(window, false), c.asked.isEmpty() ? 1 : -1);
        EXPECT_EQ(user.questionTexts(), c.asked);
        user.ClearRecords();
        CloseDataFiles(window, true);
    }
}

} // namespace
