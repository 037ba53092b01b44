#include "graphui/SpectrumSelection.h"

void SliderPressed(SpectrumSliderState& slider, int shift)
{
    slider.downValue = slider.value;
    if (IsShiftAlone(shift)) {
        slider.rangeShown = true;
        slider.start = slider.value;
        slider.length = 0;
    } else {
        slider.rangeShown = false;
        slider.length = 0;
    }
}

bool SliderReleased(SpectrumSliderState& slider, int shift)
{
    if (!IsShiftAlone(shift)) {
        slider.rangeShown = false;
        slider.start = slider.value;
        return false;
    }
    if (slider.value >= slider.downValue) {
        // A range never runs backwards from a start the press did not set.
        if (slider.value >= slider.start)
            slider.length = slider.value - slider.start;
    } else {
        const int dragged = slider.downValue - slider.value;
        slider.start = slider.value;
        slider.value = slider.start + slider.length; // length 0 after a Shift press: the thumb stays
        slider.length = dragged;
    }
    return true;
}
