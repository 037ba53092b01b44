// The dark-offset run on a simulated sensor whose face is covered.

#include "ProcedureFixture.h"

#include "calprocedures/offset/OffsetProcedure.h"

#include <map>

namespace {

class RecordingOffsetView : public OffsetProcedureView {
public:
    void SetMessage(const QString& text, MessageTone) override
    {
        message = text;
        if (text.startsWith("Setting Gain to "))
            gainsSet << text.mid(16, 1).toInt();
    }
    QString Message() const override { return message; }
    void SetCell(int row, int column, const QString& text) override { cells[{row, column}] = text; }
    void SetCellTone(int row, int column, CellTone tone) override { tones[{row, column}] = tone; }
    void SetRunning(bool on) override { running = on; }

    QString message;
    QList<int> gainsSet; // every "Setting Gain to g..." in order
    std::map<std::pair<int, int>, QString> cells;
    std::map<std::pair<int, int>, CellTone> tones;
    bool running = false;
};

class OffsetProcedureTest : public ProcedureFixture {
protected:
    void ConnectCovered(DeviceType model)
    {
        Connect(model);
        Target().SetCovered(true);
        procedure = std::make_unique<OffsetProcedure>(*session, view);
    }

    // Runs once, at the first tick that shows a message starting with text.
    void When(const QString& text, std::function<void()> act)
    {
        afterTick = [this, text, act] {
            if (view.message.startsWith(text)) {
                const std::function<void()> once = act;
                afterTick = nullptr;
                once();
            }
        };
    }

