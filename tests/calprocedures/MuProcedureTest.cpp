// The mu run on a simulated sensor: the gain search with a target moved by
// the test, and steps away from the face drawn into the window's chart.

#include "ProcedureFixture.h"

#include "calprocedures/mu/MuProcedure.h"
#include "filecommands/LogFiles.h"
#include "util/ConversionUtils.h"

#include <QFile>
#include <functional>
#include <map>

namespace {

class RecordingMuView : public MuProcedureView {
public:
    void SetMessage(const QString& text, MessageTone) override
    {
        message = text;
        messages << text;
    }
    QString Message() const override { return message; }
    void SetCell(int row, int column, const QString& text) override { cells[{row, column}] = text; }
    void SetHeading(int column, const QString& text) override { headings[column] = text; }
    void EnableControl(MuControl control, bool enabled) override { this->enabled[control] = enabled; }
    QString BoxText(MuBox box) const override
    {
        const auto found = boxes.find(box);
        return found == boxes.end() ? QString() : found->second;
    }
    void SetBoxText(MuBox box, const QString& text) override { boxes[box] = text; }
    QString Cell(int row, int column) const
    {
        const auto found = cells.find({row, column});
        return found == cells.end() ? QString() : found->second;
    }

    QString message;
    QStringList messages;
    std::map<std::pair<int, int>, QString> cells;
    std::map<int, QString> headings;
    std::map<MuControl, bool> enabled;
    std::map<MuBox, QString> boxes{{MuBox::StartDistance, "0"}, {MuBox::Step, "1.27"}};
};

class MuProcedureTest : public ProcedureFixture {
protected:
    void ConnectForMu(DeviceType model)
    {
        Connect(model);
        plotLive = true;
        procedure = std::make_unique<MuProcedure>(*session, view);
        procedure->Load();
    }

    // Steps the target from the start distance until the curves are complete
    // (or 25 cm); returns the steps taken. afterFirst runs after the first
    // step.
    int StepToCompletion(const std::function<void()>& afterFirst = {})
    {
        int steps = 0;
        Target().SetDistance(0);
        procedure->FirstStep();
        ++steps;
        if (afterFirst)
            afterFirst();
        while (view.message != CompleteMessage && Window(Slot).Plot.CalRange < 25) {
            Target().SetDistance(Window(Slot).Plot.CalRange);
            procedure->NextStep();
            ++steps;
        }
        return steps;
    }

    // A Lumivane-4 run at gain 2 stepped to completion and finished with
    // Save into curves.raw, beside the window's calibration saved as a file;
    // returns the raw mu file, which the window has opened again.
    QString MeasureAndSaveCurves()
    {
        ConnectForMu(DeviceLumivane4);
        EXPECT_TRUE(EnsureCalibration(Window(Slot).Record).SaveAsFile(dir.filePath("unit.cal")));
        for (int row = 1; row <= 4; ++row)
            procedure->EditCell(row, MuProcedure::GainColumn, "2");
        StepToCompletion();
        // A raw log is saved as a raw file whatever it holds; the window opens
        // it again as a raw mu file.
        user.QueueAnswers({AnswerYes /* save */, AnswerYes /* close while the sensor sends */});
        user.QueueFileToSave(dir.filePath("curves"), 0);
        procedure->Finish();
        return dir.filePath("curves.raw");
    }

    // A baseline that names the backscattering channels otherwise, as a file
    // or the sensor may bring one, with rho remembered for each new name;
    // the grid follows it as the tab does. Returns the new names.
    QStringList TakeRenamedBaseline(const QString& rememberedRho)
    {
        QObject::connect(dialogModel.get(), &CalDialogModel::ChannelLayoutChanged, dialogModel.get(),
                         [this](bool) { procedure->ShowChannelNames(); });
        dialogModel->BaselineCal->Copy(*dialogModel->InstCal);
        QStringList names;
        for (int c = 0; c < 4; ++c) {
            names << QStringLiteral("bb(%1)").arg(dialogModel->BaselineCal->lambda(c));
            dialogModel->BaselineCal->Setname(c, names.last());
            SaveSetting("Rho", names.last(), rememberedRho);
        }
        dialogModel->ApplyBaselineCalibration();
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(view.Cell(c + 1, 0), names[c]);
        return names;
    }

