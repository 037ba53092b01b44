/*
 * Takes a chart from the print dialog to a finished page. PrintGraph checks the printer, runs the
 * dialog, sets up a QPrinter from the options and then either draws on it or passes it to
 * PrintToPdfFile, where it only lends its page layout, resolution and names to a PDF writer. Both
 * ways end in PrintChartPage, which lays out and paints the page on the device it is given.
 */
#include "graphui/forms/PrintGraph.h"

#include "chartcontrol/forms/ChartView.h"
#include "graphui/PrintLayout.h"
#include "graphui/forms/PrinterForm.h"
#include "graphui/forms/ProgramPrinter.h"
#include "instrument/WindowContext.h"
#include "mainwindows/WindowQueries.h"
#include "util/PathUtils.h"
#include "util/RememberedFolders.h"
#include "util/UserFileWriter.h"
#include "util/UserServices.h"

#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>

namespace {

// The dialog is made on the first print and kept, hidden, for the next.
PrinterForm& TheDialog(const WindowContext& window, QWidget* owner)
{
    // The pointer turns null when the dialog is destroyed, with its owner or after its close box,
    // and the next print builds a new one. While the dialog lives, the window and owner of later
    // calls are not used: the first "Legend" tick and the parent stay those of the call that made
    // it.
    static QPointer<PrinterForm> dialog;
    if (!dialog)
        dialog = new PrinterForm(window.View().ChannelViewShown(), owner);
    return *dialog;
}

// The PDF file to print to; "" when the user cancels.
QString ChoosePdfFile(const WindowContext& window, QWidget* owner)
{
    // A base name of run3 proposes run3.pdf; an empty one proposes nothing, rather than a bare
    // ".pdf".
    const QString name = GetBaseName(WindowDataName(window));
    return ChooseFileToSave(QStringLiteral("Print to PDF File"), SavePath,
                            name.isEmpty() ? QString() : name + QStringLiteral(".pdf"),
                            {QStringLiteral("PDF File (*.pdf)")}, owner);
}

// Why a page could not be printed on a printer, as far as can be told
// afterwards.
QString PrintFailureCause(const QPrinter& printer)
{
    if (printer.printerState() == QPrinter::Error)
        return QStringLiteral("the printer reported an error");
    return QStringLiteral("the printer did not accept the page");
}

// The page printed to a PDF file: told when it could not be.
void PrintToPdfFile(const QString& file, const QPrinter& printer, ChartView& view,
                    const WindowContext& window, const PrintOptions& options, bool spectrum)
{
    const QString failure = PrintPageToPdfFile(file, printer, [&](QPaintDevice& pdf) {
        return PrintChartPage(pdf, view, window, options, spectrum);
    });
    if (!failure.isEmpty())
        ShowErrorMessage(failure);
}

} // namespace

QString PrintPageToPdfFile(const QString& file, const QPrinter& printer,
                           const std::function<bool(QPaintDevice&)>& draw)
{
    const QString shown = QDir::toNativeSeparators(file);
    UserFileWriter out(file);
    if (out.Open()) {
        QPdfWriter pdf(&out.Device());
        pdf.setPageLayout(printer.pageLayout());
        pdf.setResolution(printer.resolution());
        pdf.setTitle(printer.docName());
        pdf.setCreator(printer.creator());
        // draw has to end its painter before it returns, as PrintChartPage does: ending it
        // completes the PDF data, which Commit then keeps.
        const bool printed = draw(pdf);
        // A page that could not be drawn is no failure of the file's, and
        // takes no earlier file's place.
        if (!printed && !out.Failed()) {
            out.Discard();
            return NotWrittenText(shown, NotDone::Printed, QStringLiteral("the page could not be drawn"));
        }
        if (out.Commit())
            return QString();
    }
    return out.FailureText(shown, NotDone::Printed);
}

bool PrintChartPage(QPaintDevice& device, ChartView& view, const WindowContext& window,
                    const PrintOptions& options, bool spectrum)
{
    const QStringList header = PrintHeaderLines(window, options, QDateTime::currentDateTime());
    // The spectrum flag overrules the option, so a spectrum's page carries no legend whatever the
    // options say.
    const std::vector<PrintLegendRow> legend =
        options.legend && !spectrum ? PrintLegendRows(window) : std::vector<PrintLegendRow>{};
    // The layout is worked out from the device's own measures, so a PDF writer must have its page
    // layout and resolution before this function is called.
    const PrintPageLayout page = LayOutPrintPage(device, header, legend);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    DrawPrintPage(painter, page);
    view.DrawToPainter(painter, options.keepAspect ? ChartDrawMode::KeepAspect : ChartDrawMode::Fill,
                       page.chart);
    // Ending the painter finishes the page on the device, so its result, not just that of begin(),
    // decides whether the page was printed.
    return painter.end();
}

void PrintGraph(ChartView& view, WindowContext& window, bool spectrum, QWidget* owner)
{
    if (!PrinterIsAvailable()) {
        ShowErrorMessage(
            QStringLiteral("Cannot connect to the default printer.  Use the Printers Control Panel "
                           "to be sure a valid default printer is selected."));
        // The system's default printer is the program's again for the next print.
        SetCurrentPrinterName(QString());
        return;
    }
    PrinterForm& dialog = TheDialog(window, owner);
    // One dialog serves main and spectrum windows in turn, so the legend's state and the title are
    // set anew for each print.
    dialog.SetLegendEnabled(!spectrum);
    dialog.setWindowTitle(QStringLiteral("Print ") + window.SlotInfo.Caption);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const PrintOptions options = dialog.Options();

    QPrinter printer(QPrinter::HighResolution);
    // Read after the dialog has closed, because a choice in its list changes the current printer
    // while it is open.
    const QString name = CurrentPrinterName();
    QString file;
    if (name == PdfPrinterName) {
        file = ChoosePdfFile(window, owner);
        if (file.isEmpty())
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer.setPrinterName(name);
    }
    // Set once the printer or the PDF format is chosen, so that the orientation applies to that
    // printer's page.
    printer.setPageOrientation(options.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setDocName(window.SlotInfo.Caption);
    if (!file.isEmpty()) {
        PrintToPdfFile(file, printer, view, window, options, spectrum);
        return;
    }
    if (!PrintChartPage(printer, view, window, options, spectrum))
        ShowErrorMessage(
            QStringLiteral("The page could not be printed on %1: %2.").arg(name, PrintFailureCause(printer)));
}
