// The dark-offset run on a simulated sensor whose face is covered.

#include "ProcedureFixture.h"

#include "calprocedures/offset/OffsetProcedure.h"
#include "filecommands/LogFiles.h"
#include "instrument/connection/LostConnection.h"
#include "mainwindows/WindowTitles.h"

#include <QApplication>
#include <QFile>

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
// calibration's offsets as they were; its raw log is asked about.
TEST_F(OffsetProcedureTest, StoppedRunsLeaveTheNewCalibrationAlone)
{
    const QString rawLogQuestion =
        "Offset measurements interrupted.  Store the raw data in a file? (The raw data are for reference "
        "only, and are not needed in order to complete the calibration).";
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "Quit" : "silence answered Cancel");
        ConnectCovered(DeviceLumivane4);
        session->NewCal.SetDarkOffset(0, 1, 77);
        user.ClearRecords();
        if (!quit)
            user.QueueAnswers({AnswerCancel}); // "is not responding"
        user.QueueAnswers({AnswerNo});         // discard the raw log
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
        const QStringList asked =
            quit ? QStringList{rawLogQuestion}
                 : QStringList{"The Lumivane-4 is not responding.  Continue trying to communicate?",
                               rawLogQuestion};
        EXPECT_EQ(user.questionTexts(), asked);
        EXPECT_EQ(Window(Slot).Record.Files.RawFileNum, 0);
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

// However a run ends, the raw log it opened is asked about, the question
// saying how the run ended: its offsets refused (one does not fit a
// calibration), stopped (Quit), or its sensor gone (the adapter pulled), each
// after the sensor has sent some samples into the log. Save keeps a copy
// under the chosen name and closes the log (asking first, as closing does,
// while the window's state reads as sampling), Discard closes it and deletes
// its temporary file, Close Later leaves it open with its unsaved data.
TEST_F(OffsetProcedureTest, EveryEndingAsksAboutTheRunsRawLog)
{
    enum class Ending { Refused, Stopped, SensorGone };
    struct Case {
        const char* what;
        Ending ending;
        QList<int> answers;
        QStringList asked;
        RunLogLeft left;
    };
    const QString store = "  Store the raw data in a file? (The raw data are for reference only, and are not "
                          "needed in order to complete the calibration).";
    const QString refused = "Offset measurements completed, but no offsets were stored." + store;
    const QString stopped = "Offset measurements interrupted." + store;
    const QString gone = "Offset measurements interrupted: the Lumivane-4 is no longer connected." + store;
    const QString sending = "You are receiving data from the Lumivane-4. Is it OK to close the files now?";
    const QString connected = "L4030117 - Keldavine";
    const QString logging = "untitled 3 (L4030117) - Keldavine";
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
         {AnswerYes, AnswerYes},
         {stopped, sending},
         {true, true, false, connected}},
        {"stopped, Discard", Ending::Stopped, {AnswerNo}, {stopped}, {false, false, false, connected}},
        {"stopped, Close Later", Ending::Stopped, {AnswerCancel}, {stopped}, {false, true, true, logging}},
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
        serial = QStringLiteral("L4030117"); // the dialog opens for it
        ConnectCovered(DeviceLumivane4);
        QStringList told;
        if (c.ending == Ending::Refused) {
            // Signal less background: 45000 counts at gain 5.
            Target().SetDarkLevels(0, 5, 30000, -15000);
            Target().SetNoise(5, 0);
            told << "The offset of channel " + session->InstCal.name(0) +
                        " at gain 5 came out as 45000 counts, which a calibration cannot hold. No offsets "
                        "were stored.";
        } else if (c.ending == Ending::Stopped) {
            When("Setting Gain to 3", [this] { procedure->Quit(); });
        } else {
            When("Setting Gain to 3", [this] { LoseTheSensor(); });
            told << LossTold(QStringLiteral("Lumivane-4 L4030117"));
        }
        const QString savedAs = dir.filePath(QStringLiteral("dark%1").arg(&c - cases));
        user.ClearRecords();
        for (const int answer : c.answers)
            user.QueueAnswers({answer});
        if (c.left.saved)
            user.QueueFilesToSave({savedAs});
        const QString temp = RawTempFileName(Slot);
        QByteArray atQuestion;
        user.OnQuestion([&](const QString& text) {
            if (text == c.asked[0])
                atQuestion = ReadBytes(temp);
        });

        procedure->Start();
        QApplication::processEvents(); // a loss is told once the tick is over

        EXPECT_EQ(view.message, "Measurements interrupted.");
        EXPECT_FALSE(session->Measured.OffsetsDone);
        EXPECT_EQ(user.questionTexts(), c.asked);
        EXPECT_EQ(user.messages().join(u'\n').toStdString(), told.join(u'\n').toStdString());
        EXPECT_GT(atQuestion.count("\r\n"), 20) << "the header and the samples sent for gains 1 and 2";
        ExpectRunLogLeft(savedAs, atQuestion, c.left);
        EndRunCase();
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