    // The rho texts of the grid's rows, as shown and as the next evaluation
    // reads them, one after the other ("1.1 1.1 1.3 1.1").
    std::string RhoCells()
    {
        QStringList texts;
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(view.Cell(row, MuProcedure::RhoColumn),
                      procedure->CellText(row, MuProcedure::RhoColumn));
            texts << procedure->CellText(row, MuProcedure::RhoColumn);
        }
        return texts.join(u' ').toStdString();
    }

    // A copy of a raw mu file named name, each of its sample lines (the
    // lines of many fields) changed by edit; an empty result drops the line.
    QString CopyWithSampleLines(const QString& file, const QString& name,
                                const std::function<QString(const QString&)>& edit)
    {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QStringList lines;
        for (const QString& line : QString::fromLatin1(in.readAll()).split("\r\n")) {
            if (line.count(u',') <= 40)
                lines << line;
            else if (const QString edited = edit(line); !edited.isEmpty())
                lines << edited;
        }
        const QString copy = dir.filePath(name);
        QFile out(copy);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(lines.join("\r\n").toLatin1());
        return copy;
    }

    const QString CompleteMessage =
        QStringLiteral("Mu curves complete. You may continue collecting data, or click Finish to complete.");
    RecordingMuView view;
    std::unique_ptr<MuProcedure> procedure;
};