    RecordingOffsetView view;
    std::unique_ptr<OffsetProcedure> procedure;
};

struct OffsetRunCase {
    DeviceType model;
    bool fluorescencePass;
};

class OffsetRunTest : public OffsetProcedureTest, public ::testing::WithParamInterface<OffsetRunCase> {};

// The offsets are the sensor's dark levels: dark = signal less background,
// nominal = background; a Lumivane-6's virtual channels take theirs with the
// fluorescence on, and its excitation channels give their fluorescence
// channels the extra signal as fluorescence offset.
TEST_P(OffsetRunTest, MeasuresTheSensorsDarkLevels)
{
    const OffsetRunCase& run = GetParam();
    ConnectCovered(run.model);
    user.QueueAnswers({AnswerNo /* discard the raw log */});

    procedure->Start();

    EXPECT_EQ(view.message, "Offset measurements complete.");
    EXPECT_TRUE(session->Measured.OffsetsDone);
    EXPECT_EQ(session->ProcState(), ProcedureState::None);
    EXPECT_FALSE(view.running);
    EXPECT_EQ(view.gainsSet, (QList<int>{1, 2, 3, 4, 5}));
    const CalibrationDataClass& inst = session->InstCal;
    const bool corvo = IsCorvo(run.model);
    for (int c = 0; c < session->ChannelCount; ++c) {
        const bool virtualChannel = run.fluorescencePass && inst.IsVirtualChannel(c);
        for (int g = 1; g <= 5; ++g) {
            SCOPED_TRACE(QString("channel %1 gain %2").arg(c).arg(g).toStdString());
            const int background = corvo ? 0 : 20 + 5 * g; // a Corvo reports none
            const int fluorescence = virtualChannel ? 20 * g : 0;
            EXPECT_NEAR(session->NewCal.DarkOffset(c, g), 30 + 10 * g + fluorescence - background, 1);
            EXPECT_NEAR(session->NewCal.NomOffset(c, g), background, 1);
            const int excited = run.fluorescencePass ? inst.IsExcitationForChannel(c) : 0;
            if (excited > 0) {
                EXPECT_NEAR(session->NewCal.FlOffset(excited - 1, g), 20 * g + inst.FlOffset(excited - 1, g),
                            1);
            }
            const bool grey = run.fluorescencePass && !inst.IsSharedReceiver(c);
            const CellTone tone = view.tones[{g + 5 * c, 7}];
            EXPECT_EQ(tone == CellTone::Face, grey);
        }
    }
    EXPECT_EQ(Commands().contains("fl,1"), run.fluorescencePass);
    EXPECT_EQ(Commands().contains("again,0,0"), !corvo);
    EXPECT_EQ(Commands().contains("am,0"), !corvo);
    EXPECT_EQ(Window(Slot).Record.Files.RawFileNum, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, OffsetRunTest,
                         ::testing::Values(OffsetRunCase{DeviceACorvo, false},
                                           OffsetRunCase{DeviceLumivane2, false},
                                           OffsetRunCase{DeviceLumivane6, true}),
                         [](const auto& info) {
                             return DeviceTypeName(info.param.model).remove(u'-').toStdString();
                         });

// Undo while a gain settles goes back one gain (not below 1); while it
// collects, the gain starts again; in the start's wait, before the first
// gain, there is nothing to go back to and the run goes on.
TEST_F(OffsetProcedureTest, UndoGoesBackAGainOrRepeatsIt)
{
    struct Case {
        const char* when;
        int gain; // 0: before the first gain is set
        QList<int> expected;
    };
    const QList<Case> cases{
        {"Setting Gain to ", 3, {1, 2, 3, 2, 3, 4, 5}},
        {"Collecting offset data", 3, {1, 2, 3, 3, 4, 5}},
        {"Setting Gain to ", 1, {1, 1, 2, 3, 4, 5}},
        {"", 0, {1, 2, 3, 4, 5}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.when);
        ConnectCovered(DeviceLumivane4);
        view.gainsSet.clear();
        user.QueueAnswers({AnswerNo});
        afterTick = [this, &test] {
            const bool now = test.gain == 0 ? view.gainsSet.isEmpty()
                                            : !view.gainsSet.isEmpty() && view.gainsSet.back() == test.gain &&
                                                  view.message.startsWith(test.when);
            if (now) {
                afterTick = nullptr;
                procedure->Undo();
            }
        };

        procedure->Start();

        EXPECT_EQ(view.gainsSet, test.expected);
        EXPECT_EQ(view.message, "Offset measurements complete.");
        TearDown();
        tick.disconnect();
    }
}

// Quit and a sensor that stops answering end the run with the new
// calibration's offsets as they were.
TEST_F(OffsetProcedureTest, StoppedRunsLeaveTheNewCalibrationAlone)
{
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "Quit" : "silence answered Cancel");
        ConnectCovered(DeviceLumivane4);
        session->NewCal.SetDarkOffset(0, 1, 77);
        user.ClearRecords();
        user.QueueAnswers({AnswerCancel}); // "is not responding"
        When("Collecting offset data", [this, quit] {
            if (quit)
                procedure->Quit();
            else
                silent = true;
        });

        procedure->Start();

        EXPECT_EQ(view.message, "Measurements interrupted.");
        EXPECT_FALSE(session->Measured.OffsetsDone);
        EXPECT_EQ(session->NewCal.DarkOffset(0, 1), 77);
        EXPECT_EQ(session->ProcState(), ProcedureState::None);
        EXPECT_FALSE(view.running);
        EXPECT_EQ(user.questionTexts(),
                  quit ? QStringList{}
                       : QStringList{"The Lumivane-4 is not responding.  Continue trying to communicate?"});
        TearDown();
        silent = false;
        tick.disconnect();
    }
}

