// Every way a gain, dark-offset or mu run can end early, on a sensor whose
// gains, offsets and mu were measured before: a run that ends before it has
// measured anything leaves what was measured as it was, and the window's
// logs as they were; one that is stopped after it took over drops only its
// own done flag and asks about the raw log it opened, and the new
// calibration keeps its values either way. On a
// Lumivane-6 the dark-offset run is stopped while its fluorescence is on.

#include "ProcedureFixture.h"

#include "calprocedures/gain/GainProcedure.h"
#include "calprocedures/mu/MuProcedure.h"
#include "calprocedures/offset/OffsetProcedure.h"
#include "datafiles/LogFileSet.h"
#include "filecommands/LogFiles.h"

#include <QDir>
#include <QFile>
#include <map>
#include <memory>

namespace {

// Records what the three tabs show, and runs the scripted operator.
class ExitView : public GainProcedureView {
public:
    void SetMessage(const QString& text, MessageTone) override
    {
        message = text;
        if (onMessage)
            onMessage(text);
    }
    QString Message() const override { return message; }

    QString message;
    std::function<void(const QString&)> onMessage;
};

class OffsetExitView : public OffsetProcedureView {
public:
    explicit OffsetExitView(ExitView& shared) : m_shared(shared) {}
    void SetMessage(const QString& text, MessageTone tone) override { m_shared.SetMessage(text, tone); }
    void SetCell(int, int, const QString&) override { ++cellsWritten; }

    // The grid goes on showing an earlier run's offsets until a run takes over.
    int cellsWritten = 0;

private:
    ExitView& m_shared;
};

class MuExitView : public MuProcedureView {
public:
    explicit MuExitView(ExitView& shared) : m_shared(shared) {}
    void SetMessage(const QString& text, MessageTone tone) override { m_shared.SetMessage(text, tone); }
    void EnableControl(MuControl control, bool on) override { enabled[control] = on; }
    void ShowControl(MuControl control, bool on) override { shown[control] = on; }
    QString BoxText(MuBox box) const override { return box == MuBox::Step ? "1.27" : "0"; }

    std::map<MuControl, bool> enabled;
    std::map<MuControl, bool> shown;

private:
    ExitView& m_shared;
};

// What the procedures keep of their measurements, and the window's logs.
struct MeasuredState {
    bool gainsDone = false;
    bool offsetsDone = false;
    bool muDone = false;
    std::vector<double> darkStats;
    std::vector<double> gainPairs;
    CalibrationDataClass newCal;
    std::shared_ptr<LogFile> rawLog; // held, so a new log cannot take its place unseen
    bool datLogOpen = false;
    bool unsavedData = false;
};

void AddStats(std::vector<double>& into, const SampleStatsByGain& stats)
{
    for (int g = 1; g <= 5; ++g) {
        for (int c = 0; c < RawChannelCount; ++c) {
            into.push_back(stats[g](c, StatSignal).N);
            into.push_back(stats[g](c, StatSignal).Sum);
            into.push_back(stats[g](c, StatSignalDark).Sum);
        }
    }
}

// How a run ended, as far as the measurements go.
enum class Outcome {
    Untouched,      // nothing measured before has changed
    GainsDropped,   // the gain run took over: its done flag and pairs went
    OffsetsDropped, // the dark-offset run took over: its done flag and statistics went
    MuDropped,      // the mu run took over: its done flag went
};

class ProcedureExitsTest : public ProcedureFixture, public ::testing::WithParamInterface<DeviceType> {
protected:
    void SetUpRun()
    {
        Connect(GetParam());
        gain = std::make_unique<GainProcedure>(*session, view);
        offset = std::make_unique<OffsetProcedure>(*session, offsetView);
        mu = std::make_unique<MuProcedure>(*session, muView);
        mu->Load();
        for (int row = 1; row <= session->PrimaryChannelCount; ++row)
            mu->EditCell(row, MuProcedure::GainColumn, "2");
        MeasureBefore();
    }