// The gain search: a channel above 29000 at gain 2 takes gain 1 at once; one
// that falls below 85 % of its peak keeps gain 2; a target taken away after a
// peak above 5000 leaves gain 1.
TEST_F(MuProcedureTest, GainSearchRules)
{
    struct Case {
        const char* name;
        std::function<void(SimulatedTarget&)> move; // at each tick
        std::array<int, 4> gains;
    };
    const QList<Case> cases{
        {"moved steadily away", [](SimulatedTarget& t) { t.SetDistance(t.Distance() + 0.02); }, {1, 2, 2, 2}},
        {"taken away at the peak",
         [](SimulatedTarget& t) { t.SetDistance(t.Distance() < 1.9 ? t.Distance() + 0.02 : 40); },
         {1, 1, 1, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ConnectForMu(DeviceLumivane4);
        Target().SetGainFactor(0, 2, 10); // saturates
        Target().SetDistance(0.5);
        procedure->StartGains();
        EXPECT_TRUE(view.message.startsWith("Position the calibration target 4 cm or less"));
        afterTick = [this, &test] { test.move(Target()); };

        procedure->FindGains();

        EXPECT_EQ(view.message,
                  "Gain-setting complete.  Move target to the starting distance (0 cm) from the "
                  "sensor face, then click First Step");
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(procedure->ChosenMuGain(c), test.gains[size_t(c)]) << c;
            EXPECT_EQ(view.Cell(c + 1, 1), QString::number(test.gains[size_t(c)]));
        }
        EXPECT_TRUE(view.enabled[MuControl::StartMu]);
        EXPECT_EQ(session->ProcState(), ProcedureState::None);
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(Commands().contains(QString("gain,%1,%2").arg(c + 1).arg(test.gains[size_t(c)])));
        afterTick = nullptr;
        TearDown();
        tick.disconnect();
    }
}

// A gain the search cannot have found is refused before anything is sent.
TEST_F(MuProcedureTest, FirstStepRefusesAGainOfThree)
{
    ConnectForMu(DeviceLumivane4);
    for (int row = 1; row <= 4; ++row)
        procedure->EditCell(row, MuProcedure::GainColumn, "2");
    EXPECT_TRUE(view.enabled[MuControl::StartMu]);
    procedure->EditCell(2, MuProcedure::GainColumn, "3");
    EXPECT_FALSE(view.enabled[MuControl::StartMu]);
    commands.clear();

    procedure->FirstStep();

    EXPECT_EQ(user.messages(),
              QStringList{"All channels must be set to gain 1 or gain 2 in order to proceed.  "
                          "Click \"Start\" to find appropriate gains."});
    EXPECT_TRUE(Commands().isEmpty());
}

// Stepping away from the face until the curves are complete: the message
// once, mu and the sigma exponent those of the simulated curves, and a raw
// mu file whose lines carry their distances.
TEST_F(MuProcedureTest, StepsToCompletionAndEvaluates)
{
    ConnectForMu(DeviceLumivane4);
    for (int row = 1; row <= 4; ++row)
        procedure->EditCell(row, MuProcedure::GainColumn, "2");

    const int steps = StepToCompletion();

    EXPECT_EQ(view.messages.count(CompleteMessage), 1);
    EXPECT_TRUE(view.enabled[MuControl::Finish]);
    EXPECT_GT(Window(Slot).Plot.CalRange, 15);
    const QString rawFile = Window(Slot).Record.Files.RawTempFile;
    user.QueueAnswers({AnswerNo}); // discard
    QFile raw(rawFile);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(raw.readAll()).split("\r\n", Qt::SkipEmptyParts);
    raw.close();
    procedure->Finish();

    EXPECT_EQ(view.message, "Mu calibration complete.");
    EXPECT_TRUE(session->Measured.MuDone);
    for (int c = 0; c < 4; ++c) {
        const double area = Target().MuCurveArea(c, 2, 2.54);
        const double mu = 1.1 / (area * 3.1416 / 100);
        EXPECT_NEAR(session->NewCal.Mu(c), mu, mu * 0.02) << c;
        EXPECT_NEAR(session->NewCal.SigmaExp(c), Target().SigmaExponent(c, 3.0),
                    0.04 * Target().SigmaExponent(c, 3.0));
    }
    // Each step's line: the distance in metres, a comma, the sensor's record.
    QStringList distances;
    for (const QString& line : lines) {
        if (line.count(u',') > 40)
            distances << line.section(u',', 0, 0);
    }
    ASSERT_EQ(distances.size(), steps);
    EXPECT_EQ(distances[0], "0");
    EXPECT_EQ(distances[1], ".00127");
    EXPECT_EQ(Window(Slot).Record.Files.RawFileNum, 0);
}

// A step the sensor does not answer is taken again without advancing, and
// the distance goes into the raw mu file once.
TEST_F(MuProcedureTest, AStepWithoutAReplyWritesItsDistanceOnce)
{
    ConnectForMu(DeviceLumivane4);
    for (int row = 1; row <= 4; ++row)
        procedure->EditCell(row, MuProcedure::GainColumn, "1");
    procedure->FirstStep();
    procedure->NextStep();
    const float distance = Window(Slot).Plot.CalRange;
    silent = true;
    user.QueueAnswers({AnswerNo}); // keep trying? no
    procedure->NextStep();
    EXPECT_EQ(Window(Slot).Plot.CalRange, distance);
    EXPECT_TRUE(view.enabled[MuControl::Step]);
    silent = false;
    procedure->NextStep();
    EXPECT_GT(Window(Slot).Plot.CalRange, distance);

    QFile raw(Window(Slot).Record.Files.RawTempFile);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    QStringList distances;
    for (const QString& line : QString::fromLatin1(raw.readAll()).split("\r\n")) {
        if (line.count(u',') > 40)
            distances << line.section(u',', 0, 0);
    }
    EXPECT_EQ(distances, (QStringList{"0", ".00127", ".00254"}));
    EXPECT_EQ(user.questionTexts(),
              QStringList{"No response was received from the instrument.  Keep trying?"});
}

// After an evaluation a new rho re-evaluates at once and is remembered under
// the channel's name.
TEST_F(MuProcedureTest, ARhoEditReevaluates)
{
    ConnectForMu(DeviceLumivane4);
    for (int row = 1; row <= 4; ++row)
        procedure->EditCell(row, MuProcedure::GainColumn, "2");
    StepToCompletion();
    user.QueueAnswers({AnswerCancel}); // keep stepping
    procedure->Finish();
    const double mu = session->NewCal.Mu(0);
    ASSERT_GT(mu, 0);

    procedure->EditCell(1, MuProcedure::RhoColumn, "1.2");

    EXPECT_NEAR(session->NewCal.Mu(0), mu * 1.2 / 1.1, mu * 0.001);
    EXPECT_EQ(session->NewCal.MuRho(0), 1.2);
    EXPECT_EQ(GetSetting("Rho", session->InstCal.name(0)), " 1.2");
    EXPECT_NE(Window(Slot).Record.Files.RawFileNum, 0); // Cancel keeps the raw mu file open
}

// A baseline that names the channels otherwise leaves every row's rho as the
// evaluation used it: a rho typed afterwards in one row changes that row's
// mu alone, and each rho used is remembered under the name the channel has
// now (the name the revised calibration gives it).
TEST_F(MuProcedureTest, ARenameAfterAnEvaluationKeepsEveryRowsRho)
{
    ConnectForMu(DeviceLumivane4);
    for (int row = 1; row <= 4; ++row)
        procedure->EditCell(row, MuProcedure::GainColumn, "2");
    procedure->EditCell(3, MuProcedure::RhoColumn, "1.3");
    StepToCompletion();
    user.QueueAnswers({AnswerNo}); // discard the raw mu file
    procedure->Finish();
    ASSERT_TRUE(session->Measured.MuDone);
    std::vector<double> mu;
    for (int c = 0; c < 4; ++c)
        mu.push_back(session->NewCal.Mu(c));
    ASSERT_GT(mu[0], 0);

    const QStringList names = TakeRenamedBaseline(" 0.9");

    EXPECT_EQ(RhoCells(), "1.1 1.1 1.3 1.1");
    procedure->EditCell(2, MuProcedure::RhoColumn, "1.2");

    const double rho[] = {1.1, 1.2, 1.3, 1.1};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(testing::Message() << "channel " << c);
        if (c == 1)
            EXPECT_NEAR(session->NewCal.Mu(c), mu[1] * 1.2 / 1.1, mu[1] * 0.001);
        else
            EXPECT_EQ(session->NewCal.Mu(c), mu[size_t(c)]);
        EXPECT_EQ(session->NewCal.MuRho(c), rho[c]);
        EXPECT_EQ(GetSetting("Rho", names[c]).toStdString(),
                  " " + DoubleToInvariantText(rho[c]).toStdString());
    }
}

