// Every value the user can type into the revised calibration, against every
// event that rewrites the revised calibration: after each event the typed
// value is still there (and in what goes into a file or the sensor), or the
// user was asked first and the answer was followed: "Cancel" keeps the
// value, "Yes" lets the event replace it.
//
// Each value is typed once with the revised viewer left open (not yet
// confirmed) and once confirmed with "OK" and the viewer closed.

#include "CalDialogTestWindow.h"

#include "calprocedures/dialog/CalDialogModel.h"
#include "calprocedures/dialog/CalSetViewers.h"
#include "calview/CalViewerBoxes.h"
#include "calview/CalTypedValues.h"
#include "calview/CalViewerLayout.h"
#include "calview/CalViewerModel.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"

#include <QTemporaryDir>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The revised viewer, open on the revised calibration as the dialog keeps it.
class RevisedViewer : public CalSetViewers {
public:
    void Open(CalDialogModel& model)
    {
        m_model = &model;
        m_view.emplace(model.RevisedCal);
        m_view->Initialise();
    }
    // Shows the channel and the offset kind of the value.
    void Show(const CalEditableValue& value)
    {
        m_view->ChangeChannel(value.chan);
        if (value.kind != NoOffsetKind)
            m_view->SelectOffsetKind(value.kind);
    }
    void Type(const CalEditableValue& value, const QString& text)
    {
        Show(value);
        m_view->boxes[value.box] = text;
    }
    void Ok()
    {
        SaveRevisedViewEdits();
        Close();
    }
    void Close()
    {
        if (m_view)
            m_view->Unload();
        m_view.reset();
    }
    // What the user sees: the working copy with what the boxes hold.
    const CalibrationDataClass& Work()
    {
        m_view->SaveDataFromCalForm();
        return m_view->WorkCal();
    }
    QString Text(const QString& box) const { return m_view->boxes.value(box); }

    bool RevisedViewOpen() const override { return m_view.has_value(); }
    std::vector<CalTypedValue> RevisedViewTyped() override { return m_view->TypedValues(); }
    void SaveRevisedViewEdits() override
    {
        m_model->TakeTypedValues(m_view->SaveChangesToSourceCal(NowDayNumber()));
    }
    void ReloadRevisedView() override { m_view->Reload(); }

private:
    CalDialogModel* m_model = nullptr;
    std::optional<CalViewerModel> m_view;
};

CalBoxForm FormOf(const QString& box)
{
    for (const CalViewerBox& shown : CalViewerBoxes()) {
        if (shown.name == box)
            return shown.form;
    }
    return CalBoxForm::Text;
}

bool Among(const QString& box, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (box == QLatin1String(name))
            return true;
    }
    return false;
}

// The values a user can reach in the viewer of a calibration of that type:
// those of the whole calibration on the tabs it shows, and every value of
// one backscattering channel (the second where there are several), the
// offsets of the kinds it offers and, on a sensor with fluorescence, the mu
// of its first fluorescence channel.
std::vector<CalEditableValue> ReachableValues(DeviceType type)
{
    const CalViewerLayout layout = CalViewerLayoutOf(type);
    const int chan = layout.channels > 1 ? 1 : 0;
    const bool anyOption = layout.offsetOptions[0] || layout.offsetOptions[1] || layout.offsetOptions[2];
    int fluorescence = -1;
    for (int c = 0; c < layout.channels && fluorescence < 0; ++c) {
        if (IsFluorescenceChannel(type, c))
            fluorescence = c;
    }
    std::vector<CalEditableValue> reachable;
    for (const CalEditableValue& value : CalEditableValues(type)) {
        const QString& box = value.box;
        // The name of the box's group: "TempCo_box" for "TempCo_box_8".
        QString group = box;
        if (const qsizetype cut = box.lastIndexOf(u'_'); cut > 0 && box.at(cut + 1).isDigit())
            group = box.left(cut);
        if (value.kind != NoOffsetKind) {
            const bool offered = anyOption ? layout.offsetOptions[value.kind] : value.kind == DarkOffsets;
            const bool gain = value.kind == DarkOffsets ? Among(box, {"OffsetBox_0", "OffsetBox_4"})
                                                        : box == QLatin1String("OffsetBox_1");
            if (value.chan == chan && offered && gain)
                reachable.push_back(value);
            continue;
        }
        if (!value.wholeCalibration) {
            if (value.chan == chan && (box != QLatin1String("RNomBox") || layout.nominalReference))
                reachable.push_back(value);
            else if (value.chan == fluorescence && box == QLatin1String("MuBox"))
                reachable.push_back(value);
            continue;
        }
        if (Among(box, {"DepthCal_box", "DepthOffset_box"}) && !layout.tabShown[DepthTab])
            continue;
        const bool attenuation =
            (group.endsWith(QLatin1String("_box")) || group.startsWith(QLatin1String("KDepth")) ||
             Among(box, {"BetaPureBox", "APureBox"})) &&
            !Among(box, {"DepthCal_box", "DepthOffset_box"});
        if (attenuation) {
            if (!layout.tabShown[AttenuationTab] || Among(box, {"Chi_box_0", "Chi_box_3", "APureBox"}))
                continue;
            if (Among(box, {"BetaPureBox", "Chi_box_1", "Chi_box_2"}) && !layout.absorption)
                continue;
            if (box.startsWith(QLatin1String("KDepth")) && !layout.depthCoefficients)
                continue;
        }
        reachable.push_back(value);
    }
    return reachable;
}

