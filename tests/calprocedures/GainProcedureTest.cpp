// The gain run on a simulated sensor, with an operator who moves the target
// as the message says and presses OK as soon as it is offered.

#include "ProcedureFixture.h"

#include "calprocedures/GridNumbers.h"
#include "calprocedures/dialog/MeasuredParts.h"
#include "calprocedures/gain/GainProcedure.h"
#include "datafiles/LogFile.h"
#include "filecommands/LogFiles.h"
#include "instrument/connection/LostConnection.h"
#include "mainwindows/WindowTitles.h"
#include "util/SteadyClock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <map>

namespace {

const QString MoveAway = QStringLiteral("Move target away from sensor.");
const QString MoveToward = QStringLiteral("Move target toward sensor.");

class OperatorView : public GainProcedureView {
public:
    void SetMessage(const QString& text, MessageTone tone) override
    {
        message = text;
        if (text == "Checking signal levels.")
            ++steps;
        alert = tone == MessageTone::Alert;
        if (messages.isEmpty() || messages.back() != text)
            messages << text;
        // Long strides while the first channel's signal is far below the band.
        const double step = Cell(1, 1).toDouble() < 12000 ? 0.05 : 0.01;
        if (text == MoveAway)
            move(+step);
        else if (text == MoveToward)
            move(-step);
    }
    QString Message() const override { return message; }
    void SetCell(int row, int column, const QString& text) override { cells[{row, column}] = text; }
    void SetCellTone(int row, int column, CellTone tone) override { tones[{row, column}] = tone; }
    void ShowTargetPicture(TargetPicture shown) override { picture = shown; }
    void SetRunning(bool on) override { running = on; }
    void SetUndoEnabled(bool enabled) override { undoEnabled = enabled; }
    void SetOkEnabled(bool enabled) override
    {
        okEnabled = enabled;
        if (enabled && pressOk)
            pressOk();
    }
    QString Cell(int row, int column) const
    {
        const auto found = cells.find({row, column});
        return found == cells.end() ? QString() : found->second;
    }

    std::function<void(double)> move = [](double) {};
    std::function<void()> pressOk;
    QString message;
    bool alert = false;
    QStringList messages;
    std::map<std::pair<int, int>, QString> cells;
    std::map<std::pair<int, int>, CellTone> tones;
    TargetPicture picture = TargetPictureNone;
    bool running = false;
    bool undoEnabled = false;
    bool okEnabled = false;
    int steps = 0; // steps begun
};

class GainProcedureTest : public ProcedureFixture {
protected:
    // No dark signal: a channel's net signal is its gain factor times the
    // target's response (a Corvo reports no background to take off).
    void ConnectWithoutDark(DeviceType model)
    {
        Connect(model);
        for (int c = 0; c < SimulatedTarget::Channels; ++c) {
            for (int g = 1; g <= SimulatedTarget::Gains; ++g)
                Target().SetDarkLevels(c, g, 0, 0);
        }
        Target().SetDistance(0);
        procedure = std::make_unique<GainProcedure>(*session, view);
        view.move = [this](double cm) { Target().SetDistance(std::max(0.0, Target().Distance() + cm)); };
        view.pressOk = [this] { procedure->PressOk(); };
    }

    // Runs once, at the first tick while the run averages.
    void WhenCollecting(std::function<void()> act)
    {
        afterTick = [this, act] {
            if (view.message == "Collecting Data.  DO NOT MOVE TARGET.") {
                const std::function<void()> once = act;
                afterTick = nullptr;
                once();
            }
        };
    }

