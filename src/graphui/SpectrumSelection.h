#pragma once
// The spectrum slider's range selection by mouse. A press with Shift alone
// (Shift held, Ctrl and Alt not) starts a range at the thumb; its release
// ends the range there: dragged towards higher points the range runs from the
// press to the release, towards lower points from the release to the press,
// and the thumb stays where it was released. A press without Shift alone
// ends any selection, so a plain drag shows single points; its release moves
// the start to the thumb.

#include "chartcontrol/ChartCodes.h"

struct SpectrumSliderState {
    int value = 1;           // the thumb, in points
    int start = 0;           // the selection's first point
    int length = 0;          // 0: no selection
    bool rangeShown = false; // the slider draws the selection
    int downValue = 0;       // the thumb when the button went down
};

// Shift alone in the shift code of a mouse event (ChartShift bits).
inline bool IsShiftAlone(int shift)
{
    return shift == ChartShift::Shift;
}

void SliderPressed(SpectrumSliderState& slider, int shift);
// Returns whether the release ended a Shift drag (the spectrum is then
// rebuilt from the new selection).
bool SliderReleased(SpectrumSliderState& slider, int shift);