// Until an evaluation used it, a row's rho is only the one remembered for
// its old name, and a new name brings the one remembered for it; a rho the
// operator typed stays. The evaluation then uses what the grid shows.
TEST_F(MuProcedureTest, ARenameBeforeAnEvaluationBringsTheRhoOfTheNewName)
{
    for (const bool duringRun : {false, true}) {
        SCOPED_TRACE(duringRun ? "during the run" : "before the run");
        ConnectForMu(DeviceLumivane4);
        for (int row = 1; row <= 4; ++row)
            procedure->EditCell(row, MuProcedure::GainColumn, "2");
        procedure->EditCell(3, MuProcedure::RhoColumn, "1.3");
        if (!duringRun)
            TakeRenamedBaseline(" 0.9");
        StepToCompletion([&] {
            if (duringRun)
                TakeRenamedBaseline(" 0.9");
        });
        EXPECT_EQ(RhoCells(), "0.9 0.9 1.3 0.9");
        user.QueueAnswers({AnswerNo}); // discard the raw mu file
        procedure->Finish();

        const double rho[] = {0.9, 0.9, 1.3, 0.9};
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(session->NewCal.MuRho(c), rho[c]) << c;
            const double expected = rho[c] / (Target().MuCurveArea(c, 2, 2.54) * 3.1416 / 100);
            EXPECT_NEAR(session->NewCal.Mu(c), expected, expected * 0.02) << c;
        }
        TearDown();
        tick.disconnect();
    }
}

