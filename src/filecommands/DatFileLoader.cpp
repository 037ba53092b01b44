// The calibrated-file loader: the header text with its channel names, then
// one point per data line, the values as the file stores them.

#include "filecommands/FileLoaders.h"

#include "chart/ChannelColors.h"
#include "chart/PlotSeriesValues.h"
#include "chart/PlotWindowControls.h"
#include "datafiles/CutLineFilter.h"
#include "datafiles/DatFileReader.h"
#include "datafiles/DataFileProbes.h"
#include "filecommands/FileHeaderCapture.h"
#include "filecommands/FileLoadGuard.h"
#include "filecommands/FileLoadSession.h"
#include "filecommands/LoadLineReader.h"
#include "instrument/WindowContext.h"
#include "processing/RawSample.h"
#include "util/UserServices.h"

#include <QFile>

namespace {

void MarkVisibilityChannel(WindowContext& window)
{
    PlotWindowControls& controls = PlotControls(window);
    controls.SetChannelText(0, QStringLiteral("Turo") + QString(30, u' ') + controls.ChannelText(0));
}

} // namespace

void LoadDatFileToGraph(const QString& path, bool reread, WindowContext& window)
{
    if (IsLoadingFile(window))
        return; // the window's load in progress goes on
    FileLoadSession session(window, reread);
    FileLoadScope loading(window, session.Stop());
    LogFileSet& files = window.Record.Files;
    QString fileType;
    ReadFileInstrumentInfo(path, fileType, files.LoadedInstrument);
    const DeviceType type = files.LoadedInstrument.DeviceType;

    session.Begin();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        session.FailOpen(path, file.errorString());
        return;
    }
    files.LoadedDatFile = path;
    files.LoadedHeader.clear();
    session.ShowBusyPointer();

    LoadLineReader lines(file);
    const bool hasData =
        ReadDatFileHeader(lines, files.LoadedHeader, [&window](int channel, const QString& name) {
            PlotControls(window).SetChannelText(channel, name);
        });
    RefreshAutoColors(window);
    const qint64 dataStart = lines.Position();
    if (session.VisibilityView())
        MarkVisibilityChannel(window);
    if (!hasData) {
        session.Finish();
        return;
    }
    if (reread)
        lines.Seek(files.LoadedDatPos);
    else
        files.LoadedDatPos = dataStart;
    session.EnableGraphCommands();

    const qint64 fileSize = file.size();
    const QString closing = QStringLiteral("or load the next group?");
    // A calibrated file holds values, never the signal ratios of a mu-step chart.
    PlotView view = PlotViewOf(session.Plot());
    view.normalized = false;
    // The beta columns are never plotted: reading them would be half the
    // time of loading a Lumivane file.
    const int columns = DatColumnsBeforeBeta(type);
    QString line;
    DatLineValues values;
    double groupStart = 0;
    bool firstLine = true;
    bool leftOutLastLine = false;
    while (true) {
        if (!lines.ReadLine(line))
            break;
        // A last line without a line end may be cut inside its last value,
        // with every column still there: it gives no point (the rule of every
        // file the program reads, CutLineFilter.h).
        if (!lines.LineEnded() && !UnendedLineProvesWhole(line)) {
            leftOutLastLine = true;
            break;
        }
        const qint64 lineStart = lines.LineStart();
        if (std::exchange(firstLine, false) && !reread)
            files.LoadedDatPos = lineStart; // the first data line's own start
        if (!ReadDatLineValues(line, values, columns))
            continue; // no numeric time and depth: no point
        if (!session.MakeRoom(lineStart, files.LoadedDatPos, closing))
            break;
        const double time = values.At(0);
        if (session.Point() == 1) {
            groupStart = time;
            session.ShowStartTime(time);
        }
        session.WritePosition(session.DepthInWindowUnit(double(float(values.At(1)))),
                              ElapsedMinutes(time, groupStart));
        session.WriteValues(type, DatLineSample(values, type), RawSample{}, view);
        if (!session.NextPoint(lines.Position(), fileSize))
            break;
    }
    session.Finish();
    // Told when the file is opened, not again when its group is read again.
    if (leftOutLastLine && !reread)
        ShowErrorMessage(LastLineLeftOutText(path));
}
