#pragma once
// The main window's calibration commands that need no window of their own:
// choosing a calibration file for the window. The questions are asked on
// the main window, before anything changes; every "Cancel" leaves the
// window's calibration, connection and files as they were (except what an
// earlier step already did: a data file closed, a changed calibration saved).

class QObject;
class WindowContext;

// Chooses a calibration file for the window and loads it: first the window's
// open logs with unsaved data are closed (or a shown calibrated file is
// acknowledged) and a changed calibration is offered for saving; then the
// file is checked against the connected sensor or the raw file shown, and a
// raw file shown is recalculated with it. A calibrated file shown keeps its
// values: the calibration is loaded without checks and without changing the
// window's model. CurrentCalFile becomes the file once it loaded.
//
// Returns 1 when a file was loaded, -1 otherwise.
int SelectCalCommand(WindowContext& window, QObject* owner);
