#pragma once
// The program's printer for the run: one of the installed printers, or PDF
// output to a file the user names when printing. It starts as the system's
// default printer (PDF output when there is none); a choice in the print
// dialog keeps it for the rest of the run.

#include <QString>
#include <QStringList>

extern const QString PdfPrinterName; // "PDF file"

// The installed printers in the system's order, then "PDF file".
QStringList PrinterChoices();
QString CurrentPrinterName();
void SetCurrentPrinterName(const QString& name);
// The current printer can be reached: PDF output, or a printer still
// installed.
bool PrinterIsAvailable();
// The page orientation the current printer starts with (PDF output: portrait).
bool PrinterDefaultsToPortrait();
