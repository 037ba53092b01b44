// What the upload reads from a Corvo's answers to "LOADCFG": its request for
// the block, however the echo before it was cut, and its answers to the
// block and to the end of the transfer.

#include "instrument/caltransfer/CorvoLoadAnswers.h"

#include <gtest/gtest.h>

namespace {

TEST(CorvoLoadAnswersTest, TheRequestIsTheCsAfterTheEchoOrItsLine)
{
    const struct {
        const char* received;
        bool requested;
    } cases[] = {
        {"C", true},
        {"CCC", true},
        {"LOADCFG", false}, // the echo's own "C" asks for nothing
        {"LOADCFGC", true},
        {"loadcfgCC", true},
        {"LOADCFG\r\nC", true},
        {"LOADCFG\r\n", false},
        {"LOAD", false},
        {"C\r\n", false}, // a line that ended is no request
        {"CCx", false},
        {"xC", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CrcRequested(QString::fromLatin1(c.received)), c.requested) << c.received;
}

TEST(CorvoLoadAnswersTest, AnAckAnywhereAcceptsTheBlock)
{
    EXPECT_EQ(AnswerToBlock(""), BlockAnswer::None);
    EXPECT_EQ(AnswerToBlock("C"), BlockAnswer::None);
    EXPECT_EQ(AnswerToBlock("\x06"), BlockAnswer::Accepted);
    EXPECT_EQ(AnswerToBlock("\x15\x06"), BlockAnswer::Accepted);
    EXPECT_EQ(AnswerToBlock("\x15"), BlockAnswer::Refused);
    EXPECT_EQ(AnswerToBlock(QString(QChar(XmCan))), BlockAnswer::Refused);

    EXPECT_EQ(AnswerToSave("\x06\r\nData saved\r\n"), SaveAnswer::Saved);
    EXPECT_EQ(AnswerToSave("Data not saved"), SaveAnswer::NotSaved);
    EXPECT_EQ(AnswerToSave("Data sav"), SaveAnswer::None);
}

} // namespace
