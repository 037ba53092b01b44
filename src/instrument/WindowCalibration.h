#pragma once
// A window's calibration and calibration files: loading a file into the
// window, saving a calibration under a name the user chooses, and the
// question whether to save a changed calibration before it is replaced or the
// window closes. Every load and save moves the program's last calibration
// file (CalFile) with it.
//
// The window's calibration object is shared with whatever else holds it (the
// calibration viewer): it is never replaced, only filled, and only once the
// new content is complete.

#include "util/OperationResult.h"

#include <QString>

class CalibrationDataClass;
class QObject;
class WindowContext;

// Loads the calibration file at path into the window's calibration. With
// setType, the calibration's device type becomes the window's, the window's
// calibration counts as loaded and its chart is laid out again. Either way
// CalFile becomes path, the calibration items are enabled and the
// calibration-source box shows the file.
//
// A path with no file makes the window's device type unknown and lays its
// chart out again; nothing else changes, and the failure has no message. A
// file that cannot be read, or holds no calibration, fails with the loader's
// message for the caller to show, and leaves the window's calibration, its
// flags and CalFile as they were.
OperationResult LoadCalFileForWindow(const QString& path, WindowContext& window, bool setType);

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