// A value the user would type in place of the one shown: another number
// the box takes, with few digits, so that a file keeps it as typed.
QString TypedText(const CalEditableValue& value, const QString& shown, DeviceType type)
{
    const CalBoxForm form = FormOf(value.box);
    if (form == CalBoxForm::Text)
        return QStringLiteral("Typed at the bench");
    const double current = ReadCalBoxFor(value.box, type, shown).value_or(0);
    if (form == CalBoxForm::Whole16 || form == CalBoxForm::Whole32) {
        for (const double step : {7.0, -7.0}) {
            const QString text = CalBoxText(form, current + step);
            if (ReadCalBoxFor(value.box, type, text))
                return text;
        }
    }
    const double typed = current == 0 ? 0.37 : RoundToSignificant(current * 1.1 + 0.0037, 4);
    return CalBoxText(form, typed);
}

std::string Describe(const CalEditableValue& value)
{
    std::string text = value.box.toStdString() + " channel " + std::to_string(value.chan);
    if (value.kind != NoOffsetKind)
        text += " offset kind " + std::to_string(int(value.kind));
    return text;
}

struct Fixture;

// An event that rewrites the revised calibration: what sets the scene
// before the user types, and the event itself. output says where the typed
// value must arrive: the revised calibration as the user sees it, or what
// went into a file or the sensor.
struct Event {
    const char* name;
    std::function<void(Fixture&)> before;
    std::function<const CalibrationDataClass*(Fixture&)> act; // what went out; nullptr: the revised one
    bool typedOnlyConfirmed = false;                          // the event itself opens the viewer again
    // A run that starts asks for what its end will replace: "Yes" lets the
    // value go, which may happen only later.
    bool asksAhead = false;
};

struct Fixture {
    CalDialogModel& model;
    RevisedViewer& viewer;
    QTemporaryDir& folder;
    const CalibrationDataClass& other; // another calibration of the sensor
    const CalEditableValue& typed;     // the value the user typed
    std::optional<CalibrationDataClass> out;

    void MeasureAll()
    {
        model.Measured.MuDone = model.Measured.OffsetsDone = model.Measured.GainsDone = true;
        model.UpdateNewDataChecks();
    }
    // The file as it reads back. The first sigma coefficient is written but
    // worked out afresh when a file is read, as the viewer tells the user:
    // that one is looked for in what was written.
    const CalibrationDataClass* WrittenToFile(const QString& name)
    {
        const QString path = folder.filePath(name);
        CalibrationDataClass& written = model.RevisedForOutput();
        EXPECT_TRUE(written.SaveCopyToFile(path).ok);
        if (typed.box == QLatin1String("SigmaBox_0"))
            return &written;
        out.emplace();
        EXPECT_TRUE(out->SetSourceFile(path).ok);
        return &*out;
    }
    void ReplaceBaseline(const CalibrationDataClass& with)
    {
        if (model.ConfirmReplaceBaseline() != AnswerYes)
            return;
        model.BaselineCal->Copy(with);
        model.ApplyBaselineCalibration();
    }
};

