// The raw-file loader: every line of a raw or mu-step file is decoded and
// calibrated with the window's calibration and plotted; lines that carry no
// sample of the file's model, or one the calibration cannot take, use no
// point, and so does a last line cut short (CutLineFilter.h).

#include "filecommands/FileLoaders.h"

#include "calibration/CalibrationDataClass.h"
#include "chart/PlotDataTypes.h"
#include "chart/PlotSeriesValues.h"
#include "datafiles/CutLineFilter.h"
#include "datafiles/DataFileProbes.h"
#include "datafiles/UserHeader.h"
#include "filecommands/FileHeaderCapture.h"
#include "filecommands/FileLoadGuard.h"
#include "filecommands/FileLoadSession.h"
#include "filecommands/LoadLineReader.h"
#include "instrument/WindowContext.h"
#include "optics/ProcessingParams.h"
#include "processing/CalibrationConstants.h"
#include "processing/LineDecoder.h"
#include "processing/SampleCalibration.h"
#include "util/UserServices.h"

#include <QFile>

void LoadRawFileToGraph(const QString& path, bool reread, WindowContext& window)
{
    if (IsLoadingFile(window))
        return; // the window's load in progress goes on
    FileLoadSession session(window, reread);
    FileLoadScope loading(window, session.Stop());
    session.Begin();
    InstrumentRecord& record = window.Record;
    LogFileSet& files = record.Files;
    QString fileType;
    ReadFileInstrumentInfo(path, fileType, files.LoadedInstrument);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        session.FailOpen(path, file.errorString());
        return;
    }
    files.LoadedRawFile = path;
    const CalibrationDataClass& calibration = EnsureCalibration(record);
    // An x-Corvo's lines are read as the window's Corvo calibration reads them.
    DeviceType type = files.LoadedInstrument.DeviceType;
    if (type == DeviceXCorvo)
        type = calibration.DeviceType;
    const CalibrationConstants constants(calibration, SigmaParamsInUse(), BbPrefsInUse());
    const LineSource source = LineSourceOfFile(path);
    session.ShowBusyPointer();

    LoadLineReader lines(file, LoadLineReader::Kind::Raw);
    RawSample raw{};
    CalibratedSample sample{};
    if (reread && files.LoadedRawPos > 0 && lines.Seek(files.LoadedRawPos)) {
        // a later group: the header read by the first load stays, and its
        // lines are decoded with what the lines before it left
        raw = files.LoadedRawCarried;
        sample = files.LoadedRawCalibrated;
    } else {
        files.LoadedRawPos = 0;
        files.LoadedHeader.clear();
        files.LoadedRawCarried = {};
        files.LoadedRawCalibrated = {};
    }
    const bool fromStart = files.LoadedRawPos == 0; // the header is kept only then
    // The user's own lines above the header are never samples, whatever
    // they look like.
    UserHeaderSection userHeader;
    session.EnableGraphCommands();

    const qint64 fileSize = file.size();
    const QString closing = QStringLiteral("or load then next group?");
    const bool distanceAlong = session.Plot().XDataType == PlotDistance;
    const PlotView view = PlotViewOf(session.Plot());
    QString line;
    bool startTaken = false;
    double start = 0;
    RawSample carriedRaw{};
    CalibratedSample carriedSample{};
    while (true) {
        if (!lines.ReadLine(line))
            break;
        if (fromStart && userHeader.Skip(line))
            continue;
        const qint64 lineStart = lines.LineStart();
        if (line.contains(QLatin1String("[Header]")))
            ReadRawHeaderBlock(lines, line, files.LoadedHeader, fromStart);
        // A line may leave values for the lines after it (a Corvo's "*I"
        // line, or a Lumivane "*V" line's counts, from which a "*D" record
        // without a channel's normalised count has it worked out): a re-read
        // of the next group starts with what the lines before its first one
        // left.
        if (session.GroupFull()) {
            carriedRaw = raw;
            carriedSample = sample;
        }
        LineType lineType = LineNotData;
        if (!DecodeDataLine(line, type, raw, lineType, source) ||
            !CalibrateSample(raw, calibration, constants, sample))
            continue;
        // A Lumivane line without clock time is timed from the start of sampling.
        const double time = sample.Time != 0 ? sample.Time : sample.RelTime;
        // The start time is the first point's of the whole call: after "Next"
        // the elapsed minutes go on from the first group.
        if (!startTaken) {
            startTaken = true;
            start = time;
            session.ShowStartTime(time);
        }
        const qint64 groupBefore = files.LoadedRawPos;
        if (!session.MakeRoom(lineStart, files.LoadedRawPos, closing))
            break;
        if (files.LoadedRawPos != groupBefore) {
            files.LoadedRawCarried = carriedRaw;
            files.LoadedRawCalibrated = carriedSample;
        }
        if (distanceAlong) {
            session.SetX(1, raw.Distance);
            session.SetX(2, raw.Distance);
        } else {
            session.WritePosition(session.DepthInWindowUnit(sample.Depth), ElapsedMinutes(time, start));
        }
        session.WriteValues(type, sample, raw, view);
        if (!session.NextPoint(lines.Position(), fileSize))
            break;
    }
    session.Finish();
    // Told when the file is opened, not again when its group is read again.
    if (lines.LeftOutLastLine() && !reread)
        ShowErrorMessage(LastLineLeftOutText(path));
}
