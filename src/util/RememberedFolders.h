#pragma once
// The folders the file dialogs start in, remembered between runs under "App":
// the default save folder, the folder of the last data file and that of the
// last calibration file. Each ends with "/" once loaded.

#include <QString>

extern QString SavePath;
extern QString OpenPath;
extern QString OpenCalPath;

// "SavePath" (default "/"), then "OpenPath" (default the save folder just
// read), then "OpenCalPath" (default the data-file folder just read).
void LoadRememberedFolders();
// Writes the three without their trailing "/".
void SaveRememberedFolders();
