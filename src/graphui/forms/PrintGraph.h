#pragma once
// Printing a chart on one page: the print dialog, then the page with its
// header lines, the channel legend of a main window's chart, and the chart.

#include "graphui/PrintHeader.h"

#include <QString>
#include <functional>

class ChartView;
class QPaintDevice;
class QPrinter;
class QWidget;
class WindowContext;

// Prints the chart of a main window (spectrum false) or of its spectrum
// window (spectrum true, window the spectrum's parent, whose file and sensor
// the header names). Says so when the printer cannot be reached, asks for a
// file name when printing to PDF, and reports a page that could not be
// printed.
void PrintGraph(ChartView& view, WindowContext& window, bool spectrum, QWidget* owner);

// Draws the page on a device (a printer, or a picture of the page): true
// when the device took it.
bool PrintChartPage(QPaintDevice& device, ChartView& view, const WindowContext& window,
                    const PrintOptions& options, bool spectrum);

// A page printed to the PDF file at file, laid out as printer lays out its
// pages, through the one writer of files at a name the user chose
// (UserFileWriter.h): draw paints the page and says whether it could. "" once
// the file holds the page; else what the user is told: the file, that it was
// not printed, and why. A page that could not be drawn, like a file that
// could not be written, leaves a file replaced whole as it was.
QString PrintPageToPdfFile(const QString& file, const QPrinter& printer,
                           const std::function<bool(QPaintDevice&)>& draw);
