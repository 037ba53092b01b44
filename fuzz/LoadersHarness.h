#pragma once
// The loaders harnesses: a raw, mu-step or calibrated data file opened into a
// window, as the Open command opens it: the chart laid out for the sensor and emptied, the
// loader run, then the shown group read again as a change of calibration
// reads it. The input:
//   byte 0  the window's calibration (a fixture of each model, as a number
//           modulo 11);
//   byte 1  bits 0-1 the file kind (0 calibrated, 1 and 3 raw, 2 mu-step),
//           bit 2 "No Sigma", bit 3 the visibility view, bit 4 plotted
//           against depth (else time), bit 5 depth in feet, bit 6 a chart of
//           3000 points (else 1000, so that groups come after 1000 points
//           and the progress steps after 2100), bit 7 the repeated lines end
//           with CR LF (else CR);
//   byte 2  the answers to the group questions in order, bit i set for
//           "Next" (after the eighth the default, "Stop");
//   byte 3  the progress step whose Stop is pressed (0 none);
//   byte 4  how often the file's last line is repeated, each harness its
//           own way (every line costs a decoding, and most twice): the
//           loaders harness a few times, so that it runs fast; the groups
//           harness at least 1000 times, so that every input reaches the
//           group questions and most the progress steps;
//   rest    the file.
// Besides the sanitizers, the harness checks that the chart's capacity stays
// within the group size, that the questions are bounded by the file's lines,
// that the kept header stays within its bound and the shown group starts
// within the file, that channel names go to the eight name boxes only, that
// the load leaves the window neither loading nor batched nor with its
// progress window shown, and that the re-read of the shown group writes the
// points of the load.
#include "FuzzFixtures.h"
#include "FuzzSupport.h"
#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "chart/GraphSettings.h"
#include "chart/MaxGraphPoints.h"
#include "chart/PlotWindowControls.h"
#include "chartcontrol/ChartControl.h"
#include "chartcontrol/ChartGroup.h"
#include "datafiles/DataFileProbes.h"
#include "filecommands/FileHeaderCapture.h"
#include "filecommands/FileLoadGuard.h"
#include "filecommands/FileLoaders.h"
#include "instrument/WindowContext.h"
#include "optics/TuroSettings.h"
#include "util/UserServices.h"

#include <QFile>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int Slot = 0;
constexpr int32_t NormalizedSignalType = 6;
constexpr int32_t DistanceType = 16;

// A channel name the loaders set for a channel outside the legend.
bool nameOutOfRange = false;

// The legend's names as the loaders read and set them.
class FuzzControls : public PlotWindowControls {
public:
    QString ChannelText(int) const override { return QStringLiteral("bb 650"); }
    void SetChannelText(int row, const QString&) override
    {
        nameOutOfRange |= row < 0 || row >= MaxHeaderChannels;
    }
};

enum class FileKind { Dat, Raw, MuStep };

// Answers the group questions from the input and presses Stop at the
// chosen progress step; shows nothing.
class ScriptedUserServices final : public UserServices {
public:
    void ShowErrorMessage(const QString&) override {}
    int AskYesNoCancel(const QString&, const QString&, const QString&, const QString&, int defaultAnswer,
                       bool, QObject*) override
    {
        const int asked = questions++;
        DialogAnswer = asked < 8 ? ((answers >> asked) & 1 ? AnswerNo : AnswerYes) : defaultAnswer;
        nextAnswers += DialogAnswer == AnswerNo ? 1 : 0;
        return DialogAnswer;
    }
    void ShowProgress(const QString&, const QString&, int, const CancellationToken& token) override
    {
        FUZZ_CHECK(!progressVisible);
        progressVisible = true;
        stop = token;
        steps = 0;
    }
    void SetProgress(int, const QString&) override
    {
        FUZZ_CHECK(progressVisible);
        if (++steps == stopAtStep) {
            stop.Cancel();
            stopped = true;
        }
    }
    void HideProgress() override { progressVisible = false; }

    void Start(uint8_t answerBits, int stopStep)
    {
        answers = answerBits;
        stopAtStep = stopStep;
        questions = 0;
        nextAnswers = 0;
        stopped = false;
        progressVisible = false;
    }

    uint8_t answers = 0;
    int stopAtStep = 0;
    int questions = 0;
    int nextAnswers = 0;
    int steps = 0;
    bool stopped = false;
    bool progressVisible = false;
    CancellationToken stop;
};

// The shown points of both groups: X and every series' Y of points 1 to
// LastPoint.
struct ShownPoints {
    std::vector<int> shown;
    std::vector<std::vector<double>> x;
    std::vector<std::vector<std::vector<double>>> y;
};

ShownPoints TakeShownPoints(ChartControl& chart)
{
    ShownPoints points;
    for (int number : {1, 2}) {
        ChartGroup& group = chart.Group(number);
        const int shown = group.NumSeries() > 0 ? group.LastPoint(1) : 0;
        points.shown.push_back(shown);
        std::vector<double> x;
        std::vector<std::vector<double>> y(std::size_t(group.NumSeries()));
        for (int point = 1; point <= shown; ++point) {
            x.push_back(group.X(1, point));
            for (int series = 1; series <= group.NumSeries(); ++series)
                y[std::size_t(series - 1)].push_back(group.Y(series, point));
        }
        points.x.push_back(std::move(x));
        points.y.push_back(std::move(y));
    }
    return points;
}

bool SameValue(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

bool SameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameValue(a[i], b[i]))
            return false;
    }
    return true;
}

