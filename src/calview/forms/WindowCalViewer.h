#pragma once
// The main window's commands that open a window on its calibration: view
// (and edit) it in the calibration viewer, and compare it with another one.

#include <memory>

class CalibrationDataClass;
class CalViewerCommands;
class QWidget;
class WindowContext;

// Shows the calibration viewer modally on the calibration itself (not a
// copy), where it was last placed; its "Select..." and "Save As..." go to
// commands. Returns the viewer's answer: 1 after "OK", -1 after "Close" or
// the close box. With a window, the viewer is its companion while it lives.
int ViewCalibration(const std::shared_ptr<CalibrationDataClass>& sourceCal, CalViewerCommands* commands,
                    QWidget* owner, WindowContext* window = nullptr);

// "View Calibration File...", also a click on the calibration-source box.
// A Fathra/Nerio's calibration file opens in the program the system shows
// it with; any other calibration opens in the viewer, and when the window's
// calibration changed there (whatever button closed the viewer) the window's
// data are calculated again.
void ViewCalItem_Click(WindowContext& window, QWidget* owner);

// "Compare Calibrations...": the window's calibration in the comparison's
// first slot.
void CompareCalCommand(WindowContext& window, QWidget* owner);
