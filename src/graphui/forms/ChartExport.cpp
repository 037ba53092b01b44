/*
 * Asks for a path and a picture type, remembers both for the next export and writes the chart to
 * that file. The type is stored as a number, which is turned into a list position for the dialog
 * and back again from the position the dialog leaves. LegendSwap surrounds only the write, so
 * panel and legend are back before an error message opens.
 */
#include "graphui/forms/ChartExport.h"

#include "chartcontrol/forms/ChartView.h"
#include "graphui/ExportPictureTypes.h"
#include "instrument/WindowContext.h"
#include "util/FileDialogs.h"
#include "util/UserServices.h"

#include <QCoreApplication>
#include <QEvent>

QString ExportFileName;

namespace {

// While it lives the window's channel panel is closed and the chart shows
// its own legend; both are put back as they were on every way out.
class LegendSwap {
public:
    LegendSwap(bool swap, WindowView& window, ChartView& view) : m_window(window), m_view(view)
    {
        // With the panel already hidden nothing is changed, and m_swapped stays false so that the
        // destructor leaves the legend alone.
        if (!swap || !window.ChannelViewShown())
            return;
        m_swapped = true;
        window.ShowChannelView(false);
        view.Model().SetLegendShown(true);
        // The chart takes the panel's room before it is drawn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        view.SyncNow();
    }
    ~LegendSwap()
    {
        if (!m_swapped)
            return;
        m_window.ShowChannelView(true);
        m_view.Model().SetLegendShown(false);
    }
    LegendSwap(const LegendSwap&) = delete;
    LegendSwap& operator=(const LegendSwap&) = delete;

private:
    WindowView& m_window;
    ChartView& m_view;
    bool m_swapped = false;
};

bool WritePicture(ChartView& view, const ExportPictureType& type, const QString& path, QString& error)
{
    // The bitmap flag is tested before svg, and a type with neither is written as JPEG, the one
    // format that uses jpegQuality.
    if (type.bitmap)
        return view.WritePictureFile(path, ChartPictureFormat::Bitmap, &error);
    if (type.svg)
        return view.WritePictureFile(path, ChartPictureFormat::EnhancedMetafile, &error);
    return view.WriteJpeg(path, type.jpegQuality, &error);
}

} // namespace

void ExportGraph(bool legendSwap, WindowContext& window, ChartView& view, QWidget* owner)
{
    int position = PictureListPosition(StoredPictureType());
    QString chosen;
    bool raw = false, dat = false;
    if (!SaveFileDialog(owner, ProposedExportPath(window), chosen, DialogSavePicture, raw, dat, position))
        return;
    const int number = PictureNumberAt(position);
    // Type and path are kept before the write, so they are remembered even when it fails; a
    // cancelled dialog has returned above and changes neither.
    StorePictureType(number);
    ExportFileName = chosen;

    QString error;
    bool written = false;
    {
        LegendSwap swap(legendSwap, window.View(), view);
        written = WritePicture(view, PictureTypeOf(number), chosen, error);
    }
    if (!written)
        ShowErrorMessage(error);
}
