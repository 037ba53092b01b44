#pragma once
// Where the question box puts its text and buttons. The box keeps its designed
// size for short questions and only ever grows: the text first gets a shape
// no taller than wide, at most MaxLabelWidth wide, then the window grows
// around it and the buttons line up from the right edge, the first button
// always one button width left of where the second one is or would be.

#include <QRect>
#include <QSize>
#include <functional>

struct QuestionBoxInput {
    QSize client;       // inner size of the window as designed
    QPoint labelPos;    // top-left of the question text
    int labelWidth = 0; // designed width of the question text
    QSize yes, no, cancel;
    bool noShown = true;
    bool cancelShown = true;
};

struct QuestionBoxLayout {
    QSize client;
    int leftShift = 0; // how far the window moves left to stay centred
    QRect label, yes, no, cancel;
};

// Distances of the layout in pixels.
namespace QuestionBoxMetrics {
inline constexpr int MaxLabelWidth = 533;
inline constexpr int LabelMargin = 8;  // right of and below the text
inline constexpr int ButtonGap = 12;   // between buttons and at the right edge
inline constexpr int BottomMargin = 4; // below the buttons
} // namespace QuestionBoxMetrics

QuestionBoxLayout LayOutQuestionBox(const QuestionBoxInput& input,
                                    const std::function<int(int width)>& labelHeightForWidth);
