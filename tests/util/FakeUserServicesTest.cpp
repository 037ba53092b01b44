/*
 * Tests a scripted user that takes the place of real message boxes and dialogs. Each test builds a
 * FakeUserServices, queues what the user will choose, calls free functions such as AskYesNoCancel
 * or BrowseForFolder, and reads back what the object recorded. The object must exist before those
 * calls, because its construction is what routes them to it. A queue that has run out gives the
 * default answer for a question and a cancelled dialog for a file or folder.
 */
#include "support/FakeUserServices.h"

#include <gtest/gtest.h>

namespace {

TEST(FakeUserServicesTest, AnswersFromItsQueueThenTheDefault)
{
    FakeUserServices user;
    user.QueueAnswers({AnswerNo});
    EXPECT_EQ(AskYesNoCancel("Save changes?", "Yes", "No", "Cancel", AnswerCancel), AnswerNo);
    // The global DialogAnswer must follow the returned answer, for callers that read it
    // afterwards.
    EXPECT_EQ(DialogAnswer, AnswerNo);
    // The single queued answer is spent, so the default passed in, AnswerYes, comes back.
    EXPECT_EQ(AskYesNoCancel("Again?", "OK", "", "", AnswerYes), AnswerYes);
    EXPECT_EQ(user.questionTexts(), (QStringList{"Save changes?", "Again?"}));
    EXPECT_EQ(user.questions()[1].captions, (QStringList{"OK", "", ""}));
}

// A scripted close: AnswerClosed where the question tells a close from its
// third button, AnswerCancel where it does not, as the real box.
TEST(FakeUserServicesTest, AnsweredByClosingTheBox)
{
    FakeUserServices user;
    user.QueueAnswers({AnswerClosed, AnswerClosed});
    EXPECT_EQ(AskYesNoCancelOrClose("Keep sampling?", "Continue", "Start Over", "Accept", AnswerYes),
              AnswerClosed);
    EXPECT_EQ(AskYesNoCancel("Save changes?", "Yes", "No", "Cancel", AnswerYes), AnswerCancel);
    EXPECT_EQ(DialogAnswer, AnswerCancel);
    EXPECT_TRUE(user.questions()[0].closeTold);
    EXPECT_FALSE(user.questions()[1].closeTold);
}

TEST(FakeUserServicesTest, RecordsMessagesAndUninstallsItself)
{
    {
        FakeUserServices outer;
        {
            FakeUserServices inner;
            // With two objects alive, the one built last receives the calls.
            ShowErrorMessage("inner");
            EXPECT_EQ(inner.messages(), QStringList{"inner"});
        }
        ShowErrorMessage("outer");
        EXPECT_EQ(outer.messages(), QStringList{"outer"});
        // The end of inner must put outer back in charge, not leave nobody installed.
        EXPECT_EQ(&CurrentUserServices(), &outer);
    }
    EXPECT_EQ(InstallUserServices(nullptr), nullptr);
}

TEST(FakeUserServicesTest, StopPressedDuringALoop)
{
    FakeUserServices user;
    user.PressStopAtProgressStep(3);
    const CancellationToken stop;
    ShowProgress("Loading Data", "cast01.raw", 10, stop);
    // Stop takes effect inside SetProgress(3), so that round still counts and the loop condition
    // ends the loop before 4: done is 3. The five recorded calls are ShowProgress, three
    // SetProgress and HideProgress.
    int done = 0;
    for (int i = 1; i <= 10 && !stop.IsCancelled(); ++i, ++done)
        SetProgress(i);
    HideProgress();
    EXPECT_EQ(done, 3);
    ASSERT_EQ(user.progressCalls().size(), 5u);
    EXPECT_EQ(user.progressCalls().front().caption, "Loading Data");
    EXPECT_EQ(user.progressCalls().front().value, 10);
    EXPECT_FALSE(user.progressVisible());
}

TEST(FakeUserServicesTest, FolderAndColourChoices)
{
    FakeUserServices user;
    user.QueueFolders({"/data"});
    // Three different outcomes: a colour, an invalid QColor for a confirmed "Auto", and nullopt
    // for a cancel, which must leave the caller's colour alone.
    user.QueueColors({QColor(Qt::red), QColor(), std::nullopt});
    EXPECT_EQ(BrowseForFolder("/home"), "/data");
    EXPECT_EQ(BrowseForFolder("/home"), "");

    QColor chosen(Qt::blue);
    EXPECT_TRUE(SelectColor({}, chosen));
    EXPECT_EQ(chosen, QColor(Qt::red));
    EXPECT_TRUE(SelectColor({}, chosen));
    EXPECT_FALSE(chosen.isValid()); // "Auto"
    chosen = Qt::green;
    EXPECT_FALSE(SelectColor({}, chosen));
    EXPECT_EQ(chosen, QColor(Qt::green));

    ShellOpen("/opt/Help Files/Manual.pdf");
    EXPECT_EQ(user.openedTargets(), QStringList{"/opt/Help Files/Manual.pdf"});
}

TEST(FakeUserServicesTest, FileChoicesAndBeeps)
{
    FakeUserServices user;
    user.QueueFilesToOpen({"/data/bTilde.csv"});
    const QStringList filters{"Comma-separated Values File (*.csv)", "All Files (*)"};
    EXPECT_EQ(ChooseFileToOpen("Select file", "/data/", "old.csv", filters), "/data/bTilde.csv");
    EXPECT_EQ(ChooseFileToOpen("Again", "/", "", filters), ""); // none left: cancelled
    ASSERT_EQ(user.fileRequests().size(), 2u);
    EXPECT_EQ(user.fileRequests()[0].title, "Select file");
    EXPECT_EQ(user.fileRequests()[0].startFolder, "/data/");
    EXPECT_EQ(user.fileRequests()[0].proposedName, "old.csv");
    EXPECT_EQ(user.fileRequests()[0].filters, filters);

    Beep();
    Beep();
    EXPECT_EQ(user.beeps(), 2);
}

} // namespace