// A "From File..." that empties the chart and then finds no samples keeps
// the mu the run measured: a rho typed afterwards cannot evaluate the empty
// chart into zeros.
TEST_F(MuProcedureTest, AFailedLoadKeepsTheMeasuredMuThroughARhoEdit)
{
    const QString saved = MeasureAndSaveCurves();
    ASSERT_TRUE(QFile::exists(saved)) << user.messages().join("\n").toStdString();
    std::vector<double> mu;
    for (int c = 0; c < 4; ++c)
        mu.push_back(session->NewCal.Mu(c));
    ASSERT_GT(mu[0], 0);

    // The same file without its samples: it opens as the sensor's raw file,
    // but holds nothing to evaluate.
    const QString bare = CopyWithSampleLines(saved, "headonly.raw", [](const QString&) { return QString(); });
    user.ClearRecords();
    user.QueueFilesToOpen({bare});
    procedure->LoadFromFile();
    const QString told = user.messages().join("\n");
    ASSERT_TRUE(told.contains("holds no samples")) << told.toStdString();

    procedure->EditCell(1, MuProcedure::RhoColumn, "1.2");

    EXPECT_TRUE(session->Measured.MuDone);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(session->NewCal.Mu(c), mu[size_t(c)]) << c;
    EXPECT_EQ(procedure->CellText(1, MuProcedure::RhoColumn), "1.2"); // kept for the next evaluation
}

// Finish with Save reopens the saved raw mu file in the window; "From
// File..." of that file evaluates the same curves again.
TEST_F(MuProcedureTest, SavedCurvesLoadAgainWithTheSameResults)
{
    const QString saved = MeasureAndSaveCurves();
    ASSERT_TRUE(QFile::exists(saved)) << user.messages().join("\n").toStdString();
    EXPECT_EQ(view.message, "Mu calibration complete.");
    EXPECT_EQ(Window(Slot).Record.Files.LoadedRawFile, saved);
    EXPECT_FALSE(view.enabled[MuControl::Step]);
    std::vector<double> mu;
    for (int c = 0; c < 4; ++c)
        mu.push_back(session->NewCal.Mu(c));

    session->NewCal.SetMu(0, 2, 0);
    user.QueueFilesToOpen({saved});
    procedure->LoadFromFile();

    EXPECT_EQ(view.message, " Mu curves loaded from 'curves.raw'")
        << user.messages().join("\n").toStdString();
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(session->NewCal.Mu(c), mu[size_t(c)], mu[size_t(c)] * 1e-3) << c;
    EXPECT_EQ(view.BoxText(MuBox::Step), "1.27");
    EXPECT_EQ(view.BoxText(MuBox::Temperature), "20");

    // The same lines without their distances: placed from the start distance
    // in the entered steps, which is where they were measured.
    const QString bare =
        CopyWithSampleLines(saved, "bare.raw", [](const QString& line) { return line.section(u',', 1); });
    user.ClearRecords();
    user.QueueFilesToOpen({bare});
    procedure->LoadFromFile();

    EXPECT_TRUE(
        user.messages().contains("The selected file does not contain distance information.  Distances will "
                                 "be calculated, using the starting distance and step you have entered."));
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(session->NewCal.Mu(c), mu[size_t(c)], mu[size_t(c)] * 1e-3) << c;
}

