/*
 * Works out the question box's geometry by arithmetic on the sizes passed in, touching no widget.
 * The text is shaped first, then the client area grows around it and again if the button row does
 * not fit. The buttons are placed last because their positions count from the final right and
 * bottom edges.
 */
#include "util/QuestionBoxLayout.h"

#include <algorithm>

using namespace QuestionBoxMetrics;

namespace {

QSize FitLabel(int width, const std::function<int(int)>& heightForWidth)
{
    int height = heightForWidth(width);
    if (width / 2 < height) { // taller than half its width: give it a wider shape
        // Text 200 wide and 150 high becomes 300 wide; the height is asked for again because
        // wrapping changes with the width.
        width = 2 * height;
        height = heightForWidth(width);
    }
    if (width > MaxLabelWidth) {
        width = MaxLabelWidth;
        height = heightForWidth(width);
    }
    return {width, std::max(0, height)};
}

} // namespace

QuestionBoxLayout LayOutQuestionBox(const QuestionBoxInput& input,
                                    const std::function<int(int width)>& labelHeightForWidth)
{
    QuestionBoxLayout layout;
    const QSize label = FitLabel(input.labelWidth, labelHeightForWidth);
    layout.label = QRect(input.labelPos, label);
    layout.client = input.client;

    const int neededWidth = input.labelPos.x() + label.width() + LabelMargin;
    if (neededWidth > layout.client.width()) {
        layout.leftShift = (neededWidth - layout.client.width()) / 2;
        layout.client.setWidth(neededWidth);
    }
    // BottomMargin (4) comes out of LabelMargin (8), so when this height decides, 4 pixels stay
    // between the text and the first button.
    const int neededHeight = input.labelPos.y() + label.height() + LabelMargin + input.yes.height();
    if (neededHeight > layout.client.height())
        layout.client.setHeight(neededHeight);

    // Long captions make buttons wider than designed: the first one never
    // covers the second, and the window grows when the row would not fit.
    const int yesStep = std::max(input.no.width(), input.yes.width());
    auto yesLeftFor = [&](int width) {
        const int cancelLeft =
            input.cancelShown ? width - input.cancel.width() - ButtonGap : width - ButtonGap;
        const int noLeft = input.noShown ? cancelLeft - input.no.width() - ButtonGap : cancelLeft;
        return noLeft - yesStep - ButtonGap;
    };
    // Widening moves the first button right by the same amount, so one step is enough: three
    // 80-pixel buttons in a width of 250 put it at -26, the shortfall is 38, and at 288 it starts
    // at 12.
    const int shortfall = ButtonGap - yesLeftFor(layout.client.width());
    if (shortfall > 0) {
        layout.leftShift += shortfall / 2;
        layout.client.setWidth(layout.client.width() + shortfall);
    }

    const int width = layout.client.width();
    const int height = layout.client.height();
    const int cancelLeft = input.cancelShown ? width - input.cancel.width() - ButtonGap : width - ButtonGap;
    const int noLeft = input.noShown ? cancelLeft - input.no.width() - ButtonGap : cancelLeft;
    auto place = [height](int left, QSize size) {
        return QRect(QPoint(left, height - size.height() - BottomMargin), size);
    };
    layout.cancel = place(cancelLeft, input.cancel);
    layout.no = place(noLeft, input.no);
    layout.yes = place(yesLeftFor(width), input.yes);
    return layout;
}