    OperatorView view;
    std::unique_ptr<GainProcedure> procedure;
};

struct GainRunCase {
    DeviceType model;
    QStringList opening; // the first commands the sensor receives
};

class GainRunTest : public GainProcedureTest, public ::testing::WithParamInterface<GainRunCase> {};

// The gains come out as the sensor's own factors, referred to gain 2, and a
// channel that is not ready at a step catches up later.
TEST_P(GainRunTest, MeasuresTheSensorsGainFactors)
{
    const GainRunCase& run = GetParam();
    ConnectWithoutDark(run.model);
    if (session->PrimaryChannelCount > 1) {
        // Too weak at gain 5 for the first step: it waits a step at gain 5.
        Target().SetGainFactor(1, 5, 30);
    }
    user.QueueAnswers({AnswerYes /* near */, AnswerNo /* discard the raw log */});

    procedure->Start();

    EXPECT_EQ(view.message, "Gain calibration completed.  Dark offsets also required.");
    EXPECT_TRUE(session->Measured.GainsDone);
    EXPECT_EQ(session->ProcState(), ProcedureState::None);
    EXPECT_FALSE(view.running);
    EXPECT_EQ(view.picture, TargetPictureNone);
    EXPECT_EQ(Commands().mid(0, run.opening.size()), run.opening);
    for (int c = 0; c < session->PrimaryChannelCount; ++c) {
        for (int g = 1; g <= 5; ++g) {
            // Referred to gain 1, which the new calibration keeps at 1.
            const double expected = Target().GainFactor(c, g) / Target().GainFactor(c, 1);
            EXPECT_NEAR(session->NewCal.gain(c, g) / session->NewCal.gain(c, 1), expected, expected * 0.002)
                << "channel " << c << " gain " << g;
        }
        EXPECT_EQ(view.Cell(c + 1, 6), GridFixed(Target().GainFactor(c, 5) / Target().GainFactor(c, 4), 2));
    }
    // Every channel ends at gain 1.
    for (int c = 0; c < session->PrimaryChannelCount; ++c)
        EXPECT_EQ(sensor->Gain(c), 1) << c;
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(user.questions()[1].captions, (QStringList{"Save", "Discard", "Close Later"}));
    EXPECT_EQ(Window(Slot).Record.Files.RawFileNum, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Models, GainRunTest,
    ::testing::Values(GainRunCase{DeviceLumivane6,
                                  {"fl,0", "gain,0,5", "am,0", "mode,0,1", "am,1", "C", "C", "C"}},
                      GainRunCase{DeviceLumivane4, {"gain,0,5", "am,0", "mode,0,1", "am,1", "C", "C", "C"}},
                      GainRunCase{DeviceACorvo, {"gain5", "", "", ""}}),
    [](const auto& info) { return DeviceTypeName(info.param.model).remove(u'-').toStdString(); });

TEST_F(GainProcedureTest, UndoWhileAveragingRepeatsTheStep)
{
    ConnectWithoutDark(DeviceLumivane4);
    user.QueueAnswers({AnswerYes /* near */, AnswerYes /* save the raw log, then cancel the file dialog */});
    WhenCollecting([this] { procedure->Undo(); });

    procedure->Start();

    EXPECT_NE(Window(Slot).Record.Files.RawFileNum, 0); // the cancelled save keeps the log open
    EXPECT_EQ(view.steps, 5);                           // four steps from gain 5 down, the first one twice
    EXPECT_EQ(view.message, "Gain calibration completed.  Dark offsets also required.");
    for (int g = 2; g <= 5; ++g)
        EXPECT_NEAR(session->NewCal.gain(0, g) / session->NewCal.gain(0, g - 1),
                    Target().GainFactor(0, g) / Target().GainFactor(0, g - 1), 0.01);
}

// However a run is stopped, it ends interrupted with the new calibration and
// the done flag as they were and the grid's signals emptied; its raw log is
// asked about.
TEST_F(GainProcedureTest, StoppedRunsLeaveTheNewCalibrationAlone)
{
    struct Stop {
        const char* name;
        std::function<void()> act;
        QList<int> answers; // after "Near"
    };
    const QList<Stop> stops{
        {"Quit", [this] { procedure->Quit(); }, {AnswerYes}},
        {"silence answered Cancel", [this] { silent = true; }, {AnswerCancel}},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        ConnectWithoutDark(DeviceLumivane4);
        const double gainBefore = session->NewCal.gain(0, 5);
        user.ClearRecords();
        user.QueueAnswers({AnswerYes});
        for (const int answer : stop.answers)
            user.QueueAnswers({answer});
        user.QueueAnswers({AnswerNo}); // discard the raw log
        WhenCollecting(stop.act);

        procedure->Start();

        EXPECT_EQ(view.message, "Gain calibration interrupted.");
        EXPECT_FALSE(session->Measured.GainsDone);
        EXPECT_EQ(session->NewCal.gain(0, 5), gainBefore);
        EXPECT_EQ(session->ProcState(), ProcedureState::None);
        EXPECT_FALSE(view.running);
        EXPECT_EQ(view.Cell(1, 1), "");
        ASSERT_EQ(user.questions().size(), 2u + stop.answers.size());
        EXPECT_EQ(user.questions().back().text,
                  "Gain calibration interrupted. Store the raw data in a file? (Raw data are not needed in "
                  "order to complete the calibration)");
        EXPECT_EQ(Window(Slot).Record.Files.RawFileNum, 0);
        TearDown();
        silent = false;
        tick.disconnect();
    }
    ASSERT_EQ(user.questions().size(), 3u);
    EXPECT_EQ(user.questions()[1].text, "The Lumivane-4 is not responding.  Continue trying to communicate?");
    EXPECT_EQ(user.questions()[1].captions, (QStringList{"Yes", "", "Cancel"}));
}

// Averaging takes at least 16 samples and 5 s on the steady clock, however
// small the uncertainty; a line that does not decode is not counted.
TEST_F(GainProcedureTest, AveragingTakesSixteenSamplesAndFiveSeconds)
{
    ConnectWithoutDark(DeviceLumivane4);
    session->Measured.Gains.HighState[0][2] = PairCollecting;
    sensor->Answer(QStringLiteral("gain,0,3"));
    Target().SetDistance(0.2);
    garbledAnswers = 3;
    SampleStats stats;
    const int64_t start = SteadyClockMs();

    EXPECT_TRUE(procedure->CollectGainStats(stats, 4, 1e9f, 1));

    EXPECT_GE(SteadyClockMs() - start, 5000);
    EXPECT_GE(stats(0, StatSignal).N, 16);
    EXPECT_EQ(Commands().count("C"), stats(0, StatSignal).N + 3);
    EXPECT_NEAR(StatsMean(stats(0, StatSignal)), Target().Response(0, 0.2) * 10, 2);
}

// A raw log that cannot be made ends the run at once: its data would be lost.
TEST_F(GainProcedureTest, ARawLogThatCannotBeOpenedInterrupts)
{
    ConnectWithoutDark(DeviceLumivane4);
    // A folder where the log's file would go.
    ASSERT_TRUE(QDir().mkpath(RawTempFileName(Slot)));
    user.QueueAnswers({AnswerYes});

    procedure->Start();

    EXPECT_EQ(view.message, "Gain calibration interrupted.");
    EXPECT_EQ(view.steps, 0);
    EXPECT_FALSE(Commands().contains("C"));
    EXPECT_EQ(session->ProcState(), ProcedureState::None);
}

// Closing the dialog mid-run ends the run at its next wait; the closed tab
// is not written to again and nothing measured is kept. The run's raw log is
// still asked about: the window keeps it open otherwise.
TEST_F(GainProcedureTest, ClosingTheDialogEndsTheRunWithoutTouchingTheTab)
{
    ConnectWithoutDark(DeviceLumivane4);
    user.QueueAnswers({AnswerYes /* near */, AnswerCancel /* Close Later */});
    WhenCollecting([this] { session->Close(); });

    procedure->Start();

    EXPECT_EQ(view.message, "Collecting Data.  DO NOT MOVE TARGET.");
    EXPECT_TRUE(view.running);
    EXPECT_FALSE(session->Measured.GainsDone);
    EXPECT_EQ(session->ProcState(), ProcedureState::None);
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(user.questions()[1].text,
              "Gain calibration interrupted. Store the raw data in a file? (Raw data are not needed in order "
              "to complete the calibration)");
    EXPECT_NE(Window(Slot).Record.Files.RawFileNum, 0);
}

// A gain table the new calibration refuses (its links name a channel it does
// not have): the gains are not set, the new calibration keeps its own, and
// the tab and the raw-log question say "Error setting gains.".
TEST_F(GainProcedureTest, ARefusedGainTableSaysErrorSettingGains)
{
    ConnectWithoutDark(DeviceLumivane6);
    StartNewCalibration(session->NewCal, session->InstCal); // as the dialog opens
    session->NewCal.SetChEx(0, 1);
    session->NewCal.SetChRep(0, 20);
    const CalibrationDataClass before = session->NewCal;
    user.QueueAnswers({AnswerYes /* near */, AnswerNo /* discard the raw log */});

    procedure->Start();

    EXPECT_EQ(view.message, "Error setting gains.");
    EXPECT_FALSE(session->Measured.GainsDone);
    EXPECT_EQ(session->NewCal.Compare(before, 0x1FFF), 0);
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_TRUE(user.questions()[1].text.startsWith("Error setting gains. Store the raw data in a file?"))
        << user.questions()[1].text.toStdString();
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].startsWith("Gains were not set:")) << user.messages()[0].toStdString();
}