// The boxes show a raw mu file's distances as it gives them (a line keeps
// its distance as a single, whose double has digits nobody wrote), and a
// first step's distance as it was typed.
TEST_F(MuProcedureTest, TheDistanceBoxesShowTheDistancesAsGiven)
{
    const QString saved = MeasureAndSaveCurves();
    ASSERT_TRUE(QFile::exists(saved)) << user.messages().join("\n").toStdString();
    // From 2.54 cm in 1.27 mm steps, counted in micrometres.
    int lines = 0;
    const QString moved = CopyWithSampleLines(saved, "moved.raw", [&lines](const QString& line) {
        const int micrometres = 25400 + 1270 * lines++;
        return QString::number(micrometres / 1e6, 'g', 7) + u',' + line.section(u',', 1);
    });
    ASSERT_GT(lines, 100);
    user.ClearRecords();
    user.QueueFilesToOpen({moved});
    procedure->LoadFromFile();
    ASSERT_EQ(view.message, " Mu curves loaded from 'moved.raw'") << user.messages().join("\n").toStdString();

    EXPECT_EQ(view.BoxText(MuBox::StartDistance).toStdString(), "2.54");
    EXPECT_EQ(view.BoxText(MuBox::Distance).toStdString(),
              QString::number((25400 + 1270 * (lines - 1)) / 1e4, 'g', 7).toStdString());
    EXPECT_EQ(view.BoxText(MuBox::Step).toStdString(), "1.27");

    // From there a first step the sensor does not answer: the distance it
    // was to be taken at.
    silent = true;
    user.ClearRecords();
    user.QueueAnswers({AnswerNo}); // keep trying? no
    procedure->FirstStep();
    EXPECT_EQ(user.questionTexts(),
              QStringList{"No response was received from the instrument.  Keep trying?"});
    EXPECT_EQ(view.BoxText(MuBox::Distance).toStdString(), "2.54");
}

// A rho typed in row 1 after a Lumivane-4 run at gain 2 (rho 1.1 in every
// row), by what the window's chart holds then: the curves the run drew (kept,
// or the saved raw mu file reopened, also when the sensor answered with "*V"
// records) give row 1 mu = 1.2 / (area x 3.1416 / 100); a chart without
// them (new logs opened, or a "From File..." that found no samples) leaves
// every mu as the run gave it, 1.1 / (area x 3.1416 / 100), and says so.
// The areas are the target's own (SimulatedTarget.h), which the curves'
// sums come within 2 % of.
TEST_F(MuProcedureTest, ARhoTypedAfterTheRunTakesTheCurvesOrLeavesMuAsItWas)
{
    enum class After { Save, SaveThenNewLogs, Discard, FromFileWithoutSamples };
    struct Case {
        const char* what;
        bool vRecords;
        After after;
        bool fromCurves;
    };
    const QString noCurves = QStringLiteral(
        "The main window's chart holds no mu curves to evaluate: mu and sigma are left as they were.");
    const Case cases[] = {
        {"saved, decimal records", false, After::Save, true},
        {"saved, *V records", true, After::Save, true},
        {"saved, then new logs empty the chart", false, After::SaveThenNewLogs, false},
        {"discarded", false, After::Discard, true},
        {"discarded, *V records", true, After::Discard, true},
        {"From File without samples", false, After::FromFileWithoutSamples, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view = RecordingMuView();
        ConnectForMu(DeviceLumivane4);
        sensor->SetLumivaneVRecords(c.vRecords);
        for (int row = 1; row <= 4; ++row)
            procedure->EditCell(row, MuProcedure::GainColumn, "2");
        const int steps = StepToCompletion();
        if (c.after == After::Discard) {
            user.QueueAnswers({AnswerNo}); // discard the raw mu file
            procedure->Finish();
        } else {
            user.QueueAnswers({AnswerYes /* save */, AnswerYes /* close while the sensor sends */});
            user.QueueFileToSave(dir.filePath("curves"), 0);
            procedure->Finish();
            ASSERT_EQ(Window(Slot).Record.Files.LoadedRawFile, dir.filePath("curves.raw"))
                << user.messages().join("\n").toStdString();
            EXPECT_EQ(chart.Group(1).LastPoint(1), steps) << "the saved file reopens with its curves";
        }
        ASSERT_EQ(view.message, "Mu calibration complete.");
        if (c.after == After::SaveThenNewLogs) {
            ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), false), 1);
        }
        if (c.after == After::FromFileWithoutSamples) {
            const QString bare = CopyWithSampleLines(dir.filePath("curves.raw"), "headonly.raw",
                                                     [](const QString&) { return QString(); });
            user.ClearRecords();
            user.QueueFilesToOpen({bare});
            procedure->LoadFromFile();
            EXPECT_EQ(user.messages(),
                      QStringList{"The file 'headonly.raw' holds no samples of this instrument; "
                                  "nothing was evaluated."});
        }
        const int points = chart.Group(1).LastPoint(1);
        // An emptied chart shows one point at 0.
        EXPECT_EQ(points, c.fromCurves ? steps : 1);
        const QString before = view.message;
        user.ClearRecords();

        procedure->EditCell(1, MuProcedure::RhoColumn, "1.2");

        EXPECT_TRUE(session->Measured.MuDone);
        EXPECT_EQ(procedure->CellText(1, MuProcedure::RhoColumn), "1.2");
        EXPECT_EQ(view.message, c.fromCurves ? before : noCurves);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("\n").toStdString();
        EXPECT_TRUE(user.questionTexts().isEmpty()) << user.questionTexts().join("\n").toStdString();
        const double rowOneRho = c.fromCurves ? 1.2 : 1.1;
        EXPECT_EQ(session->NewCal.MuRho(0), rowOneRho);
        EXPECT_EQ(GetSetting("Rho", session->InstCal.name(0)).toStdString(), c.fromCurves ? " 1.2" : " 1.1");
        for (int ch = 0; ch < 4; ++ch) {
            SCOPED_TRACE(testing::Message() << "channel " << ch);
            const double rho = ch == 0 ? rowOneRho : 1.1;
            const double expected = rho / (Target().MuCurveArea(ch, 2, 2.54) * 3.1416 / 100);
            EXPECT_NEAR(session->NewCal.Mu(ch), expected, expected * 0.02);
            EXPECT_NEAR(TextToDouble(view.Cell(ch + 1, 5)), expected, expected * 0.02);
        }
        TearDown();
        tick.disconnect();
        QFile::remove(dir.filePath("curves.raw"));
    }
}

