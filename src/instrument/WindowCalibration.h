#pragma once
// A window's calibration and calibration files: loading a file into the
// window and writing a calibration to a file. Every load and save moves the
// program's last calibration file (CalFile) with it. Choosing the file and
// asking about unsaved changes are the callers' (filecommands/CalFileSave.h).
//
// The window's calibration object is shared with whatever else holds it (the
// calibration viewer): it is never replaced, only filled, and only once the
// new content is complete.

#include "util/OperationResult.h"

#include <QString>

class CalibrationDataClass;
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

// Writes the calibration to path; the file becomes its source file and
// CalFile, and the window's calibration-source box shows it. A file that
// cannot be written fails with the writer's message for the caller to show,
// and changes nothing.
OperationResult SaveCalibrationFile(WindowContext& window, CalibrationDataClass& calibration,
                                    const QString& path);
