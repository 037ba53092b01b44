#pragma once
// Saving a window's calibration under a name the user chooses, and the
// question whether to save a changed calibration before it is replaced or the
// window closes. The file itself is written by the window's calibration
// (instrument/WindowCalibration.h); here the user chooses and is told.

class CalibrationDataClass;
class QObject;
class WindowContext;

// Asks for a file name, proposing the calibration's own file (or, when that
// is gone, its serial number in the same folder or in the save folder), and
// writes the calibration there; the file becomes its source file and CalFile.
// Returns 1 when the file was written, -1 when the user cancelled or the
// writing failed (after telling the user why).
int SaveCalFileAs(WindowContext& window, CalibrationDataClass& calibration);
// The same with the save dialog and its messages on owner (a dialog that
// works for the window) rather than on the main window.
int SaveCalFileAs(WindowContext& window, CalibrationDataClass& calibration, QObject* owner);

// The window's save-calibration command: saves the window's calibration with
// SaveCalFileAs when it is loaded, else says "No Calibration Data Available".
// Returns 1 when it was saved, -1 otherwise.
int SaveWindowCalibration(WindowContext& window);

// Before the window's calibration is replaced or the window closes: 0 when
// the calibration has no changes (nothing is asked); else the user's answer
// to "Save As...", "Don't Save" and "Cancel": 1 when the calibration was
// saved, 0 when the changes are to be dropped, -1 when the caller must not go
// on (cancelled, or the save was cancelled or failed).
int PromptSaveCalChanges(WindowContext& window);