// The file: the input, with its last line (the text after its last line
// end) written `repeats` + 1 times, each copy ended.
QByteArray FileBytes(const uint8_t* data, size_t size, int repeats, const char* lineEnd)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype tailStart = std::max(text.lastIndexOf('\r'), text.lastIndexOf('\n')) + 1;
    if (repeats == 0)
        return text;
    const QByteArray line = text.mid(tailStart) + lineEnd;
    QByteArray bytes = text.left(tailStart);
    bytes.reserve(bytes.size() + line.size() * (repeats + 1));
    for (int i = 0; i <= repeats; ++i)
        bytes += line;
    return bytes;
}

} // namespace

// One input; `repeats` gives the repetitions of the last line for byte 4.
inline int RunLoadersInput(const uint8_t* data, size_t size, int (*repeats)(uint8_t))
{
    static ScriptedUserServices user;
    static const auto calibrations = [] {
        InstallFuzzWindowLinks();
        InstallUserServices(&user);
        TuroEnabled = true;
        return LoadFixtureCalibrations();
    }();
    static FuzzControls controls;
    Window(Slot).SetPlotControls(&controls);
    if (size < 5)
        return 0;
    const CalibrationDataClass& fixture = *calibrations[data[0] % calibrations.size()];
    const uint8_t flags = data[1];
    const FileKind kind = (flags & 3) == 0   ? FileKind::Dat
                          : (flags & 3) == 2 ? FileKind::MuStep
                                             : FileKind::Raw;
    const QByteArray bytes = FileBytes(data + 5, size - 5, repeats(data[4]), flags & 0x80 ? "\r\n" : "\r");
    const QString path =
        WriteFuzzFile(QStringLiteral("fuzz.data"), reinterpret_cast<const uint8_t*>(bytes.constData()),
                      size_t(bytes.size()));

    WindowContext& window = Window(Slot);
    window.ResetForNewWindow();
    Window(Slot).ResetPlot();
    ChartControl chart;
    PlotState& plot = Window(Slot).Plot;
    plot.Chart = &chart;
    InstrumentRecord& record = window.Record;
    CalibrationDataClass& calibration = EnsureCalibration(record);
    calibration.Copy(fixture);
    record.CalLoaded = true;
    record.Instrument.DeviceType = fixture.DeviceType;
    plot.NoSigma = (flags & 0x04) != 0;
    plot.TuroView = (flags & 0x08) != 0;
    plot.VsDepth = (flags & 0x10) != 0;
    plot.VsTime = !plot.VsDepth;
    plot.DepthInMeters = (flags & 0x20) == 0;
    MaxGraphPoints = flags & 0x40 ? 3000 : 1000;
    nameOutOfRange = false;
    user.Start(data[2], data[3]);

    // As the Open command prepares the window for each kind of file.
    if (kind == FileKind::Dat) {
        QString fileType;
        InstrumentIdentity identity;
        ReadFileInstrumentInfo(path, fileType, identity);
        record.Instrument.DeviceType = identity.DeviceType;
    }
    SetUpChartForInstrument(Window(Slot));
    ClearChartData(Window(Slot));
    if (kind == FileKind::MuStep)
        SetPlotDataTypes(Window(Slot), NormalizedSignalType, 0, DistanceType);
    const auto load = [&](bool reread) {
        if (kind == FileKind::Dat)
            LoadDatFileToGraph(path, reread, Window(Slot));
        else
            LoadRawFileToGraph(path, reread, Window(Slot));
    };
    load(false);

    const int groupSize = std::max(1000, (MaxGraphPoints + 999) / 1000 * 1000);
    const qsizetype lines = bytes.count('\r') + bytes.count('\n') + 1;
    for (int number : {1, 2}) {
        ChartGroup& group = chart.Group(number);
        for (int series = 1; series <= group.NumSeries(); ++series)
            FUZZ_CHECK(group.NumPoints(series) <= groupSize);
        if (group.NumSeries() > 0)
            FUZZ_CHECK(group.LastPoint(1) <= group.NumPoints(1));
    }
    FUZZ_CHECK(user.questions <= lines / groupSize + 1);
    FUZZ_CHECK(record.Files.LoadedHeader.size() <= MaxLoadedHeaderChars);
    // The shown group starts within the file.
    const qint64 groupStart = kind == FileKind::Dat ? record.Files.LoadedDatPos : record.Files.LoadedRawPos;
    FUZZ_CHECK(groupStart >= 0 && groupStart <= bytes.size());
    FUZZ_CHECK(!nameOutOfRange);
    FUZZ_CHECK(!IsLoadingFile(Window(Slot)) && !chart.IsBatched() && !user.progressVisible);

    // The shown group again, as a change of calibration reads it: no
    // question, the same points. A later raw group is timed from its own
    // first point, so then only the values of the channels compare.
    const ShownPoints before = TakeShownPoints(chart);
    const int nextAnswers = user.nextAnswers;
    const bool stopped = user.stopped;
    user.Start(0, 0);
    load(true);
    FUZZ_CHECK(user.questions == 0);
    FUZZ_CHECK(!IsLoadingFile(Window(Slot)) && !chart.IsBatched() && !user.progressVisible);
    if (!stopped) {
        const ShownPoints after = TakeShownPoints(chart);
        FUZZ_CHECK(before.shown == after.shown);
        const bool sameTiming = kind == FileKind::Dat || nextAnswers == 0;
        const bool groupTwo = chart.Group(2).NumSeries() > 0;
        for (std::size_t g = 0; g < 2; ++g) {
            if (sameTiming)
                FUZZ_CHECK(SameValues(before.x[g], after.x[g]));
            for (std::size_t s = 0; s < before.y[g].size(); ++s) {
                const bool stash = groupTwo ? g == 1 && s == 0 : g == 0 && s + 1 == before.y[g].size();
                if (sameTiming || !stash)
                    FUZZ_CHECK(SameValues(before.y[g][s], after.y[g][s]));
            }
        }
    }
    plot.Chart = nullptr;
    return 0;
}