// With the uncertainty high for 120 s the operator is asked, with the
// buttons "Continue", "Start Over" and "Accept": Continue (and closing the
// box, which must never accept) asks again 120 s later, Start Over clears
// the gain's statistics, Accept takes them as they are.
TEST_F(OffsetProcedureTest, AsksAfterTwoMinutesOfHighUncertainty)
{
    ConnectCovered(DeviceLumivane2);
    Target().SetNoise(1, 300);
    user.QueueAnswers({AnswerClosed /* box closed: Continue */, AnswerYes /* Continue */,
                       AnswerNo /* Start Over */, AnswerCancel /* Accept */,
                       AnswerNo /* discard the raw log */});
    int64_t started = 0;
    When("Collecting offset data", [&] { started = clock.Now(); });
    procedure->Start();

    const QStringList questions = user.questionTexts();
    ASSERT_EQ(questions.size(), 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(questions[i].startsWith("Maximum uncertainty is still ")) << questions[i].toStdString();
        EXPECT_TRUE(questions[i].endsWith(" samples. Would you like to continue sampling, reset the current "
                                          "statistics and start this step again,  or accept the current "
                                          "measurements?"));
        const FakeUserServices::Question& question = user.questions()[size_t(i)];
        EXPECT_EQ(question.captions, (QStringList{"Continue", "Start Over", "Accept"}));
        EXPECT_EQ(question.defaultAnswer, AnswerYes) << "Continue";
        EXPECT_TRUE(question.closeTold) << "closing the box is not Accept";
    }
    EXPECT_EQ(view.message, "Offset measurements complete.");
    const CellTone tone = view.tones[{1, 4}];
    EXPECT_EQ(tone, CellTone::Highlight); // accepted while still too uncertain
    // Start Over: the accepted statistics are those of the last 120 s only.
    EXPECT_LT(session->Measured.DarkStats[1](0, StatSignal).N, 120 * 1000 / TickStepMs);
    EXPECT_GT(clock.Now() - started, 4 * 120000);
}

// The raw-log question: Save with a cancelled file dialog keeps the log open,
// Discard closes it, Close Later keeps it; a log closed meanwhile is not asked
// about.
TEST_F(OffsetProcedureTest, RawLogQuestionAnswers)
{
    struct Case {
        const char* name;
        int answer;
        bool closeFirst;
        bool openAfter;
        int questions;
    };
    const QList<Case> cases{
        {"Save, then cancel", AnswerYes, false, true, 1},
        {"Discard", AnswerNo, false, false, 1},
        {"Close Later", AnswerCancel, false, true, 1},
        {"log closed meanwhile", AnswerYes, true, false, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ConnectCovered(DeviceCCorvo);
        user.ClearRecords();
        user.QueueAnswers({test.answer});
        if (test.closeFirst)
            When("Setting Gain to 5", [] { CloseRawLog(Window(Slot).Record.Files); });

        procedure->Start();

        EXPECT_EQ(view.message, "Offset measurements complete.");
        EXPECT_EQ(Window(Slot).Record.Files.RawFileNum != 0, test.openAfter);
        EXPECT_EQ(user.questions().size(), size_t(test.questions));
        if (test.questions > 0) {
            EXPECT_EQ(user.questions()[0].captions, (QStringList{"Save", "Discard", "Close Later"}));
        }
        TearDown();
        tick.disconnect();
    }
}

// Gains measured before the offsets are computed again with them.
TEST_F(OffsetProcedureTest, RecomputesMeasuredGainsWithTheNewOffsets)
{
    ConnectCovered(DeviceLumivane2);
    GainPairs& pairs = session->Measured.Gains;
    for (int c = 0; c < session->PrimaryChannelCount; ++c) {
        for (int k = 1; k <= 4; ++k) {
            pairs.HighSig[c][k] = 3000 + 100 * k; // net signals as measured, dark offsets still in them
            pairs.LowSig[c][k] = 1000 + 100 * k;
            pairs.HighState[c][k] = pairs.LowState[c][k] = PairCollected;
        }
    }
    session->Measured.GainsDone = true;
    user.QueueAnswers({AnswerNo});

    procedure->Start();

    ASSERT_TRUE(session->Measured.OffsetsDone);
    for (int c = 0; c < session->PrimaryChannelCount; ++c) {
        // Each side less its own gain's dark offset (signal less background, 10 + 5 g).
        const double expected = (3100.0 - 20) / (1100.0 - 15);
        EXPECT_NEAR(session->NewCal.gain(c, 2) / session->NewCal.gain(c, 1), expected, 0.002) << c;
    }
}

} // namespace
