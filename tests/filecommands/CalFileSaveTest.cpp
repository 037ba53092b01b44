// Saving a window's calibration under a name the user chooses, and the
// question before changed calibration data are dropped.

#include "support/instrument/WindowCalibrationFixture.h"

#include "filecommands/CalFileSave.h"

#include <QDir>
#include <functional>

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CalFileSaveTest : public WindowCalibrationFixture {};

TEST_F(CalFileSaveTest, TheSaveDialogProposesTheFileOrTheSerialNumber)
{
    const QString unit = Copy("cal/lumivane6.cal", "unit.cal");
    // Each row sets SavePath, so its first value is kept here. It is also the folder of unit.cal.
    const QString home = SavePath;
    struct Case {
        const char* what;
        std::function<void(CalibrationDataClass&)> prepare;
        QString savePath;
        QString folder;
        QString name;
    };
    // The row "its file has gone" deletes unit.cal for good, so a row that needs the file must
    // stand before it. That row also shows that the folder of the lost file is still proposed,
    // ahead of SavePath, while the name falls back to the serial number.
    const Case cases[] = {
        {"its own file", [&](CalibrationDataClass& cal) { cal.SetSourceFile(unit); }, home, home, "unit.cal"},
        {"no file: the save folder", [](CalibrationDataClass&) {}, home, home, "LV0123.cal"},
        {"no file, no save folder", [](CalibrationDataClass&) {}, Path("nowhere/"), "", "LV0123.cal"},
        {"its file has gone",
         [&](CalibrationDataClass& cal) {
             cal.SetSourceFile(unit);
             QFile::remove(unit);
         },
         Path("nowhere/"), home, "LV0123.cal"},
        {"merged",
         [](CalibrationDataClass& cal) {
             CalibrationDataClass other;
             cal.Merge(other, CalPartGain);
         },
         home, home, "LV0123.cal"},
    };
    for (const Case& c : cases) {
        CalibrationDataClass cal;
        c.prepare(cal);
        // Set after prepare, so that nothing done there can replace it; LV0123 becomes the
        // proposed LV0123.cal.
        cal.SerialNum = QStringLiteral("LV0123");
        SavePath = c.savePath;
        user.ClearRecords();
        // No file is queued, so the dialog counts as cancelled, and what it was asked to show is
        // all that matters here.
        EXPECT_EQ(SaveCalFileAs(Window(Slot), cal), AnswerCancel) << c.what;
        ASSERT_EQ(user.saveRequests().size(), 1u) << c.what;
        const FakeUserServices::FileRequest& request = user.saveRequests().front();
        EXPECT_EQ(request.title, "Save As");
        EXPECT_EQ(request.filters, QStringList{"Calibration File (*.cal)"});
        EXPECT_EQ(request.startFolder, c.folder) << c.what;
        EXPECT_EQ(request.proposedName, c.name) << c.what;
    }
}

TEST_F(CalFileSaveTest, SavingWritesTheFileAndMakesItTheSource)
{
    LoadNerio();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("saved"));
    // A name typed without its extension gets it.
    user.QueueFilesToSave({Path("saved/river")});
    EXPECT_EQ(SaveCalFileAs(Window(Slot), Calibration()), AnswerYes);
    const QString path = Path("saved/river.cal");
    // Saving a calibration nobody changed gives back the loaded file byte for byte.
    EXPECT_EQ(ReadBytes(path), ReadBytes(Path("nerio2.cal")));
    // The calibration's source, the global CalFile and the save folder all move to the new file
    // together; SavePath keeps its closing slash.
    EXPECT_EQ(Calibration().SourceFile(), path);
    EXPECT_EQ(CalFile, path);
    EXPECT_EQ(SavePath, Path("saved/"));
    EXPECT_EQ(hooks.calls, QStringList{"source 2"});
}