    // Gains, offsets and mu as an earlier gain, dark-offset and mu run left them.
    void MeasureBefore()
    {
        CalMeasurements& measured = session->Measured;
        RawSample dark{};
        for (int g = 1; g <= 5; ++g) {
            for (int c = 0; c < RawChannelCount; ++c) {
                dark.Signal[size_t(c)] = 60 + g;
                dark.SignalDark[size_t(c)] = 20;
            }
            for (int i = 0; i < 3; ++i)
                AccumulateSampleStats(dark, measured.DarkStats[g]);
            // With the fluorescence on (a Lumivane-6 only measures these).
            for (int c = 0; c < RawChannelCount; ++c)
                dark.Signal[size_t(c)] = 80 + g;
            for (int i = 0; i < 3; ++i)
                AccumulateSampleStats(dark, measured.FlDarkStats[g]);
        }
        for (int c = 0; c < session->PrimaryChannelCount; ++c) {
            for (int k = 1; k <= 4; ++k) {
                measured.Gains.HighSig[c][k] = 3000 + 100 * k;
                measured.Gains.LowSig[c][k] = 1000 + 100 * k;
                measured.Gains.HighState[c][k] = measured.Gains.LowState[c][k] = PairCollected;
            }
        }
        measured.GainsDone = measured.OffsetsDone = measured.MuDone = true;
        CalibrationDataClass& newCal = session->NewCal;
        newCal.SetDarkOffset(0, 1, 77);
        newCal.SetNomOffset(1, 2, 21);
        newCal.SetFlOffset(1, 2, 19);
        newCal.Setgain(0, 1, 1);
        newCal.Setgain(0, 3, 9.5);
        newCal.SetMu(0, 2, 0.0021);
        newCal.SetSigmaExp(0, 0.33);
        newCal.bCalTemp = 17.5;
    }

    MeasuredState Snapshot() const
    {
        MeasuredState state;
        const CalMeasurements& measured = session->Measured;
        state.gainsDone = measured.GainsDone;
        state.offsetsDone = measured.OffsetsDone;
        state.muDone = measured.MuDone;
        AddStats(state.darkStats, measured.DarkStats);
        AddStats(state.darkStats, measured.FlDarkStats);
        for (int c = 0; c < RawChannelCount; ++c) {
            for (int k = 0; k < GainPairCount; ++k) {
                const GainPairs& p = measured.Gains;
                state.gainPairs.insert(state.gainPairs.end(),
                                       {p.HighSig[c][k], p.LowSig[c][k], p.HighRef[c][k], p.LowRef[c][k],
                                        double(p.HighState[c][k]), double(p.LowState[c][k])});
            }
        }
        state.newCal = session->NewCal;
        const InstrumentRecord& record = Window(Slot).Record;
        state.rawLog = record.Files.RawLog;
        state.datLogOpen = record.Files.DatFileNum != 0;
        state.unsavedData = record.UnsavedData;
        return state;
    }

    // The window holds a raw log with data not yet saved, so starting a new
    // one asks first.
    void UnsavedLog()
    {
        ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), false), 1);
        Window(Slot).Record.UnsavedData = true;
    }

    // A folder where the run's raw log would go.
    void LogCannotBeMade()
    {
        QFile::remove(RawTempFileName(Slot));
        ASSERT_TRUE(QDir().mkpath(RawTempFileName(Slot)));
    }

    // Runs act once, at the first message that starts with text.
    void When(const QString& text, std::function<void()> act)
    {
        view.onMessage = [this, text, act](const QString& shown) {
            if (shown.startsWith(text)) {
                const std::function<void()> once = act; // clearing the hook destroys act
                view.onMessage = nullptr;
                once();
            }
        };
    }

    void Disconnect() { Window(Slot).OnPort.PortClosed(); }

    // Whether the fluorescence was last switched on, as the sensor was told.
    bool FluorescenceOn() const
    {
        return Commands().lastIndexOf(QStringLiteral("fl,1")) >
               Commands().lastIndexOf(QStringLiteral("fl,0"));
    }

    ExitView view;
    OffsetExitView offsetView{view};
    MuExitView muView{view};
    std::unique_ptr<GainProcedure> gain;
    std::unique_ptr<OffsetProcedure> offset;
    std::unique_ptr<MuProcedure> mu;
    // A dark-offset case stops a collection; whether the stop came with the
    // fluorescence on.
    bool collectionExit = false;
    bool exitWithFluorescence = false;
};

struct ExitCase {
    const char* name;
    std::function<void()> arrange; // before the run
    QList<int> answers;
    std::function<void()> run;
    Outcome outcome;
    QString message; // the tab's last message; "" not checked
};

const QString CheckingSignals = QStringLiteral("Checking signal levels.");
const QString CollectingOffsets = QStringLiteral("Collecting offset data");
const QString TurningOnFluorescence = QStringLiteral("Turning on fluorescence channels.");

