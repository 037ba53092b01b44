#pragma once
// What the calibration viewer's "Select..." and "Save As..." ask of the main
// window that opened it: to choose another calibration file for the window
// (into the calibration the viewer shows), and to save the window's
// calibration under a name the user chooses. A viewer opened without a main
// window behind it (or with these buttons hidden) has these do nothing.

class CalViewerCommands {
public:
    virtual ~CalViewerCommands() = default;

    virtual void SelectCalibration() {}
    virtual void SaveCalibration() {}
};