// Stop ends the gain search, and a step that waits for a silent sensor
// without moving the distance on.
TEST_F(MuProcedureTest, StopEndsTheSearchAndAWaitingStep)
{
    ConnectForMu(DeviceLumivane4);
    procedure->StartGains();
    int ticks = 0;
    int sensorIdleWhileWaiting = 0;
    afterTick = [&] {
        // Reading the sensor's calibration now would mix its replies with
        // the step's sample.
        if (++ticks == 5 && silent)
            sensorIdleWhileWaiting = dialogModel->CheckSensorIdle();
        if (ticks == 30)
            procedure->Stop();
    };
    procedure->FindGains();
    EXPECT_EQ(view.message, "Gain-setting interrupted.");
    EXPECT_FALSE(view.enabled[MuControl::StartMu]);
    EXPECT_EQ(session->ProcState(), ProcedureState::None);

    for (int row = 1; row <= 4; ++row)
        procedure->EditCell(row, MuProcedure::GainColumn, "2");
    procedure->FirstStep();
    const float distance = Window(Slot).Plot.CalRange;
    silent = true;
    ticks = 0;
    procedure->NextStep();
    EXPECT_EQ(Window(Slot).Plot.CalRange, distance);
    EXPECT_TRUE(view.enabled[MuControl::Step]);
    EXPECT_TRUE(user.questionTexts().isEmpty());
    EXPECT_EQ(sensorIdleWhileWaiting, AnswerCancel);
    EXPECT_EQ(user.messages(),
              QStringList{"A calibration is in progress.  You must quit or finish that process "
                          "before starting another."});
    EXPECT_EQ(dialogModel->CheckSensorIdle(), AnswerYes) << "the step is over";
}

} // namespace
