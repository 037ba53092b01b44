// Choosing a data file to open and a calibration that fits it, with the
// dialogs and questions scripted.

#include "filecommands/DataFileChoice.h"
#include "LogFilesFixture.h"
#include "util/RememberedFolders.h"

#include <QFile>

namespace {

// Writes small data files into a temporary folder, queues file choices and answers on a fake user,
// and runs SelectDataFileAndCal against the calibration set in the window's record. Files are
// handed out in queue order, so a data file is queued ahead of the calibrations chosen after it,
// and an empty queue acts as a cancelled dialog. Each test then checks the returned flag, the two
// paths passed by reference, and the questions or messages recorded. The remembered folders are
// shared state, set again before each test.
class DataFileChoiceTest : public LogFilesFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the folders assigned after it are the ones a test starts
        // with.
        LogFilesFixture::SetUp();
        OpenPath = OpenCalPath = QStringLiteral("/start/");
    }

    // A raw file whose head names the model and, unless empty, the serial.
    QString RawFile(const char* model, const char* serial) const
    {
        // Model and serial make the name, as in Nerio-2-N2150800042.raw, or Nerio-2-.raw without a
        // serial. Asking twice for the same pair rewrites the same file with the same bytes.
        const QString path = folder.filePath(QStringLiteral("%1-%2.raw").arg(model, serial));
        QFile file(path);
        // ADD_FAILURE is used because an ASSERT macro returns nothing and so cannot stand in a
        // function that returns a value. The path is still returned and the test goes on, marked
        // as failed.
        if (!file.open(QIODevice::WriteOnly))
            ADD_FAILURE() << "cannot write " << path.toStdString();
        QByteArray head = "[Header]\r\nFileType=raw\r\nDeviceType=" + QByteArray(model) + "\r\n";
        // An empty serial leaves the whole line out instead of writing an empty value; the cases
        // built this way expect no serial question.
        if (*serial)
            head += "Serial=" + QByteArray(serial) + "\r\n";
        // The QFile closes when it goes out of scope on return, so the bytes are on disk before
        // the path is used.
        file.write(head + "[EndHeader]\r\n");
        return path;
    }

    // Changes only the record in memory and loads no calibration file. DeviceUnknown with an empty
    // serial stands for a window that has no calibration yet.
    void WindowCalibration(DeviceType type, const char* serial)
    {
        Record().Calibration->DeviceType = type;
        Record().Calibration->SerialNum = QString::fromLatin1(serial);
    }
};

// Gives both the path a dialog returns and the path expected back, so the two compare as equal
// strings.
QString Cal(const char* name)
{
    return TestDataPath(QStringLiteral("cal/") + QLatin1String(name));
}