std::vector<Event> Events()
{
    using F = Fixture;
    auto nothing = [](F&) {};
    auto measured = [](F& f) { f.MeasureAll(); };
    auto merged = [](std::function<void(F&)> act) {
        return [act](F& f) -> const CalibrationDataClass* {
            act(f);
            return nullptr;
        };
    };
    std::vector<Event> events;
    struct Box {
        NewDataBox box;
        const char* ticked;
        const char* unticked;
    };
    const Box boxes[] = {{NewDataBox::Mu, "Mu/Sigma ticked", "Mu/Sigma unticked"},
                         {NewDataBox::Offset, "Offsets ticked", "Offsets unticked"},
                         {NewDataBox::Gain, "Gains ticked", "Gains unticked"}};
    for (const Box& b : boxes) {
        const NewDataBox box = b.box;
        events.push_back({b.ticked,
                          [box](F& f) {
                              f.MeasureAll();
                              f.model.SetChecked(box, false);
                          },
                          merged([box](F& f) { f.model.SetChecked(box, true); })});
        events.push_back({b.unticked, measured, merged([box](F& f) { f.model.SetChecked(box, false); })});
    }
    events.push_back({"an offset run ends", [](F& f) { f.model.Measured.GainsDone = true; }, merged([](F& f) {
                          f.model.Measured.OffsetsDone = true;
                          f.model.TakeNewParts(CalPartOffset | CalPartGain);
                      })});
    events.push_back({"a gain run ends",
                      [](F& f) {
                          f.model.Measured.OffsetsDone = true;
                          f.model.UpdateNewDataChecks();
                      },
                      merged([](F& f) {
                          f.model.Measured.GainsDone = true;
                          f.model.TakeNewParts(CalPartGain);
                      })});
    events.push_back({"a mu run ends", nothing, merged([](F& f) {
                          f.model.Measured.MuDone = true;
                          f.model.TakeNewParts(CalPartMu | CalPartExpSigma);
                      })});
    events.push_back({"mu evaluated again", measured, merged([](F& f) {
                          for (int chan = 0; chan < f.model.PrimaryChannelCount; ++chan)
                              f.model.NewCal->SetMu(chan, 0, f.model.NewCal->Mu(chan) * 1.05);
                          f.model.TakeNewParts(CalPartMu | CalPartExpSigma);
                      })});
    // A run that starts asks before it drops the earlier measurement, whose
    // box then unticks.
    struct Start {
        const char* name;
        int32_t parts;
        bool CalMeasurements::*done;
    };
    const Start starts[] = {
        {"an offset run starts", CalPartOffset | CalPartGain, &CalMeasurements::OffsetsDone},
        {"a gain run starts", CalPartGain, &CalMeasurements::GainsDone},
        {"a mu run starts", CalPartMu | CalPartGain, &CalMeasurements::MuDone}};
    for (const Start& start : starts) {
        events.push_back({start.name, measured, merged([start](F& f) {
                              if (f.model.ConfirmOverwriteRevisedParts(start.parts) != AnswerYes)
                                  return;
                              f.model.Measured.*start.done = false;
                              f.model.UpdateNewDataChecks();
                          }),
                          false, true});
    }
    events.push_back({"a baseline from a file", measured, merged([](F& f) { f.ReplaceBaseline(f.other); })});
    events.push_back({"a baseline read from the sensor", measured, merged([](F& f) {
                          // The read-out writes the window's calibration.
                          f.model.InstCal->Copy(f.other);
                          f.ReplaceBaseline(*f.model.InstCal);
                      })});
    events.push_back({"saved over the baseline's file", measured, [](F& f) -> const CalibrationDataClass* {
                          const CalibrationDataClass* written =
                              f.WrittenToFile(QStringLiteral("baseline.cal"));
                          f.model.TakeSavedBaseline(*written);
                          f.model.MarkRevisedSaved();
                          return nullptr;
                      }});
    events.push_back(
        {"the viewer opened again after OK, then every box unticked", measured, merged([](F& f) {
             f.viewer.Open(f.model);
             if (f.typed.box == QLatin1String("CommentBox"))
                 f.viewer.Type({QStringLiteral("DepthCal_box"), 0, NoOffsetKind, CalPartDepth, true},
                               QStringLiteral("0.05"));
             else
                 f.viewer.Type({QStringLiteral("CommentBox"), 0, NoOffsetKind, CalPartComment, true},
                               QStringLiteral("Second visit"));
             f.viewer.Ok();
             for (const NewDataBox box : {NewDataBox::Mu, NewDataBox::Offset, NewDataBox::Gain})
                 f.model.SetChecked(box, false);
         }),
         true});
    events.push_back(
        {"To File", measured, [](F& f) { return f.WrittenToFile(QStringLiteral("revised.cal")); }});
    events.push_back({"To Instrument", measured,
                      [](F& f) -> const CalibrationDataClass* { return &f.model.RevisedForOutput(); }});
    return events;
}

