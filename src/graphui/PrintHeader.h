#pragma once
// What a printed chart says above itself: the title, the line naming the
// data file and the calibration file, and the line naming the sensor with the
// date and time of printing; and the channels of the printed legend. All of
// it comes from the main window whose chart is printed (for a spectrum chart,
// the spectrum's parent).

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class WindowContext;

// The choices of the print dialog.
struct PrintOptions {
    bool title = false;
    QString titleText;
    bool legend = false;
    bool date = false;
    bool time = false; // counts only with date
    bool instrument = false;
    bool dataFile = false;
    bool calFile = false;
    bool keepAspect = false;
    bool portrait = true;
};

// "File: 'cast.raw' / Cal: 'unit.cal'" for a raw file, "File: cast.dat" for a
// calibrated file (which holds its calibration; a calibration that came from
// no file is not named); "" when nothing is asked for or there is nothing to
// name.
QString PrintFileLine(const WindowContext& window, const PrintOptions& options);
// "Lumivane-6 1234 / 05 Mar 2026 14:02:03": the model and serial number of
// the shown file's sensor (a serial "unknown" left out), else of the window's
// sensor; the date in the regional month names, the time on the 24-hour clock.
QString PrintIdentificationLine(const WindowContext& window, const PrintOptions& options,
                                const QDateTime& now);
// The header lines in page order, each only when it is printed: the title
// (when ticked, even empty; each of its lines), the file line and the identification line when
// not empty.
QStringList PrintHeaderLines(const WindowContext& window, const PrintOptions& options, const QDateTime& now);

// A channel of the printed legend: its name and its colour.
struct PrintLegendRow {
    QString caption;
    QColor color;
};
// The channels the window's legend panel shows and has switched on, in
// channel order (rows 0 to 7).
std::vector<PrintLegendRow> PrintLegendRows(const WindowContext& window);
