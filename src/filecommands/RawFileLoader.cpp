// The raw-file loader: every line of a raw or mu-step file is decoded and
// calibrated with the window's calibration and plotted; lines that carry no
// sample, or one the calibration cannot take, use no point.

#include "filecommands/FileLoaders.h"

#include "calibration/CalibrationDataClass.h"
#include "chart/PlotState.h"
#include "datafiles/DataFileProbes.h"
#include "datafiles/UserHeader.h"
#include "filecommands/FileHeaderCapture.h"
#include "filecommands/FileLoadGuard.h"
#include "filecommands/FileLoadSession.h"
#include "filecommands/LoadLineReader.h"
#include "instrument/WindowContext.h"
#include "optics/ProcessingParams.h"
#include "optics/TuroSettings.h"
#include "processing/CalibrationConstants.h"
#include "processing/LineDecoder.h"
#include "processing/SampleCalibration.h"

#include <QFile>

namespace {

// Plot data types of a mu-step file's chart.
constexpr int32_t NormalizedSignalType = 6;
constexpr int32_t DistanceType = 16;

void WriteCorvoValues(FileLoadSession& session, DeviceType type, const RawSample& raw,
                      const CalibratedSample& sample, bool normalized)
{
    const bool noSigma = session.NoSigma();
    const double shown = noSigma ? sample.bb[0] : sample.bbSigma[0];
    const double other = noSigma ? sample.bbSigma[0] : sample.bb[0];
    const bool valid = sample.ChannelValid[0];
    if (type == DeviceCCorvo) {
        if (normalized) {
            session.SetY(1, 1, raw.Ratio[0]);
        } else {
            session.SetY(1, 1, shown);
            session.SetY(1, 2, other);
        }
        session.SetY(2, 2, valid ? double(sample.Attenuation[0]) : NoChartValue);
        return;
    }
    if (normalized) {
        session.SetY(1, 1, raw.Ratio[0]);
    } else {
        const double visibility = ComputeTuroVisibility(sample.K, CurrentTuroSettings);
        const bool visibilityView = session.VisibilityView();
        session.SetY(1, 1, visibilityView ? visibility : shown);
        session.SetY(1, 2, other);
        session.SetY(1, 3, visibilityView ? shown : visibility);
    }
    session.SetY(2, 2, valid ? double(sample.Attenuation[13]) : NoChartValue);
    session.SetY(2, 3, valid ? double(sample.K) : NoChartValue);
}

void WriteFamilyValues(FileLoadSession& session, DeviceType type, const RawSample& raw,
                       const CalibratedSample& sample)
{
    const bool normalized = session.Plot().Y1DataType == NormalizedSignalType;
    if (IsLumivane(type)) {
        const bool noSigma = session.NoSigma();
        for (int i = 0; i < NumChannels(type); ++i) {
            const auto c = std::size_t(i);
            if (normalized)
                session.SetY(1, i + 1, raw.Ratio[c]);
            else
                session.SetY(1, i + 1,
                             sample.ChannelValid[c] ? (noSigma ? sample.bb[c] : sample.bbSigma[c])
                                                    : NoChartValue);
        }
    } else if (IsFathraOrNerio(type)) {
        for (int i = 0; i < NumNerioChannels(type); ++i)
            session.SetY(1, i + 1, sample.Attenuation[std::size_t(i)]);
    } else if (type == DeviceACorvo || type == DeviceCCorvo) {
        WriteCorvoValues(session, type, raw, sample, normalized);
    } else if (type == DeviceXCorvo && normalized) {
        session.SetY(1, 1, raw.Ratio[0]);
    }
}

} // namespace

void LoadRawFileToGraph(const QString& path, bool reread, int slot)
{
    if (IsLoadingFile(slot))
        return; // the window's load in progress goes on
    FileLoadSession session(slot, reread);
    FileLoadScope loading(slot, session.Stop());
    session.Begin();
    InstrumentRecord& record = session.Window().Record;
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
    session.ShowBusyPointer();

    LoadLineReader lines(file);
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
    const bool distanceAlong = session.Plot().XDataType == DistanceType;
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
        // line, or the fields a cut-short Corvo line does not hold): a
        // re-read of the next group starts with what the lines before its
        // first one left.
        if (session.GroupFull()) {
            carriedRaw = raw;
            carriedSample = sample;
        }
        if (!DecodeDataLine(line, type, raw) || !CalibrateSample(raw, calibration, constants, sample))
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
        WriteFamilyValues(session, type, raw, sample);
        if (!session.NextPoint(lines.Position(), fileSize))
            break;
    }
    session.Finish();
}
