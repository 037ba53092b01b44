// The calibrated-file loader: the header text with its channel names, then
// one point per data line, the values as the file stores them.

#include "filecommands/FileLoaders.h"

#include "chartcontrol/ChartGroup.h"
#include "datafiles/DatFileReader.h"
#include "datafiles/DataFileProbes.h"
#include "filecommands/FileHeaderCapture.h"
#include "filecommands/FileLoadGuard.h"
#include "filecommands/FileLoadSession.h"
#include "filecommands/LoadLineReader.h"
#include "instrument/WindowContext.h"
#include "optics/TuroSettings.h"

#include <QFile>

namespace {

// The values of a data line's sensor columns, behind Time and Depth.
void WriteFamilyValues(FileLoadSession& session, DeviceType type, const DatLineValues& line)
{
    auto value = [&line](int column) { return line.Has(column) ? line.At(column) : NoChartValue; };
    auto single = [&line](int column) {
        return line.Has(column) ? double(float(line.At(column))) : NoChartValue;
    };
    const bool noSigma = session.NoSigma();
    if (IsLumivane(type)) {
        const int n = NumChannels(type);
        for (int i = 0; i < n; ++i)
            session.SetY(1, i + 1, noSigma ? value(2 + n + i) : value(2 + i));
        return;
    }
    if (IsFathraOrNerio(type)) {
        for (int i = 0; i < NumNerioChannels(type); ++i)
            session.SetY(1, i + 1, single(2 + i));
        return;
    }
    if (type != DeviceACorvo && type != DeviceCCorvo)
        return; // x-Corvo and unknown sensors store time and depth only
    const double shown = noSigma ? value(3) : value(2);
    const double other = noSigma ? value(2) : value(3);
    if (type == DeviceCCorvo) {
        session.SetY(1, 1, shown);
        session.SetY(1, 2, other);
        session.SetY(2, 2, single(4));
        return;
    }
    const double k = single(4);
    const double visibility = std::isnan(k) ? NoChartValue : ComputeTuroVisibility(k, CurrentTuroSettings);
    const bool visibilityView = session.VisibilityView();
    session.SetY(1, 1, visibilityView ? visibility : shown);
    session.SetY(1, 2, other);
    session.SetY(1, 3, visibilityView ? shown : visibility);
    session.SetY(2, 2, single(5));
    session.SetY(2, 3, k);
}

void MarkVisibilityChannel(int slot)
{
    const FileCommandHooks& hooks = InstalledFileCommandHooks();
    if (hooks.setChannelName && hooks.channelName)
        hooks.setChannelName(slot, 0,
                             QStringLiteral("Turo") + QString(30, u' ') + hooks.channelName(slot, 0));
}

} // namespace

void LoadDatFileToGraph(const QString& path, bool reread, int slot)
{
    if (IsLoadingFile(slot))
        return; // the window's load in progress goes on
    FileLoadSession session(slot, reread);
    FileLoadScope loading(slot, session.Stop());
    LogFileSet& files = session.Window().Record.Files;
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
        ReadDatFileHeader(lines, files.LoadedHeader, [slot](int channel, const QString& name) {
            if (const auto& setName = InstalledFileCommandHooks().setChannelName)
                setName(slot, channel, name);
        });
    if (const auto& refresh = InstalledFileCommandHooks().refreshAutoColors)
        refresh(slot);
    const qint64 dataStart = lines.Position();
    if (session.VisibilityView())
        MarkVisibilityChannel(slot);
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
    QString line;
    DatLineValues values;
    double groupStart = 0;
    bool firstLine = true;
    while (true) {
        if (!lines.ReadLine(line))
            break;
        const qint64 lineStart = lines.LineStart();
        if (std::exchange(firstLine, false) && !reread)
            files.LoadedDatPos = lineStart; // the first data line's own start
        if (!ReadDatLineValues(line, values))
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
        WriteFamilyValues(session, type, values);
        if (!session.NextPoint(lines.Position(), fileSize))
            break;
    }
    session.Finish();
}
