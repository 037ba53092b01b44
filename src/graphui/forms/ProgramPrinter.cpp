/*
 * Keeps the name of the program's printer in one string shared by the functions here. It is empty
 * until a printer is set; CurrentPrinterName() then answers with the system's default printer or,
 * without one, PDF output, and the other checks build on that answer.
 */
#include "graphui/forms/ProgramPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

const QString PdfPrinterName = QStringLiteral("PDF file");

namespace {

QString& Chosen()
{
    static QString name;
    return name;
}

} // namespace

QStringList PrinterChoices()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names << PdfPrinterName;
    return names;
}

QString CurrentPrinterName()
{
    // The default is asked for at each call rather than stored. Setting an empty name therefore
    // undoes a choice and returns to the system's printer.
    if (Chosen().isEmpty()) {
        const QString system = QPrinterInfo::defaultPrinterName();
        return system.isEmpty() ? PdfPrinterName : system;
    }
    return Chosen();
}

void SetCurrentPrinterName(const QString& name)
{
    Chosen() = name;
}

bool PrinterIsAvailable()
{
    const QString name = CurrentPrinterName();
    return name == PdfPrinterName || QPrinterInfo::availablePrinterNames().contains(name);
}

bool PrinterDefaultsToPortrait()
{
    const QString name = CurrentPrinterName();
    if (name == PdfPrinterName)
        return true;
    QPrinter printer;
    printer.setPrinterName(name);
    return printer.pageLayout().orientation() == QPageLayout::Portrait;
}