TEST_F(CalFileSaveTest, ACancelledOrFailedSaveChangesNothing)
{
    LoadNerio();
    const QString source = Calibration().SourceFile();
    const QByteArray other = "[General]\r\nkept\r\n";
    QFile existing(Path("other.cal"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write(other);
    // Closed before the cases run, so that the bytes are on disk when the save looks for the file
    // and when the test reads it back.
    existing.close();
    struct Case {
        const char* what;
        QString chosen;
        QList<int> answers;
        // A cancelled dialog and a declined replacement give none, as the user already knows; only
        // a failed write does.
        qsizetype messages; // the writer's reason, shown to the user
    };
    const Case cases[] = {
        {"cancelled", QString(), {}, 0},
        {"no such folder", Path("nowhere/unit.cal"), {}, 1},
        // "other.txt" would become other.cal, which exists: the user keeps it.
        {"kept the existing file", Path("other.txt"), {AnswerNo}, 0},
        // The program asks also when the name was typed as it stands.
        {"kept the existing file, named as it is", Path("other.cal"), {AnswerNo}, 0},
    };
    for (const Case& c : cases) {
        user.ClearRecords();
        // An empty name stands for a cancelled dialog.
        user.QueueFilesToSave({c.chosen});
        for (const int answer : c.answers)
            user.QueueAnswers({answer});
        hooks.calls.clear();
        EXPECT_EQ(SaveCalFileAs(Window(Slot), Calibration()), AnswerCancel) << c.what;
        EXPECT_EQ(user.messages().size(), c.messages) << c.what;
        // An empty message would tell the user of a failure without its reason.
        EXPECT_FALSE(user.messages().contains(QString())) << c.what;
        EXPECT_EQ(Calibration().SourceFile(), source) << c.what;
        EXPECT_EQ(CalFile, source) << c.what;
        EXPECT_TRUE(hooks.calls.isEmpty()) << c.what;
    }
    EXPECT_EQ(ReadBytes(Path("other.cal")), other);
    // Every row clears the records first, so the question and the two requests counted here belong
    // to the last row alone.
    EXPECT_EQ(user.questionTexts(),
              QStringList{BreakablePath(Path("other.cal")) + " already exists.  Replace it?"});
    EXPECT_EQ(user.saveRequests().size(), 2u); // "No" opened the dialog again, which was cancelled
}

TEST_F(CalFileSaveTest, AnUnchangedCalibrationAsksNothing)
{
    LoadNerio();
    // No is also the result when nothing had to be asked, so a caller cannot tell it from "Don't
    // Save" and goes on in both cases.
    EXPECT_EQ(PromptSaveCalChanges(Window(Slot)), AnswerNo);
    EXPECT_TRUE(user.questions().empty());
    // A window that never had a calibration gets an empty one.
    Window(4).ResetForNewWindow();
    // With the pointer empty, the prompt has to create a calibration before it can look for
    // changes.
    InstInfo(4).Calibration.reset();
    EXPECT_EQ(PromptSaveCalChanges(Window(4)), AnswerNo);
    EXPECT_TRUE(InstInfo(4).Calibration);
}

// Each answer leaves the calibration as the user chose, and the caller goes
// on only when nothing the user wanted to keep would be lost.
TEST_F(CalFileSaveTest, TheSaveChangesAnswersDoWhatTheySay)
{
    struct Case {
        const char* what;
        int answer;
        QString saveAs; // the file chosen in the save dialog
        bool loaded;
        // Differs from answer where the save does not take place: "Save As..." followed by a
        // cancelled dialog gives AnswerCancel, which keeps the caller from dropping the data.
        int result;
        bool saved;
    };
    const Case cases[] = {
        {"Save As, a file chosen", AnswerYes, "changed.cal", true, AnswerYes, true},
        {"Save As, dialog cancelled", AnswerYes, "", true, AnswerCancel, false},
        {"Save As, nothing loaded", AnswerYes, "changed.cal", false, AnswerCancel, false},
        {"Don't Save", AnswerNo, "", true, AnswerNo, false},
        {"Cancel", AnswerCancel, "", true, AnswerCancel, false},
    };
    for (const Case& c : cases) {
        // Loaded anew for each row, because a row that saves leaves the calibration with another
        // source file and no changes.
        LoadNerio();
        // A file left by an earlier row would falsify the check for its existence and bring up the
        // question about replacing it.
        QFile::remove(Path("changed.cal"));
        InstInfo(Slot).CalLoaded = c.loaded;
        // Only the mark is set and no value is edited; the mark alone brings up the question.
        Calibration().Changed = CalPartMu;
        user.QueueAnswers({c.answer});
        user.QueueFilesToSave({c.saveAs.isEmpty() ? QString() : Path(c.saveAs)});
        EXPECT_EQ(PromptSaveCalChanges(Window(Slot)), c.result) << c.what;
        ASSERT_EQ(user.questions().size(), 1u) << c.what;
        const FakeUserServices::Question& question = user.questions().front();
        EXPECT_EQ(question.text, "The current calibration data have changed. Save changes to the file before "
                                 "closing?");
        EXPECT_EQ(question.captions, (QStringList{"Save As...", "Don't Save", "Cancel"}));
        EXPECT_EQ(question.defaultAnswer, AnswerYes);
        EXPECT_EQ(QFile::exists(Path("changed.cal")), c.saved) << c.what;
        // Only a completed save clears the mark. "Don't Save" leaves it set, so giving up the
        // changes is left to the caller.
        EXPECT_EQ(Calibration().Changed, c.saved ? 0 : CalPartMu) << c.what;
        // With CalLoaded false, "Save As..." ends in this message and no file is written, although
        // one was queued.
        EXPECT_EQ(user.messages(), c.loaded ? QStringList() : QStringList{"No Calibration Data Available"})
            << c.what;
    }
}

} // namespace