TEST_P(ProcedureExitsTest, EveryEarlyExitLeavesTheMeasurementsSound)
{
    const bool fluorescence = GetParam() == DeviceLumivane6;
    const auto nothing = [] {};
    const auto unsaved = [this] { UnsavedLog(); };
    const auto noLog = [this] { LogCannotBeMade(); };
    const auto offsetRun = [this] { offset->Start(); };
    const auto gainRun = [this] { gain->Start(); };
    const auto firstStep = [this] { mu->FirstStep(); };
    // A Lumivane-6's first collection with the fluorescence on (virtual
    // channels and fluorescence offsets); another model's first collection.
    const auto whenCollectingOffsets = [this, fluorescence](std::function<void()> act) {
        const auto acted = [this, act] {
            exitWithFluorescence = FluorescenceOn();
            act();
        };
        return [this, fluorescence, acted] {
            collectionExit = true;
            if (fluorescence)
                When(TurningOnFluorescence, [this, acted] { When(CollectingOffsets, acted); });
            else
                When(CollectingOffsets, acted);
        };
    };
    const auto whenPositioning = [this](std::function<void()> act) {
        return [this, act] { When(CheckingSignals, act); };
    };
    // At the first tick of the run.
    const auto atFirstTick = [this](std::function<void()> act) {
        return [this, act] {
            afterTick = [this, act] {
                const std::function<void()> once = act;
                afterTick = nullptr;
                once();
            };
        };
    };
    const auto quitOffsets = [this] { offset->Quit(); };
    const auto quitGains = [this] { gain->Quit(); };
    const auto stopMu = [this] { mu->Stop(); };
    const auto silence = [this] { silent = true; };
    const auto disconnect = [this] { Disconnect(); };
    const auto closeDialog = [this] { session->Close(); };
    const auto unsavedThen = [this](std::function<void()> then) {
        return [this, then] {
            UnsavedLog();
            then();
        };
    };
    const QString offsetsInterrupted = QStringLiteral("Measurements interrupted.");
    // The answer to the question about the raw log of a run that took over.
    const int discardLog = AnswerNo;
    const QString gainsInterrupted = QStringLiteral("Gain calibration interrupted.");

    const QList<ExitCase> cases{
        // The dark-offset run.
        {"offsets: unsaved data kept (Cancel)", unsaved, {AnswerCancel}, offsetRun, Outcome::Untouched, ""},
        {"offsets: unsaved data question closed", unsaved, {AnswerClosed}, offsetRun, Outcome::Untouched, ""},
        {"offsets: Save, file dialog cancelled", unsaved, {AnswerYes}, offsetRun, Outcome::Untouched, ""},
        {"offsets: raw log cannot be made", noLog, {}, offsetRun, Outcome::Untouched, offsetsInterrupted},
        // The start's half-second wait, before the run has its log.
        {"offsets: Quit in the first wait",
         atFirstTick(quitOffsets),
         {},
         offsetRun,
         Outcome::Untouched,
         offsetsInterrupted},
        {"offsets: dialog closed in the first wait",
         atFirstTick(closeDialog),
         {},
         offsetRun,
         Outcome::Untouched,
         ""},
        {"offsets: dialog closed in the first wait, unsaved data",
         unsavedThen(atFirstTick(closeDialog)),
         {},
         offsetRun,
         Outcome::Untouched,
         ""},
        {"offsets: Quit",
         whenCollectingOffsets(quitOffsets),
         {discardLog},
         offsetRun,
         Outcome::OffsetsDropped,
         offsetsInterrupted},
        {"offsets: no answer, Cancel",
         whenCollectingOffsets(silence),
         {AnswerCancel, discardLog},
         offsetRun,
         Outcome::OffsetsDropped,
         offsetsInterrupted},
        {"offsets: no answer, question closed",
         whenCollectingOffsets(silence),
         {AnswerClosed, discardLog},
         offsetRun,
         Outcome::OffsetsDropped,
         offsetsInterrupted},
        {"offsets: a request refused (disconnected)",
         whenCollectingOffsets(disconnect),
         {discardLog},
         offsetRun,
         Outcome::OffsetsDropped,
         offsetsInterrupted},
        {"offsets: dialog closed",
         whenCollectingOffsets(closeDialog),
         {discardLog},
         offsetRun,
         Outcome::OffsetsDropped,
         ""},
        // The gain run.
        {"gains: near or far, Cancel", nothing, {AnswerCancel}, gainRun, Outcome::Untouched, ""},
        {"gains: near or far, closed", nothing, {AnswerClosed}, gainRun, Outcome::Untouched, ""},
        {"gains: unsaved data kept (Cancel)",
         unsaved,
         {AnswerYes, AnswerCancel},
         gainRun,
         Outcome::Untouched,
         gainsInterrupted},
        {"gains: raw log cannot be made", noLog, {AnswerYes}, gainRun, Outcome::Untouched, gainsInterrupted},
        {"gains: Quit, Yes",
         whenPositioning(quitGains),
         {AnswerYes, AnswerYes, discardLog},
         gainRun,
         Outcome::GainsDropped,
         gainsInterrupted},
        {"gains: no answer, No",
         whenPositioning(silence),
         {AnswerYes, AnswerNo, discardLog},
         gainRun,
         Outcome::GainsDropped,
         gainsInterrupted},
        {"gains: a request refused (disconnected)",
         whenPositioning(disconnect),
         {AnswerYes, discardLog},
         gainRun,
         Outcome::GainsDropped,
         gainsInterrupted},
        {"gains: dialog closed",
         whenPositioning(closeDialog),
         {AnswerYes, discardLog},
         gainRun,
         Outcome::GainsDropped,
         ""},
        // The mu run.
        {"mu start: unsaved data kept (Cancel)",
         unsaved,
         {AnswerCancel},
         [this] { mu->StartGains(); },
         Outcome::Untouched,
         ""},
        {"mu gain search: Stop",
         atFirstTick(stopMu),
         {},
         [this] {
             mu->StartGains();
             mu->FindGains();
         },
         Outcome::MuDropped,
         "Gain-setting interrupted."},
        {"mu first step: unsaved data kept (Cancel)",
         unsaved,
         {AnswerCancel},
         firstStep,
         Outcome::Untouched,
         ""},
        {"mu first step: no answer, No", silence, {AnswerNo}, firstStep, Outcome::Untouched, ""},
        {"mu first step: Stop while settling", atFirstTick(stopMu), {}, firstStep, Outcome::Untouched, ""},
        {"mu first step: raw mu file cannot be made", noLog, {}, firstStep, Outcome::Untouched, ""},
    };

    for (const ExitCase& exit : cases) {
        SCOPED_TRACE(exit.name);
        SetUpRun();
        exit.arrange();
        user.ClearRecords();
        for (const int answer : exit.answers)
            user.QueueAnswers({answer});
        const MeasuredState before = Snapshot();

        exit.run();

        const MeasuredState after = Snapshot();
        const Outcome outcome = exit.outcome;
        EXPECT_EQ(after.gainsDone, before.gainsDone && outcome != Outcome::GainsDropped);
        EXPECT_EQ(after.offsetsDone, before.offsetsDone && outcome != Outcome::OffsetsDropped);
        EXPECT_EQ(after.muDone, before.muDone && outcome != Outcome::MuDropped);
        // A dark-offset run that took over has measured some gains again.
        if (outcome != Outcome::OffsetsDropped) {
            EXPECT_EQ(after.darkStats, before.darkStats);
        }
        if (outcome != Outcome::GainsDropped) {
            EXPECT_EQ(after.gainPairs, before.gainPairs);
        }
        EXPECT_EQ(after.newCal.Compare(before.newCal, 0x1FFF), 0) << "the new calibration changed";
        // A run that never took over opened no log of its own: the window
        // keeps the logs (and unsaved data) it had. One that did asked about
        // its log, which was discarded.
        if (outcome != Outcome::Untouched && outcome != Outcome::MuDropped) {
            EXPECT_EQ(after.rawLog, nullptr) << "the run's raw log";
        }
        if (outcome == Outcome::Untouched) {
            EXPECT_EQ(after.rawLog, before.rawLog) << "the raw log";
            EXPECT_EQ(after.datLogOpen, before.datLogOpen);
            EXPECT_EQ(after.unsavedData, before.unsavedData);
            EXPECT_EQ(offsetView.cellsWritten, 0) << "the dark-offset grid";
        }
        if (collectionExit) {
            EXPECT_EQ(exitWithFluorescence, fluorescence);
        }
        EXPECT_EQ(session->ProcState(), ProcedureState::None);
        EXPECT_EQ(user.questions().size(), size_t(exit.answers.size()))
            << user.questionTexts().join("\n").toStdString();
        if (!exit.message.isEmpty()) {
            EXPECT_EQ(view.message.toStdString(), exit.message.toStdString());
        }
        // A stepping run that never started offers no step and nothing to
        // evaluate.
        EXPECT_FALSE(muView.enabled[MuControl::Step]);
        EXPECT_FALSE(muView.enabled[MuControl::Finish]);

        afterTick = nullptr;
        view.onMessage = nullptr;
        silent = false;
        collectionExit = exitWithFluorescence = false;
        QDir(RawTempFileName(Slot)).removeRecursively(); // while the test's temporary folder is set
        TearDown();
        tick.disconnect();
        muView.enabled.clear();
        offsetView.cellsWritten = 0;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ProcedureExitsTest, ::testing::Values(DeviceLumivane4, DeviceLumivane6),
                         [](const auto& info) {
                             return DeviceTypeName(info.param).remove(u'-').toStdString();
                         });

} // namespace
