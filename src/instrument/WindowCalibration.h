#pragma once
// A window's calibration and calibration files: loading a file into the
// window, writing a calibration to a file, and taking the calibration the
// window's sensor holds. Every load and save moves the program's last
// calibration file (CalFile) with it. Choosing the file and asking about
// unsaved changes are the callers' (filecommands/CalFileSave.h).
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

// The window takes the calibration its sensor holds: read, built from what
// was read out of the sensor or just stored in it (a fresh calibration with
// no source file and no comment), with the sensor's serial number,
// identification and configuration. The window's calibration object becomes
// a copy of it, with nothing to save, and counts as loaded; the calibration
// items are enabled and the calibration-source box shows the sensor. A copy
// goes to the temporary folder as "temp" + instance number + window slot +
// ".cal" (every window has its own) and becomes CalFile; a copy that cannot be written (or may not be, when
// the program writes no files under its instance number) is the result, with a message that names the file
// and why, leaves CalFile as it was and is recorded as CalCopyFailed (the rest is done all the same).
OperationResult KeepSensorCalibration(WindowContext& window, CalibrationDataClass read);

// The identification text of a sensor as a calibration label: characters
// that would end the label in a calibration file ("," "//" and control
// characters) become blanks.
QString CalibrationLabelFromId(const QString& id);