// However a run ends, the raw log it opened is asked about, the question
// saying how the run ended: its gains refused (the new calibration cannot
// take them), stopped (Quit, Yes), or its sensor gone (the adapter pulled),
// each once the sensor has sent samples into the log. Save keeps a copy
// under the chosen name and closes the log (asking first, as closing does,
// while the window's state reads as sampling), Discard closes it and
// deletes its temporary file, Close Later leaves it open with its unsaved
// data.
TEST_F(GainProcedureTest, EveryEndingAsksAboutTheRunsRawLog)
{
    enum class Ending { Refused, Stopped, SensorGone };
    struct Case {
        const char* what;
        Ending ending;
        QList<int> answers; // after "Near"
        QStringList asked;  // after the question "near or far"
        RunLogLeft left;
    };
    const QString store = " Store the raw data in a file? (Raw data are not needed in order to complete the "
                          "calibration)";
    const QString refused = "Error setting gains." + store;
    const QString stopped = "Gain calibration interrupted." + store;
    const QString gone = "Gain calibration interrupted: the Lumivane-6 is no longer connected." + store;
    const QString quit = "Do you want to discard all gain data you have collected?";
    const QString sending = "You are receiving data from the Lumivane-6. Is it OK to close the files now?";
    const QString connected = "L6040117 - Keldavine";
    const QString logging = "untitled 3 (L6040117) - Keldavine";
    const Case cases[] = {
        {"refused, Save",
         Ending::Refused,
         {AnswerYes, AnswerYes},
         {refused, sending},
         {true, true, false, connected}},
        {"refused, Discard", Ending::Refused, {AnswerNo}, {refused}, {false, false, false, connected}},
        {"refused, Close Later", Ending::Refused, {AnswerCancel}, {refused}, {false, true, true, logging}},
        {"stopped, Save",
         Ending::Stopped,
         {AnswerYes, AnswerYes, AnswerYes},
         {quit, stopped, sending},
         {true, true, false, connected}},
        {"stopped, Discard",
         Ending::Stopped,
         {AnswerYes, AnswerNo},
         {quit, stopped},
         {false, false, false, connected}},
        {"stopped, Close Later",
         Ending::Stopped,
         {AnswerYes, AnswerCancel},
         {quit, stopped},
         {false, true, true, logging}},
        {"sensor gone, Save",
         Ending::SensorGone,
         {AnswerYes},
         {gone},
         {true, true, false, "No connection - Keldavine"}},
        {"sensor gone, Discard",
         Ending::SensorGone,
         {AnswerNo},
         {gone},
         {false, false, false, "No connection - Keldavine"}},
        {"sensor gone, Close Later",
         Ending::SensorGone,
         {AnswerCancel},
         {gone},
         {false, true, true, "untitled 3 - Keldavine"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serial = QStringLiteral("L6040117"); // the dialog opens for it
        ConnectWithoutDark(DeviceLumivane6);
        QStringList told;
        if (c.ending == Ending::Refused) {
            // Links that name a channel the calibration does not have.
            StartNewCalibration(session->NewCal, session->InstCal); // as the dialog opens
            session->NewCal.SetChEx(0, 1);
            session->NewCal.SetChRep(0, 20);
            told << "Gains were not set: the measured gain ratios do not give a usable gain table. Measure "
                    "the "
                    "gains again.";
        } else if (c.ending == Ending::Stopped) {
            WhenCollecting([this] { procedure->Quit(); });
        } else {
            WhenCollecting([this] { LoseTheSensor(); });
            told << LossTold(QStringLiteral("Lumivane-6 L6040117"));
        }
        const QString savedAs = dir.filePath(QStringLiteral("gain%1").arg(&c - cases));
        user.ClearRecords();
        user.QueueAnswers({AnswerYes /* near */});
        for (const int answer : c.answers)
            user.QueueAnswers({answer});
        if (c.left.saved)
            user.QueueFilesToSave({savedAs});
        const QString temp = RawTempFileName(Slot);
        const QString rawLogQuestion = c.asked[c.ending == Ending::Stopped ? 1 : 0];
        QByteArray atQuestion;
        user.OnQuestion([&](const QString& text) {
            if (text == rawLogQuestion)
                atQuestion = ReadBytes(temp);
        });

        procedure->Start();
        QApplication::processEvents(); // a loss is told once the tick is over

        EXPECT_EQ(view.message,
                  c.ending == Ending::Refused ? "Error setting gains." : "Gain calibration interrupted.");
        EXPECT_FALSE(session->Measured.GainsDone);
        EXPECT_EQ(user.questionTexts().mid(1), c.asked);
        EXPECT_EQ(user.messages().join(u'\n').toStdString(), told.join(u'\n').toStdString());
        EXPECT_GT(atQuestion.count("\r\n"), 20) << "the header and the samples sent";
        ExpectRunLogLeft(savedAs, atQuestion, c.left);
        EndRunCase();
    }
}

} // namespace
