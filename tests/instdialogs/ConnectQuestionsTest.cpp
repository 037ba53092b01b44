// The connect dialog's questions as the user meets them: texts, buttons,
// default, where they are centred, and what each answer means for the attempt.

#include "instdialogs/ConnectQuestions.h"
#include "instrument/WindowContext.h"
#include "support/FakeUserServices.h"

#include <gtest/gtest.h>

namespace {

// Each question function is called with one queued answer, and what it returns is compared with
// the meaning of that answer. FakeUserServices stands in for the message box and records the text,
// captions, default and owner it was given. It is made anew for each answer, so exactly one
// question may be on record.
TEST(ConnectQuestionsTest, AFailedReadOutIsTriedAgainOnlyOnYes)
{
    for (const int answer : {AnswerYes, AnswerNo, AnswerCancel}) {
        SCOPED_TRACE(answer);
        FakeUserServices user;
        user.QueueAnswers({answer});
        EXPECT_EQ(AskTryReadOutAgain(), answer == AnswerYes);
        EXPECT_EQ(user.beeps(), 1);
        ASSERT_EQ(user.questions().size(), 1u);
        const FakeUserServices::Question& asked = user.questions()[0];
        EXPECT_EQ(asked.text, "Some calibration information did not load properly.  Try again?");
        // Only Yes and Cancel have captions, yet AnswerNo is passed through as well: whatever is
        // not Yes must end the retries.
        EXPECT_EQ(asked.captions, (QStringList{"Yes", "Cancel", ""}));
        EXPECT_EQ(asked.defaultAnswer, AnswerYes);
        EXPECT_FALSE(asked.centreOnOwner);
    }
}

TEST(ConnectQuestionsTest, ASerialNumberMismatchOffersAnotherCalibrationOrThisOne)
{
    // The answers follow the order of the captions: Yes is "Select Cal", No is "Use Current", and
    // Cancel stops the attempt.
    const struct {
        int answer;
        SerialMismatchChoice choice;
    } cases[] = {
        {AnswerYes, SerialMismatchChoice::SelectCalibration},
        {AnswerNo, SerialMismatchChoice::UseCurrent},
        {AnswerCancel, SerialMismatchChoice::Stop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        FakeUserServices user;
        user.QueueAnswers({c.answer});
        // The sensor's serial number comes first and the calibration's second; swapped, the
        // question would tell the user the wrong way round.
        EXPECT_EQ(AskOnSerialMismatch(Window(1), "LV120345", "LV999999"), c.choice);
        ASSERT_EQ(user.questions().size(), 1u);
        const FakeUserServices::Question& asked = user.questions()[0];
        EXPECT_EQ(asked.text,
                  "The connected instrument's serial number (LV120345) does not match the currently "
                  "loaded calibration (LV999999).  Do you wish to select a different calibration?");
        EXPECT_EQ(asked.captions, (QStringList{"Select Cal", "Use Current", ""}));
        EXPECT_EQ(asked.defaultAnswer, AnswerYes);
        EXPECT_TRUE(asked.centreOnOwner);
        EXPECT_EQ(asked.owner, Window(1).View().DialogOwner());
    }
}

} // namespace
