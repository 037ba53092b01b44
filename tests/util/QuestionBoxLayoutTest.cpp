#include "util/QuestionBoxLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace QuestionBoxMetrics;

// The question box as designed: client 373 x 125, text at 56, 8, 313 wide,
// buttons 97 x 25 and 89 x 25.
QuestionBoxInput Designed(bool noShown = true, bool cancelShown = true)
{
    QuestionBoxInput input;
    input.client = QSize(373, 125);
    input.labelPos = QPoint(56, 8);
    input.labelWidth = 313;
    input.yes = QSize(97, 25);
    input.no = QSize(97, 25);
    input.cancel = QSize(89, 25);
    input.noShown = noShown;
    input.cancelShown = cancelShown;
    return input;
}

constexpr int DesignedWidth = 56 + 313 + LabelMargin;

// A text of a given area in square pixels that wraps into any width.
auto TextOfArea(int area)
{
    return [area](int width) { return (area + width - 1) / width; };
}

TEST(QuestionBoxLayoutTest, ShortQuestionKeepsTheDesignedBox)
{
    // The designed text reaches a few pixels past the designed window, so
    // even the shortest question widens the box by those.
    const QuestionBoxLayout layout = LayOutQuestionBox(Designed(), TextOfArea(313 * 30));
    EXPECT_EQ(layout.client, QSize(DesignedWidth, 125));
    EXPECT_EQ(layout.leftShift, (DesignedWidth - 373) / 2);
    EXPECT_EQ(layout.label, QRect(56, 8, 313, 30));
    EXPECT_EQ(layout.cancel, QRect(DesignedWidth - 89 - 12, 125 - 25 - 4, 89, 25));
    EXPECT_EQ(layout.no.x(), layout.cancel.x() - 97 - 12);
    EXPECT_EQ(layout.yes.x(), layout.no.x() - 97 - 12);
    EXPECT_EQ(layout.yes.y(), layout.cancel.y());
}

TEST(QuestionBoxLayoutTest, OneButtonSitsLeftOfTheHiddenOnes)
{
    const QuestionBoxLayout layout = LayOutQuestionBox(Designed(false, false), TextOfArea(313 * 15));
    EXPECT_EQ(layout.cancel.x(), DesignedWidth - 12);
    EXPECT_EQ(layout.no.x(), DesignedWidth - 12);
    EXPECT_EQ(layout.yes.x(), DesignedWidth - 12 - 97 - 12);
}

TEST(QuestionBoxLayoutTest, TallTextIsWidenedAndTheBoxGrowsAroundIt)
{
    // 313 wide it would be 200 high: taller than half its width.
    const auto text = TextOfArea(313 * 200);
    const QuestionBoxLayout layout = LayOutQuestionBox(Designed(), text);
    EXPECT_EQ(layout.label.width(), 400);
    EXPECT_EQ(layout.label.height(), text(400));
    EXPECT_EQ(layout.client.width(), 56 + 400 + LabelMargin);
    EXPECT_EQ(layout.leftShift, (56 + 400 + LabelMargin - 373) / 2);
    EXPECT_EQ(layout.client.height(), 8 + text(400) + LabelMargin + 25);
    EXPECT_EQ(layout.cancel.bottom() + 1, layout.client.height() - BottomMargin);
}

TEST(QuestionBoxLayoutTest, VeryLongTextWrapsAtTheWidestLabel)
{
    const auto text = TextOfArea(1000 * 1000);
    const QuestionBoxLayout layout = LayOutQuestionBox(Designed(), text);
    EXPECT_EQ(layout.label.width(), MaxLabelWidth);
    EXPECT_EQ(layout.label.height(), text(MaxLabelWidth));
}

TEST(QuestionBoxLayoutTest, WideCaptionsNeverOverlapOrLeaveTheBox)
{
    QuestionBoxInput input = Designed();
    input.yes = QSize(180, 25);
    input.no = QSize(150, 25);
    input.cancel = QSize(120, 25);
    const QuestionBoxLayout layout = LayOutQuestionBox(input, TextOfArea(313 * 15));
    EXPECT_GE(layout.yes.x(), ButtonGap);
    EXPECT_LE(layout.yes.right(), layout.no.x() - ButtonGap);
    EXPECT_LE(layout.no.right(), layout.cancel.x() - ButtonGap);
    EXPECT_EQ(layout.cancel.right() + 1, layout.client.width() - ButtonGap);
}

} // namespace
