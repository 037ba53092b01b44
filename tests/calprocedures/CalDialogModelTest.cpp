// The calibration sets of the calibration dialog: which part of the revised
// calibration comes from the new measurements and which from the baseline,
// and what the user is asked before edits are overwritten.

#include "CalDialogTestWindow.h"

#include "calprocedures/dialog/CalDialogModel.h"
#include "calprocedures/dialog/CalSetViewers.h"

#include <vector>

namespace {

// A revised viewer that is open with values typed into it, not yet
// confirmed; writing it back confirms them.
class OpenRevisedViewer : public CalSetViewers {
public:
    explicit OpenRevisedViewer(CalDialogModel& model) : m_model(model) {}
    bool RevisedViewOpen() const override { return true; }
    CalConfirmedValues RevisedViewPending() override { return {typed, {}}; }
    CalConfirmedValues SaveRevisedViewEdits() override
    {
        ++saves;
        for (const CalTypedValue& value : typed)
            WriteTypedValue(*m_model.RevisedCal, value);
        CalConfirmedValues written;
        written.typed.swap(typed);
        return written;
    }
    // The viewer's own "OK".
    void Ok() { m_model.TakeTypedValues(SaveRevisedViewEdits()); }
    void ReloadRevisedView() override { ++reloads; }
    std::vector<CalTypedValue> typed;
    int saves = 0;
    int reloads = 0;

private:
    CalDialogModel& m_model;
};

// A value typed as the revised calibration holds it, plus one.
CalTypedValue TypedOver(const CalibrationDataClass& revised, const CalEditableValue& value)
{
    CalTypedValue typed = TypedValueIn(revised, value);
    typed.number += 1;
    typed.text += QStringLiteral(" typed");
    return typed;
}

const CalEditableValue Gain3Of1{QStringLiteral("GainBox_2"), 1, NoOffsetKind, CalPartGain};
const CalEditableValue DarkOffset2Of1{QStringLiteral("OffsetBox_1"), 1, DarkOffsets, CalPartOffset};
const CalEditableValue Comment{QStringLiteral("CommentBox"), 0, NoOffsetKind, CalPartComment, true};

// One measured value of each part, as the revised calibration shows it.
struct PartProbe {
    NewDataBox box;
    const char* name;
    double (*value)(const CalibrationDataClass&);
    void (*measure)(CalibrationDataClass&);
    void (*done)(CalMeasurements&);
};

const PartProbe Probes[] = {
    {NewDataBox::Mu, "mu", [](const CalibrationDataClass& c) { return c.Mu(1); },
     [](CalibrationDataClass& c) { c.SetMu(1, 0, 0.123); }, [](CalMeasurements& m) { m.MuDone = true; }},
    {NewDataBox::Offset, "offset", [](const CalibrationDataClass& c) { return double(c.DarkOffset(1, 2)); },
     [](CalibrationDataClass& c) { c.SetDarkOffset(1, 2, 4321); },
     [](CalMeasurements& m) { m.OffsetsDone = true; }},
    {NewDataBox::Gain, "gain", [](const CalibrationDataClass& c) { return c.gain(1, 3); },
     [](CalibrationDataClass& c) { c.Setgain(1, 3, 7.5); },
     [](CalMeasurements& m) { m.GainsDone = m.OffsetsDone = true; }},
};

class CalDialogModelTest : public CalDialogTestWindow {
protected:
    void SetUp() override
    {
        CalDialogTestWindow::SetUp();
        LoadWindowCalibration(QStringLiteral("lumivane6.cal"));
        model = std::make_unique<CalDialogModel>(window());
        model->Load();
        model->NewCal->Copy(*model->BaselineCal);
        for (const PartProbe& probe : Probes)
            probe.measure(*model->NewCal);
    }
    std::unique_ptr<CalDialogModel> model;
};

TEST_F(CalDialogModelTest, LoadStartsTheRevisionFromTheWindowsCalibration)
{
    EXPECT_EQ(model->InstrumentModel, DeviceLumivane6);
    EXPECT_EQ(model->ChannelCount, 8);
    EXPECT_EQ(model->InstCal.get(), window().Record.Calibration.get())
        << "the window's own object, not a copy";
    // (The merge keeps the virtual channels' gains in step with their
    // receivers, which this file's are not.)
    EXPECT_EQ(model->RevisedCal->Compare(*model->InstCal, -1 & ~CalPartGain), 0);
    EXPECT_EQ(model->RevisedCal->Changed, 0);
    EXPECT_EQ(model->SourceLabel(), "File \"lumivane6.cal\"");
    EXPECT_EQ(model->DestLabel(), "Not saved");
    for (const PartProbe& probe : Probes)
        EXPECT_FALSE(model->Check(probe.box).enabled) << probe.name;
    EXPECT_TRUE(user.questions().empty());
}

TEST_F(CalDialogModelTest, EachBoxTakesItsPartFromTheNewDataOrTheBaseline)
{
    for (const PartProbe& probe : Probes) {
        SCOPED_TRACE(probe.name);
        const double baseline = probe.value(*model->BaselineCal);
        const double measured = probe.value(*model->NewCal);
        ASSERT_NE(baseline, measured);
        model->RevisedSaved = true;
        probe.done(model->Measured);
        model->UpdateNewDataChecks();
        EXPECT_TRUE(model->Check(probe.box).enabled);
        EXPECT_TRUE(model->Check(probe.box).checked);
        EXPECT_EQ(probe.value(*model->RevisedCal), measured);
        EXPECT_FALSE(model->RevisedSaved);

        model->SetChecked(probe.box, false);
        EXPECT_EQ(probe.value(*model->RevisedCal), baseline);
        EXPECT_EQ(model->RevisedCal->Changed, 0) << "merged parts are not edits";
        model->SetChecked(probe.box, true);
        EXPECT_EQ(probe.value(*model->RevisedCal), measured);
        // A new run clears its done flag: the baseline's values return.
        model->Measured = CalMeasurements{};
        model->UpdateNewDataChecks();
        EXPECT_FALSE(model->Check(probe.box).enabled);
        EXPECT_EQ(probe.value(*model->RevisedCal), baseline);
    }
    EXPECT_TRUE(user.questions().empty());
}

// Another baseline brings its names to the new data (the grids and the mu
// evaluation read them there), and what was measured stays measured.
TEST_F(CalDialogModelTest, ANewBaselineKeepsWhatWasMeasured)
{
    std::vector<double> measured;
    for (const PartProbe& probe : Probes) {
        probe.done(model->Measured);
        measured.push_back(probe.value(*model->NewCal));
    }
    model->UpdateNewDataChecks();
    CalibrationDataClass other = *model->BaselineCal;
    other.Setname(1, QStringLiteral("bb(555)"));
    int layoutsTaken = 0;
    QObject::connect(model.get(), &CalDialogModel::ChannelLayoutChanged, [&](bool) { ++layoutsTaken; });
    model->BaselineCal->Copy(other);
    model->ApplyBaselineCalibration();

    EXPECT_EQ(layoutsTaken, 1);
    EXPECT_EQ(model->NewCal->name(1), "bb(555)");
    EXPECT_EQ(model->NewCal->lambda(1), 555);
    for (size_t i = 0; i < std::size(Probes); ++i) {
        const PartProbe& probe = Probes[i];
        SCOPED_TRACE(probe.name);
        ASSERT_NE(measured[i], probe.value(other));
        EXPECT_TRUE(model->Check(probe.box).checked);
        EXPECT_EQ(probe.value(*model->NewCal), measured[i]);
        EXPECT_EQ(probe.value(*model->RevisedCal), measured[i]);
    }
}

TEST_F(CalDialogModelTest, GainsWithoutOffsetsStayOutAndSaySo)
{
    model->Measured.GainsDone = true;
    model->UpdateNewDataChecks();
    EXPECT_EQ(model->GainCheckCaption(), "Gains*");
    EXPECT_TRUE(model->GainNoteShown());
    EXPECT_FALSE(model->Check(NewDataBox::Gain).enabled);
    EXPECT_EQ(model->RevisedCal->gain(1, 3), model->BaselineCal->gain(1, 3));

    model->Measured.OffsetsDone = true;
    model->UpdateNewDataChecks();
    EXPECT_EQ(model->GainCheckCaption(), "Gains");
    EXPECT_FALSE(model->GainNoteShown());
    EXPECT_TRUE(model->Check(NewDataBox::Gain).checked);
}

TEST_F(CalDialogModelTest, TheUsersChoiceOfAnEnabledBoxSurvivesTheNextUpdate)
{
    model->Measured.OffsetsDone = true;
    model->UpdateNewDataChecks();
    model->SetChecked(NewDataBox::Offset, false);
    model->Measured.MuDone = true;
    model->UpdateNewDataChecks();
    EXPECT_FALSE(model->Check(NewDataBox::Offset).checked);
    EXPECT_TRUE(model->Check(NewDataBox::Mu).checked);
}

// Values typed in the revised viewer are asked about before a box
// overwrites them; values in another part are not.
TEST_F(CalDialogModelTest, EditsInTheViewerAreAskedAboutBeforeTheyAreOverwritten)
{
    OpenRevisedViewer viewer(*model);
    model->SetViewers(&viewer);
    model->Measured.OffsetsDone = true;
    model->UpdateNewDataChecks();
    ASSERT_TRUE(model->Check(NewDataBox::Offset).checked);

    struct Case {
        CalEditableValue typed;
        int answer;
        bool asked;
        bool unticked;
    };
    const Case cases[] = {
        {Gain3Of1, AnswerYes, false, true},          // another part: nothing to ask
        {DarkOffset2Of1, AnswerCancel, true, false}, // the box stays as it was
        {DarkOffset2Of1, AnswerYes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.box.toStdString());
        model->SetChecked(NewDataBox::Offset, true);
        viewer.typed = {TypedOver(*model->RevisedCal, c.typed)};
        const std::size_t questionsBefore = user.questions().size();
        if (c.asked)
            user.QueueAnswers({c.answer});
        const int16_t before = model->RevisedCal->DarkOffset(1, 2);
        model->SetChecked(NewDataBox::Offset, false);
        ASSERT_EQ(user.questions().size() - questionsBefore, c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(
                user.questions().back().text,
                "Selecting different calibration data for \"Offsets\" will overwrite changes you manually "
                "typed into the revised calibration.  Proceed?");
            EXPECT_EQ(user.questions().back().captions, (QStringList{"Yes", "", "Cancel"}));
        }
        EXPECT_EQ(model->Check(NewDataBox::Offset).checked, !c.unticked);
        if (c.unticked)
            EXPECT_EQ(model->RevisedCal->DarkOffset(1, 2), model->BaselineCal->DarkOffset(1, 2));
        else
            EXPECT_EQ(model->RevisedCal->DarkOffset(1, 2), before);
        // The gain, confirmed by the first merge, stays typed; an offset the
        // user let go is typed no more.
        EXPECT_EQ(model->Typed().Parts(), CalPartGain);
    }
    model->SetViewers(nullptr);
}

// Values the viewer has already written back stay protected after the
// viewer has shown the calibration afresh (nothing is pending in it then).
TEST_F(CalDialogModelTest, EditsWrittenBackStayProtected)
{
    OpenRevisedViewer viewer(*model);
    model->SetViewers(&viewer);
    model->Measured.OffsetsDone = model->Measured.MuDone = true;
    model->UpdateNewDataChecks();
    viewer.typed = {TypedOver(*model->RevisedCal, DarkOffset2Of1)};
    viewer.Ok();
    model->SetChecked(NewDataBox::Mu, false); // reloads the viewer
    ASSERT_TRUE(user.questions().empty());
    user.QueueAnswers({AnswerCancel});
    model->SetChecked(NewDataBox::Offset, false);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_TRUE(model->Check(NewDataBox::Offset).checked);
    model->SetViewers(nullptr);
}

// The polynomial sigma is never measured: its second and third
// coefficients come from the baseline whatever the new data hold. The first
// comes with the sigma exponent, so a measured one stays when another box
// merges its part. The fluorescence mu comes from the baseline whenever the
// baseline is applied.
TEST_F(CalDialogModelTest, ThePolynomialSigmaAndTheFluorescenceMuComeFromTheBaseline)
{
    const double baselineSigma = model->BaselineCal->Sigma(0, 1);
    const double baselineFlMu = model->BaselineCal->Mu(6);
    model->NewCal->SetSigma(0, 1, baselineSigma + 1);
    model->NewCal->SetSigma(0, 0, 0.777);
    model->NewCal->SetMu(6, 0, baselineFlMu + 1);
    model->Measured.MuDone = true;
    model->UpdateNewDataChecks();
    EXPECT_EQ(model->RevisedCal->Sigma(0, 1), baselineSigma);
    EXPECT_EQ(model->RevisedCal->Sigma(0, 0), 0.777);
    model->Measured.OffsetsDone = true;
    model->UpdateNewDataChecks(); // "Offsets" is ticked and merged
    EXPECT_EQ(model->RevisedCal->Sigma(0, 0), 0.777);
    EXPECT_EQ(model->RevisedCal->Sigma(0, 1), baselineSigma);
    model->RevisedCal->SetMu(6, 0, baselineFlMu + 2);
    model->MergeCheckedParts(false);
    EXPECT_EQ(model->RevisedCal->Mu(6), baselineFlMu);
}

// The question before a new baseline comes only when something was typed;
// the typed values go only when the new baseline has come.
TEST_F(CalDialogModelTest, ReplacingTheBaselineAsksOnlyWhenThereAreEdits)
{
    EXPECT_EQ(model->ConfirmReplaceBaseline(), AnswerYes);
    EXPECT_TRUE(user.questions().empty());
    model->TakeTypedValues({TypedOver(*model->RevisedCal, Comment)});
    user.QueueAnswers({AnswerCancel, AnswerYes});
    EXPECT_EQ(model->ConfirmReplaceBaseline(), AnswerCancel);
    EXPECT_EQ(model->RevisedCal->Changed, CalPartComment);
    EXPECT_EQ(model->ConfirmReplaceBaseline(), AnswerYes);
    EXPECT_EQ(model->RevisedCal->Changed, CalPartComment);
    EXPECT_EQ(user.questionTexts(),
              QStringList(2, "Selecting a new baseline calibration will overwrite any "
                             "changes you manually typed into the revised calibration.  "
                             "Proceed?"));
    CalibrationDataClass other = *model->BaselineCal;
    other.Comment = QStringLiteral("Another day");
    model->ReplaceBaseline(other);
    EXPECT_EQ(model->RevisedCal->Changed, 0);
    EXPECT_TRUE(model->Typed().IsEmpty());
    EXPECT_EQ(model->RevisedCal->Comment, "Another day");
}

TEST_F(CalDialogModelTest, AProcedureInProgressIsAbandonedOnlyOnYes)
{
    struct Case {
        int state;
        bool ask;
        int answer;
        int result;
        const char* text;
        bool cancelled;
    };
    const Case cases[] = {
        {ProcIdle, true, AnswerYes, AnswerYes, "", false},
        {ProcGain, true, AnswerNo, AnswerNo, "A gain calibration is in progress.  Do you wish to abandon it?",
         false},
        {ProcOffset, true, AnswerYes, AnswerYes,
         "An offset calibration is in progress.  Do you wish to abandon it?", true},
        {7, false, AnswerYes, AnswerCancel,
         "A calibration is in progress.  You must quit or finish that process before starting another.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        FakeUserServices person;
        model->Run().ClearRequests();
        model->ProcState = c.state;
        person.QueueAnswers({c.answer});
        EXPECT_EQ(model->CheckProcedureIdle(c.ask), c.result);
        const QString shown = !person.questions().empty()   ? person.questions()[0].text
                              : person.messages().isEmpty() ? QString()
                                                            : person.messages()[0];
        EXPECT_EQ(shown, QString::fromLatin1(c.text));
        EXPECT_EQ(model->Run().CancelRequested(), c.cancelled);
    }
}

} // namespace
