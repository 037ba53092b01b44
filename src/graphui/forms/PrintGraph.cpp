#include "graphui/forms/PrintGraph.h"

#include "chartcontrol/forms/ChartView.h"
#include "graphui/PrintLayout.h"
#include "graphui/forms/PrinterForm.h"
#include "graphui/forms/ProgramPrinter.h"
#include "instrument/WindowContext.h"
#include "mainwindows/WindowQueries.h"
#include "util/FileKind.h"
#include "util/PathUtils.h"
#include "util/RememberedFolders.h"
#include "util/UserServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QPrinter>

namespace {

// The dialog is made on the first print and kept, hidden, for the next.
PrinterForm& TheDialog(const WindowContext& window, QWidget* owner)
{
    static QPointer<PrinterForm> dialog;
    if (!dialog)
        dialog = new PrinterForm(window.View().ChannelViewShown(), owner);
    return *dialog;
}

// The PDF file to print to; "" when the user cancels.
QString ChoosePdfFile(const WindowContext& window, QWidget* owner)
{
    const QString name = GetBaseName(WindowDataName(window));
    return ChooseFileToSave(QStringLiteral("Print to PDF File"), SavePath,
                            name.isEmpty() ? QString() : name + QStringLiteral(".pdf"),
                            {QStringLiteral("PDF File (*.pdf)")}, owner);
}

// Why a page could not be printed, as far as can be told afterwards.
QString PrintFailureCause(const QPrinter& printer, const QString& file)
{
    if (!file.isEmpty()) {
        const QFileInfo info(file);
        if (!info.absoluteDir().exists())
            return QStringLiteral("the folder does not exist");
        QFile probe(file);
        const bool existed = probe.exists();
        if (!probe.open(QIODevice::Append))
            return probe.errorString();
        probe.close();
        if (!existed)
            probe.remove();
        return QStringLiteral("the file could not be written");
    }
    if (printer.printerState() == QPrinter::Error)
        return QStringLiteral("the printer reported an error");
    return QStringLiteral("the printer did not accept the page");
}

} // namespace

bool PrintChartPage(QPaintDevice& device, ChartView& view, const WindowContext& window,
                    const PrintOptions& options, bool spectrum)
{
    const QStringList header = PrintHeaderLines(window, options, QDateTime::currentDateTime());
    const std::vector<PrintLegendRow> legend =
        options.legend && !spectrum ? PrintLegendRows(window) : std::vector<PrintLegendRow>{};
    const PrintPageLayout page = LayOutPrintPage(device, header, legend);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    DrawPrintPage(painter, page);
    view.DrawToPainter(painter, options.keepAspect ? ChartDrawMode::KeepAspect : ChartDrawMode::Fill,
                       page.chart);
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
    dialog.SetLegendEnabled(!spectrum);
    dialog.setWindowTitle(QStringLiteral("Print ") + window.SlotInfo.Caption);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const PrintOptions options = dialog.Options();

    QPrinter printer(QPrinter::HighResolution);
    const QString name = CurrentPrinterName();
    QString file;
    if (name == PdfPrinterName) {
        file = ChoosePdfFile(window, owner);
        if (file.isEmpty())
            return;
        // The printer writes into whatever the name opens: a named pipe would
        // hold the program until something reads it, a device would take the
        // page. Nothing is opened before this look.
        if (const QString refusal = NotAFileRefusal(file, QDir::toNativeSeparators(file));
            !refusal.isEmpty()) {
            ShowErrorMessage(refusal);
            return;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    } else {
        printer.setPrinterName(name);
    }
    printer.setPageOrientation(options.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setDocName(window.SlotInfo.Caption);
    if (PrintChartPage(printer, view, window, options, spectrum))
        return;
    const QString cause = PrintFailureCause(printer, file);
    ShowErrorMessage(file.isEmpty()
                         ? QStringLiteral("The page could not be printed on %1: %2.").arg(name, cause)
                         : QStringLiteral("The page could not be written to %1: %2.")
                               .arg(QDir::toNativeSeparators(file), cause));
}
