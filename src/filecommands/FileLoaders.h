#pragma once
// Loading a data file into a window's chart: a calibrated file's values as
// stored, or a raw (or mu-step) file decoded and calibrated with the
// window's calibration and the processing parameters in force. The caller
// has laid the chart out for the file and emptied it (or, to plot the shown
// group again with reread, left it as it is).
//
// A file with more points than the chart holds ("App"/"MaxGraphPoints") is
// shown in groups: at each group's end the user chooses to stop there or to
// load the next group. Beyond 2000 points the load shows its progress every
// 300 points and lets the event loop run; the progress window's Stop ends
// it, as does closing the window. The window's LogFileSet records the file
// shown, where its shown group starts, the sensor it names and its header
// text.

#include <QString>

class WindowContext;

void LoadDatFileToGraph(const QString& path, bool reread, WindowContext& window);
void LoadRawFileToGraph(const QString& path, bool reread, WindowContext& window);
