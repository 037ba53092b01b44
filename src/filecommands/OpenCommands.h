#pragma once
// The Open command: a raw, mu-step or calibrated data file goes into this
// window or into a new one, with a calibration that fits it.

#include <QString>

class WindowContext;

// Open...: the data file and calibration the user chooses
// (SelectDataFileAndCal), then OpenFile.
void OpenFileCommand(WindowContext& window);

// Shows fileToLoad with the calibration file calFile, in this window or a new
// one. A new window is taken when this one already shows a file or logs,
// when it is connected and calFile's model does not fit its sensor, or when
// it is connected and the file is a calibrated file of another model (a
// connected window keeps its sensor's type). A changed calibration is
// offered for saving first. forceType ("rmu") replaces the file type the
// file's head gives. False when nothing was opened: the user cancelled, a
// calibration the file needs could not be loaded, or six windows are open.
bool OpenFile(WindowContext& window, const QString& fileToLoad, const QString& calFile,
              const QString& forceType);

// Lays the window's chart out and loads the file into it: a raw file decoded
// with the window's calibration, a mu-step file against distance, a
// calibrated file as stored (the window takes its model). Any other file
// loads nothing. The window's titles follow.
void LoadDataFile(WindowContext& window, const QString& path, const QString& forceType);
