#pragma once
// Getting a main window ready to close, in an order that lets the user keep
// unsaved work: the calibration dialog working for it, its log files, a
// changed calibration, its sensor. Any of them may keep the window open.

class WindowContext;

// The closing guard of the window: -1 when the user chose to keep
// it open (the steps before that one have already run: files closed, sensor
// disconnected), else the disconnect's answer (1, or 0 after the user
// declined to put the sensor to sleep).
int PrepToCloseForm(WindowContext& window);