TEST_F(DataFileChoiceTest, TheCalibrationMustFitTheFilesModelAndThenItsSerialNumber)
{
    struct Case {
        const char* what;
        const char* fileModel;
        const char* fileSerial;
        // The window's calibration before the call, not that of a file chosen later.
        DeviceType calType;
        const char* calSerial;
        // Answers in the order the questions come, whichever kind they are: Yes selects a
        // calibration, No uses the current one, Cancel gives up.
        std::vector<int> answers;
        QStringList chosenCals; // what the calibration dialog returns, in order
        bool chosen;
        const char* calPath; // "" = the window's own, kept
        int typeQuestions;
        int serialQuestions;
    };
    // In the last case the file's N20918 differs from the window's N21111, so the serial question
    // comes first. Yes brings lumivane6.cal, whose model does not fit, so the model question
    // follows. A second Yes brings nerio2.cal, which fits both: one question of each kind.
    const Case cases[] = {
        {"Fathra-2 data, Nerio-2 calibration",
         "Fathra-2",
         "",
         DeviceNerio2,
         "N20918",
         {},
         {},
         true,
         "",
         0,
         0},
        {"x-Corvo data, a-Corvo calibration",
         "x-Corvo",
         "",
         DeviceACorvo,
         "AV1601007",
         {},
         {},
         true,
         "",
         0,
         0},
        {"a window without calibration asks for one",
         "Nerio-2",
         "",
         DeviceUnknown,
         "",
         {AnswerYes},
         {Cal("nerio2.cal")},
         true,
         "nerio2.cal",
         1,
         0},
        {"asked until the model fits",
         "Lumivane-6",
         "",
         DeviceNerio2,
         "N20918",
         {AnswerYes, AnswerYes},
         {Cal("fathra2.cal"), Cal("lumivane6.cal")},
         true,
         "lumivane6.cal",
         2,
         0},
        {"cancelled at the model question",
         "Lumivane-6",
         "",
         DeviceNerio2,
         "N20918",
         {AnswerCancel},
         {},
         false,
         "",
         1,
         0},
        {"calibration dialog cancelled",
         "Lumivane-6",
         "",
         DeviceNerio2,
         "N20918",
         {AnswerYes},
         {},
         false,
         "",
         1,
         0},
        {"Use Current", "Nerio-2", "N2150800042", DeviceNerio2, "N20918", {AnswerNo}, {}, true, "", 0, 1},
        {"cancelled at the serial question",
         "Nerio-2",
         "N2150800042",
         DeviceNerio2,
         "N20918",
         {AnswerCancel},
         {},
         false,
         "",
         0,
         1},
        {"a calibration of another family is never taken",
         "Nerio-2",
         "N2150800042",
         DeviceNerio2,
         "N20918",
         {AnswerYes, AnswerCancel},
         {Cal("lumivane6.cal")},
         false,
         "",
         1,
         1},
        {"another family, then one that fits",
         "Nerio-2",
         "N20918",
         DeviceNerio2,
         "N21111",
         {AnswerYes, AnswerYes},
         {Cal("lumivane6.cal"), Cal("nerio2.cal")},
         true,
         "nerio2.cal",
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeUserServices user; // this case's own, so nothing left over reaches the next
        WindowCalibration(c.calType, c.calSerial);
        const QString dataFile = RawFile(c.fileModel, c.fileSerial);
        user.QueueFilesToOpen({dataFile});
        // An empty list here makes the calibration dialog count as cancelled, even after the
        // question was answered with Yes.
        user.QueueFilesToOpen(c.chosenCals);
        for (const int answer : c.answers)
            user.QueueAnswers({answer});
        QString data;
        // A marker name that no test writes to disk; finding it unchanged afterwards shows that
        // the window's own calibration was kept.
        QString calPath = QStringLiteral("own.cal");
        EXPECT_EQ(SelectDataFileAndCal(Window(Slot), data, calPath, false), c.chosen);
        // The paths are checked only after a success; what a refused choice leaves in them is not
        // pinned down here.
        if (c.chosen) {
            EXPECT_EQ(data, dataFile);
            EXPECT_EQ(calPath, *c.calPath ? Cal(c.calPath) : QStringLiteral("own.cal"));
        }
        int typeQuestions = 0, serialQuestions = 0;
        for (const QString& text : user.questionTexts()) {
            // The comparison adds 0 or 1, so each question is counted by its opening words and the
            // rest of the text may vary.
            typeQuestions += text.startsWith("The data file you selected contains raw ");
            serialQuestions += text.startsWith("The serial number of the data file (");
        }
        EXPECT_EQ(typeQuestions, c.typeQuestions);
        EXPECT_EQ(serialQuestions, c.serialQuestions);
        EXPECT_TRUE(user.messages().isEmpty());
        // Every answer scripted was asked for.
        EXPECT_EQ(user.questions().size(), c.answers.size());
    }
}

TEST_F(DataFileChoiceTest, TheQuestionsNameTheModelsAndSerialNumbers)
{
    WindowCalibration(DeviceUnknown, "");
    // The calibration picked after the first question carries N20918 while the file says
    // N2150800042, so one call raises both questions in turn.
    user.QueueFilesToOpen({RawFile("Nerio-2", "N2150800042"), Cal("nerio2.cal")});
    user.QueueAnswers({AnswerYes, AnswerNo});
    QString data, calPath;
    ASSERT_TRUE(SelectDataFileAndCal(Window(Slot), data, calPath, false));
    // Must be an ASSERT, because the lines below index both entries.
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(
        user.questions()[0].text,
        "The data file you selected contains raw Nerio-2 data, but the calibration file type is unknown.  "
        "Would you like to select a matching calibration?");
    // The empty middle caption means there is no "Use Current" while the model does not fit; only
    // the serial question offers it.
    EXPECT_EQ(user.questions()[0].captions, (QStringList{"Select Cal", "", "Cancel"}));
    EXPECT_EQ(user.questions()[1].text,
              "The serial number of the data file (N2150800042) and the current calibration file (N20918) do "
              "not match.  Would you like to select a different calibration?");
    EXPECT_EQ(user.questions()[1].captions, (QStringList{"Select Cal", "Use Current", "Cancel"}));
    for (const auto& question : user.questions()) {
        EXPECT_EQ(question.defaultAnswer, AnswerYes);
        EXPECT_TRUE(question.centreOnOwner);
    }
    // "Use Current" keeps the calibration just picked in the dialog, not the one the window had
    // before the call.
    EXPECT_EQ(calPath, Cal("nerio2.cal"));
    // The data file's folder is remembered with a trailing slash, while the request checked below
    // still shows the earlier folder, since the dialog opened before the choice.
    EXPECT_EQ(OpenPath, folder.path() + u'/');
    ASSERT_EQ(user.fileRequests().size(), 2u);
    EXPECT_EQ(user.fileRequests()[0].title, "Select Data File");
    EXPECT_EQ(user.fileRequests()[0].startFolder, "/start/");
    EXPECT_EQ(user.fileRequests()[1].title, "Select Calibration File");
}

TEST_F(DataFileChoiceTest, CalibratedFilesNeedNoCalibrationAndOtherFilesAreRefused)
{
    // With no known calibration a raw file would raise the model question, so the silence for
    // cast.dat comes from its being calibrated already.
    WindowCalibration(DeviceUnknown, "");
    const QString dat = folder.filePath("cast.dat");
    // Named .raw but without a header, so the refusal must come from the content and not from the
    // extension.
    const QString text = folder.filePath("notes.raw");
    for (const auto& [path, bytes] :
         {std::pair{dat, QByteArray("[Header]\r\nFileType=dat\r\nDeviceType=Nerio-2\r\n"
                                    "[Data]\r\n1,2,3\r\n")},
          std::pair{text, QByteArray("shopping list\r\n")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Each call takes one file: cast.dat, notes.raw, then gone.raw, which is never written. The
    // fourth call finds the queue empty.
    user.QueueFilesToOpen({dat, text, folder.filePath("gone.raw")});
    QString data, calPath = "own.cal";
    EXPECT_TRUE(SelectDataFileAndCal(Window(Slot), data, calPath, false));
    EXPECT_EQ(data, dat);
    EXPECT_EQ(calPath, "own.cal");
    EXPECT_TRUE(user.questions().empty());
    EXPECT_FALSE(SelectDataFileAndCal(Window(Slot), data, calPath, false));
    EXPECT_FALSE(SelectDataFileAndCal(Window(Slot), data, calPath, false));
    // The count constructor makes two equal entries: unreadable content and a missing file give
    // the same message.
    EXPECT_EQ(user.messages(),
              QStringList(2, "The selected file contains no recognizable data, or could not be opened."));
    EXPECT_FALSE(SelectDataFileAndCal(Window(Slot), data, calPath, false)); // dialog cancelled
    // Still two, so cancelling the dialog is refused silently.
    EXPECT_EQ(user.messages().size(), 2);
}

TEST_F(DataFileChoiceTest, AWindowThatKeepsItsCalibrationRefusesAnotherModel)
{
    WindowCalibration(DeviceNerio2, "N20918");
    const QString lumivane = RawFile("Lumivane-6", "");
    // The same Lumivane-6 file is queued twice to meet both refusals, before and after the
    // instrument is marked as connected.
    user.QueueFilesToOpen({lumivane, lumivane, RawFile("Fathra-2", "")});
    QString data, calPath = "own.cal";
    // The last argument, true, makes the window keep its calibration: a model that does not fit
    // ends in a message, with no question and no calibration dialog.
    EXPECT_FALSE(SelectDataFileAndCal(Window(Slot), data, calPath, true));
    // From here the second wording is expected, which tells the user to disconnect or open a new
    // window.
    Window(Slot).OnPort.SensorBecameOwn(Window(Slot).Record.Instrument);
    EXPECT_FALSE(SelectDataFileAndCal(Window(Slot), data, calPath, true));
    EXPECT_EQ(
        user.messages(),
        (QStringList{"The file you selected contains Lumivane-6 data, but the current calibration requires "
                     "Nerio-2 data.",
                     "The file you selected contains raw Lumivane-6 data, and requires a calibration file "
                     "that cannot be loaded while the Nerio-2 is connected. Either disconnect the Nerio-2 "
                     "or open a new window."}));
    EXPECT_TRUE(SelectDataFileAndCal(Window(Slot), data, calPath, true)); // a Fathra-2 file fits
    EXPECT_EQ(calPath, "own.cal");
    EXPECT_TRUE(user.questions().empty());
}

} // namespace