const std::vector<Event>& AllEvents()
{
    static const std::vector<Event> events = Events();
    return events;
}

// The calibration file of a sensor and one event of the table.
using TableCell = std::tuple<const char*, int>;

class TypedValuesTableTest : public CalDialogTestWindow, public ::testing::WithParamInterface<TableCell> {
protected:
    void SetUp() override
    {
        CalDialogTestWindow::SetUp();
        fixture = LoadWindowCalibration(QString::fromLatin1(std::get<0>(GetParam())));
        // The same sensor's calibration of another day.
        other = fixture;
        for (int chan = 0; chan < NumChannels(other.DeviceType); ++chan) {
            other.SetMu(chan, 0, other.Mu(chan) * 0.9 + 0.0001);
            other.SetSigma(chan, 1, other.Sigma(chan, 1) + 0.01);
            other.SetDarkOffset(chan, 1, int16_t(other.DarkOffset(chan, 1) + 1));
        }
        other.Comment = QStringLiteral("Another day");
    }

    // Runs one event with one typed value, answering every question with
    // answer; whether a question came, and whether the value survived.
    struct Outcome {
        bool asked = false;
        bool kept = false;
        QString seen;
    };
    Outcome Run(const Event& event, const CalEditableValue& value, bool confirmed, int answer)
    {
        EnsureCalibration(window().Record) = fixture;
        CalDialogModel model(window());
        model.Load();
        // Measured values unlike the baseline's, in every part.
        model.NewCal->Copy(*model.BaselineCal);
        CalibrationDataClass& measured = *model.NewCal;
        for (int chan = 0; chan < model.PrimaryChannelCount; ++chan) {
            measured.SetMu(chan, 0, measured.Mu(chan) * 1.3 + 0.0002);
            measured.SetMuRho(chan, 1.05);
            measured.SetSigmaExp(chan, measured.SigmaExp(chan) + 0.1);
            measured.SetSigma(chan, 0, measured.Sigma(chan, 0) + 0.2);
            for (int g = 1; g <= 5; ++g)
                measured.Setgain(chan, g, measured.gain(chan, g) * 1.2);
        }
        for (int chan = 0; chan < model.ChannelCount; ++chan) {
            for (int g = 1; g <= 5; ++g) {
                measured.SetDarkOffset(chan, g, int16_t(measured.DarkOffset(chan, g) + 3));
                measured.SetNomOffset(chan, g, int16_t(measured.NomOffset(chan, g) + 2));
                measured.SetFlOffset(chan, g, int16_t(measured.FlOffset(chan, g) + 4));
            }
        }
        measured.bCalTemp = model.BaselineCal->bCalTemp + 1.5f;

        RevisedViewer viewer;
        model.SetViewers(&viewer);
        Fixture f{model, viewer, folder, other, value, std::nullopt};
        event.before(f);

        viewer.Open(model);
        viewer.Show(value);
        viewer.Type(value, TypedText(value, viewer.Text(value.box), model.InstrumentModel));
        const CalibrationDataClass typed = viewer.Work();
        if (confirmed)
            viewer.Ok();

        FakeUserServices person;
        person.QueueAnswers({answer, answer, answer, answer, answer, answer});
        const CalibrationDataClass* out = event.act(f);
        Outcome outcome;
        outcome.asked = !person.questions().empty();
        const CalibrationDataClass& seen = out                        ? *out
                                           : viewer.RevisedViewOpen() ? viewer.Work()
                                                                      : *model.RevisedCal;
        outcome.kept = CalBoxShownText(seen, value) == CalBoxShownText(typed, value) &&
                       CalBoxNumber(seen, value) == CalBoxNumber(typed, value);
        outcome.seen = CalViewerTexts(seen, value.chan, value.kind == NoOffsetKind ? DarkOffsets : value.kind)
                           .value(value.box);
        viewer.Close();
        model.SetViewers(nullptr);
        return outcome;
    }

    CalibrationDataClass fixture;
    CalibrationDataClass other;
    QTemporaryDir folder;
};

TEST_P(TypedValuesTableTest, TheTypedValueStaysOrTheUserWasAsked)
{
    const Event& event = AllEvents()[size_t(std::get<1>(GetParam()))];
    const std::vector<CalEditableValue> values = ReachableValues(fixture.DeviceType);
    ASSERT_GE(values.size(), 20u);
    QStringList faults;
    for (const bool confirmed : {false, true}) {
        if (event.typedOnlyConfirmed && !confirmed)
            continue;
        for (const CalEditableValue& value : values) {
            const QString cell =
                QStringLiteral("%1, %2 (%3): ")
                    .arg(QLatin1String(event.name), QString::fromStdString(Describe(value)),
                         confirmed ? QStringLiteral("confirmed") : QStringLiteral("viewer open"));
            const Outcome agreed = Run(event, value, confirmed, AnswerYes);
            // Not asked: the value is kept. Asked: "Yes" lets the event
            // replace it (a question about a value it keeps is a false
            // alarm), and "Cancel" keeps it.
            if (!agreed.asked) {
                if (!agreed.kept)
                    faults << cell + QStringLiteral("lost without a question, now ") + agreed.seen;
                continue;
            }
            if (agreed.kept && !event.asksAhead)
                faults << cell + QStringLiteral("asked, yet kept after Yes");
            const Outcome cancelled = Run(event, value, confirmed, AnswerCancel);
            if (!cancelled.kept)
                faults << cell + QStringLiteral("lost after Cancel, now ") + cancelled.seen;
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The probe that found the class: Sigma k2 and k3 typed into the revised
// viewer of a Lumivane-4 and confirmed, then a dark-offset run, whose only
// question is about its raw log. The typed coefficients stay, still marked
// as edits, and go into the file.
using TypedValueProbe = CalDialogTestWindow;

TEST_F(TypedValueProbe, ATypedPolynomialSigmaSurvivesTheNextMerge)
{
    LoadWindowCalibration(QStringLiteral("lumivane4.cal"));
    CalDialogModel model(window());
    model.Load();
    RevisedViewer viewer;
    model.SetViewers(&viewer);
    viewer.Open(model);
    viewer.Type({QStringLiteral("SigmaBox_1"), 0, NoOffsetKind, CalPartPolySigma}, QStringLiteral("0.123"));
    viewer.Type({QStringLiteral("SigmaBox_2"), 0, NoOffsetKind, CalPartPolySigma}, QStringLiteral("0.05"));
    viewer.Ok();
    ASSERT_EQ(model.RevisedCal->Changed, CalPartPolySigma);

    model.Measured.OffsetsDone = true;
    model.TakeNewParts(CalPartOffset);
    ASSERT_TRUE(model.Check(NewDataBox::Offset).checked);
    EXPECT_TRUE(user.questions().empty());
    EXPECT_EQ(model.RevisedCal->Sigma(0, 1), 0.123);
    EXPECT_EQ(model.RevisedCal->Sigma(0, 2), 0.05);
    EXPECT_EQ(model.RevisedCal->Sigma(1, 1), model.BaselineCal->Sigma(1, 1));
    EXPECT_EQ(model.RevisedCal->Changed, CalPartPolySigma);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("revised.cal"));
    ASSERT_TRUE(model.RevisedForOutput().SaveCopyToFile(path).ok);
    CalibrationDataClass written;
    ASSERT_TRUE(written.SetSourceFile(path).ok);
    EXPECT_EQ(written.Sigma(0, 1), 0.123);
    EXPECT_EQ(written.Sigma(0, 2), 0.05);
    model.SetViewers(nullptr);
}

std::string CellName(const ::testing::TestParamInfo<TableCell>& info)
{
    const std::string file = std::get<0>(info.param);
    std::string name = file.substr(0, file.find('.')) + "_";
    for (const char c : std::string(AllEvents()[size_t(std::get<1>(info.param))].name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Events, TypedValuesTableTest,
                         ::testing::Combine(::testing::Values("lumivane6.cal", "acorvo.cal"),
                                            ::testing::Range(0, int(AllEvents().size()))),
                         CellName);

} // namespace
