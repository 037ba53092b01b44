// Every value the user can type into the revised calibration, against every
// event that rewrites the revised calibration, on every Lumivane (a
// Lumivane-6 whose shared receiver's gains are uneven among them) and every
// Corvo. Each cell states its whole outcome: whether the user is asked, and
// the whole revised calibration afterwards (or what goes into a file or the
// sensor), every editable value and the values worked out from them.
//
// The outcome is worked out here from two things: what the event makes of
// the revised calibration when nothing was typed (the same steps run with
// the viewer opened and left as it was), and what the typed value means. A
// typed gain is a ratio to its channel's other gains: a mu merged at
// another gain setting makes it relative to that setting with the others,
// and the virtual channel that follows a receiver follows it. A typed mu is
// relative to the gain setting the gains are. The measured data move: the
// measured gains are uneven against the baseline's, and the mu was measured
// at the other gain setting than the baseline's mu.
//
// Not asked: the typed value stays. Asked: "Yes" lets the event replace it,
// "Cancel" keeps it and what the refused box stands for as it was. Each
// value is typed once with the revised viewer left open (not yet confirmed)
// and once confirmed with "OK" and the viewer closed.

#include "CalDialogTestWindow.h"

#include "calprocedures/dialog/CalDialogModel.h"
#include "calprocedures/dialog/CalSetViewers.h"
#include "calprocedures/dialog/RevisedTypedValues.h"
#include "calview/CalTypedValues.h"
#include "calview/CalViewerBoxes.h"
#include "calview/CalViewerLayout.h"
#include "calview/CalViewerModel.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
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
    // The viewer's own "OK": what it confirms reaches the dialog from it.
    void Ok()
    {
        m_model->TakeTypedValues(SaveRevisedViewEdits());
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
    CalViewerModel& View() { return *m_view; }
    // The day number a confirmation stamps; 0: now.
    double stamp = 0;

    bool RevisedViewOpen() const override { return m_view.has_value(); }
    CalConfirmedValues RevisedViewPending() override { return m_view->PendingValues(); }
    CalConfirmedValues SaveRevisedViewEdits() override
    {
        return m_view->SaveChangesToSourceCal(stamp > 0 ? stamp : NowDayNumber());
    }
    void ReloadRevisedView() override { m_view->Reload(); }

private:
    CalDialogModel* m_model = nullptr;
    std::optional<CalViewerModel> m_view;
};

CalBoxForm FormOf(const QString& box)
{
    const CalViewerBox* shown = CalViewerBoxNamed(box);
    return shown ? shown->form : CalBoxForm::Text;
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
// one backscattering channel, the offsets of the kinds it offers and, on a
// sensor with fluorescence, the mu of its first fluorescence channel.
std::vector<CalEditableValue> ReachableValues(DeviceType type, int chan)
{
    const CalViewerLayout layout = CalViewerLayoutOf(type);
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

// ---- What the boxes of "New Calibration Data" write ----

enum BoxBits : int { NoBox = 0, MuBits = 1, OffsetBits = 2, GainBits = 4, EveryValue = 8 };

// The box whose merge writes the value: "Mu/Sigma" the backscattering
// channels' mu and mu rho, the calibration temperature, the sigma exponent
// and the first sigma coefficient; "Offsets" every offset; "Gains" every
// gain. No box writes the mu of a fluorescence channel.
int BoxOf(const CalEditableValue& value)
{
    if (value.kind != NoOffsetKind)
        return OffsetBits;
    if (value.box.startsWith(QLatin1String("GainBox_")))
        return GainBits;
    if (value.part == CalPartFlMu)
        return NoBox;
    if (Among(value.box, {"MuBox", "MuRhoBox", "bCalTempBox", "SigmaExpBox", "SigmaBox_0"}))
        return MuBits;
    return NoBox;
}

int Covers(int bits, const CalEditableValue& value)
{
    return (bits & EveryValue) != 0 || (bits & BoxOf(value)) != 0;
}

// ---- The revised calibration worked out ----

int GainIndex(const CalEditableValue& value)
{
    return value.box.mid(value.box.lastIndexOf(u'_') + 1).toInt() + 1;
}

std::array<double, 5> GainsOf(const CalibrationDataClass& cal, int chan)
{
    std::array<double, 5> gains{};
    for (int g = 1; g <= 5; ++g)
        gains[size_t(g - 1)] = cal.gain(chan, g);
    return gains;
}

// The channel's gains written one by one (a receiver's write also reaches
// the channel that follows it).
void WriteGains(CalibrationDataClass& cal, int chan, const std::array<double, 5>& gains)
{
    for (int g = 1; g <= 5; ++g)
        cal.Setgain(chan, g, gains[size_t(g - 1)]);
}

// The channel that follows chan's gains, and how: a Lumivane-6's virtual
// channel takes its receiver's gain divided by the receiver's gain 1, a
// Lumivane-2's third channel takes its second's as it is written.
struct Follower {
    int chan = -1;
    bool divided = false;
};

Follower FollowerOf(const CalibrationDataClass& cal, int chan)
{
    const FluorescenceLayout layout = DeviceModelOf(cal.DeviceType).fluorescence;
    if (layout == FluorescenceLayout::SharedPath && chan == 1)
        return {2, false};
    if (layout == FluorescenceLayout::LinkedChannels && cal.IsReceiverForVirtualChannel(chan) > 0)
        return {cal.IsReceiverForVirtualChannel(chan) - 1, true};
    return {};
}

// The divisor that makes gains relative to the gain setting cal's mu is
// relative to, for gains that were relative to before's.
double ReferenceDivisor(const std::array<double, 5>& gains, const CalibrationDataClass& before,
                        const CalibrationDataClass& cal, int chan)
{
    const int setting = cal.MuGain(chan);
    return setting == before.MuGain(chan) ? 1 : gains[size_t(setting - 1)];
}

// after, with what one refused box stands for as it was in before.
CalibrationDataClass RefusedBoxAsBefore(const CalibrationDataClass& before, const CalibrationDataClass& after,
                                        int box, int primaryChannels, int channels)
{
    CalibrationDataClass expected = after;
    if (box == MuBits) {
        for (int chan = 0; chan < primaryChannels; ++chan) {
            // Back at before's gain setting, the gains with it.
            expected.SetMu(chan, before.MuGain(chan), before.Mu(chan));
            expected.SetMuRho(chan, before.MuRho(chan));
            expected.SetSigmaExp(chan, before.SigmaExp(chan));
            expected.SetSigma(chan, 0, before.Sigma(chan, 0));
        }
        expected.bCalTemp = before.bCalTemp;
    } else if (box == OffsetBits) {
        for (int chan = 0; chan < channels; ++chan) {
            for (int g = 1; g <= 5; ++g) {
                expected.SetDarkOffset(chan, g, before.DarkOffset(chan, g));
                expected.SetNomOffset(chan, g, before.NomOffset(chan, g));
                expected.SetFlOffset(chan, g, before.FlOffset(chan, g));
            }
        }
    } else if (box == GainBits) {
        for (int chan = 0; chan < channels; ++chan) {
            std::array<double, 5> gains = GainsOf(before, chan);
            const double divisor = ReferenceDivisor(gains, before, expected, chan);
            for (double& gain : gains)
                gain /= divisor;
            WriteGains(expected, chan, gains);
        }
    }
    return expected;
}

// The typed value in its meaning, in expected: typedIn is the revised
// calibration it was typed into (less the value), written whether the
// event's merges wrote the value anew (and put it back) or left it where
// the value's channel went. A follower (a virtual channel, a Lumivane-2's
// third channel) takes what was last written of its receiver's gains: the
// viewer writes all five gains of the channel it shows, a merge only the one
// it puts back, and a rescale of the receiver leaves it; inStep: the
// calibration was copied since (the viewer's working copy), which puts
// every follower in step with its receiver.
void PutTyped(CalibrationDataClass& expected, const CalTypedValue& typed, const CalibrationDataClass& typedIn,
              bool written, bool inStep)
{
    const CalEditableValue& value = typed.value;
    const int chan = value.chan;
    if (value.box.startsWith(QLatin1String("GainBox_"))) {
        const int k = GainIndex(value);
        std::array<double, 5> user = GainsOf(typedIn, chan);
        user[size_t(k - 1)] = typed.number;
        const double divisor = ReferenceDivisor(user, typedIn, expected, chan);
        const Follower follower = FollowerOf(expected, chan);
        const std::array<double, 5> followed =
            follower.chan >= 0 ? GainsOf(expected, follower.chan) : std::array<double, 5>{};
        if (written) {
            expected.Setgain(chan, k, typed.number / divisor);
        } else {
            for (double& gain : user)
                gain /= divisor;
            WriteGains(expected, chan, user);
        }
        if (follower.chan < 0)
            return;
        std::array<double, 5> follows = followed;
        for (int g = 1; g <= 5; ++g) {
            if (!inStep && g != k && (k != 1 || written || !follower.divided))
                continue;
            if (follower.divided)
                follows[size_t(g - 1)] = expected.gain(chan, g) / expected.gain(chan, 1);
            else if (inStep)
                follows[size_t(g - 1)] = expected.gain(chan, g);
            else
                follows[size_t(g - 1)] = written ? typed.number / divisor : typed.number;
        }
        WriteGains(expected, follower.chan, follows);
        return;
    }
    if (value.box == QLatin1String("MuBox") && value.part == CalPartMu) {
        const double divisor = ReferenceDivisor(GainsOf(typedIn, chan), typedIn, expected, chan);
        expected.SetMu(chan, 0, typed.number / divisor);
        return;
    }
    WriteTypedValue(expected, typed);
}

bool SameNumber(double seen, double expected)
{
    // Gains are rounded to six digits at every write, and a follower's are
    // worked out from its receiver's rounded ones.
    return std::abs(seen - expected) <= 5e-5 * std::max(std::abs(seen), std::abs(expected)) + 1e-9;
}

// Where seen differs from expected: every editable value of every channel,
// and the gain setting each channel's gains are relative to.
QStringList Differences(const CalibrationDataClass& seen, const CalibrationDataClass& expected)
{
    QStringList differences;
    for (const CalEditableValue& value : CalEditableValues(expected.DeviceType)) {
        const std::optional<double> a = CalBoxNumber(seen, value);
        const std::optional<double> b = CalBoxNumber(expected, value);
        const bool same =
            a && b ? SameNumber(*a, *b) : CalBoxShownText(seen, value) == CalBoxShownText(expected, value);
        if (!same) {
            differences << QString::fromStdString(Describe(value)) + QStringLiteral(": ") +
                               CalBoxShownText(seen, value) + QStringLiteral(", expected ") +
                               CalBoxShownText(expected, value);
        }
    }
    for (int chan = 0; chan < std::max(1, NumChannels(expected.DeviceType)); ++chan) {
        if (seen.MuGain(chan) != expected.MuGain(chan)) {
            differences << QStringLiteral("channel %1 relative to gain %2, expected %3")
                               .arg(chan)
                               .arg(seen.MuGain(chan))
                               .arg(expected.MuGain(chan));
        }
    }
    return differences;
}

// ---- The events ----

struct Fixture;

// An event that rewrites the revised calibration: what sets the scene
// before the user types, and the event itself, which gives what went into
// a file or the sensor (nullptr: the revised calibration as the user sees
// it is what counts).
struct Event {
    const char* name;
    std::function<void(Fixture&)> before;
    std::function<const CalibrationDataClass*(Fixture&)> act;
    int asks = NoBox;   // the values whose replacement the event asks about
    int writes = NoBox; // the values its merges write anew
    // Cancel refuses the whole event; else only the box it was asked for.
    bool refusalKeepsAll = true;
    bool typedOnlyConfirmed = false; // the event itself opens the viewer again
};

struct Fixture {
    CalDialogModel& model;
    RevisedViewer& viewer;
    QTemporaryDir& folder;
    const CalibrationDataClass& other; // another calibration of the sensor
    const CalEditableValue& typed;     // the value the user types
    std::optional<CalibrationDataClass> out;

    void MeasureAll()
    {
        model.Measured.MuDone = model.Measured.OffsetsDone = model.Measured.GainsDone = true;
        model.UpdateNewDataChecks();
    }
    QString Written(const QString& name)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(model.RevisedForOutput().SaveCopyToFile(path).ok);
        return path;
    }
    void ReplaceBaseline(const CalibrationDataClass& with)
    {
        if (model.ConfirmReplaceBaseline() == AnswerYes)
            model.ReplaceBaseline(with);
    }
};

void AddBoxEvents(std::vector<Event>& events)
{
    using F = Fixture;
    const auto merged = [](std::function<void(F&)> act) {
        return [act](F& f) -> const CalibrationDataClass* {
            act(f);
            return nullptr;
        };
    };
    struct Box {
        NewDataBox box;
        int bits;
        const char* ticked;
        const char* unticked;
    };
    const Box boxes[] = {{NewDataBox::Mu, MuBits, "Mu/Sigma ticked", "Mu/Sigma unticked"},
                         {NewDataBox::Offset, OffsetBits, "Offsets ticked", "Offsets unticked"},
                         {NewDataBox::Gain, GainBits, "Gains ticked", "Gains unticked"}};
    for (const Box& b : boxes) {
        const NewDataBox box = b.box;
        events.push_back({b.ticked,
                          [box](F& f) {
                              f.MeasureAll();
                              f.model.SetChecked(box, false);
                          },
                          merged([box](F& f) { f.model.SetChecked(box, true); }), b.bits, b.bits});
        events.push_back({b.unticked, [](F& f) { f.MeasureAll(); },
                          merged([box](F& f) { f.model.SetChecked(box, false); }), b.bits, b.bits});
    }
}

void AddRunEvents(std::vector<Event>& events)
{
    using F = Fixture;
    const auto merged = [](std::function<void(F&)> act) {
        return [act](F& f) -> const CalibrationDataClass* {
            act(f);
            return nullptr;
        };
    };
    const auto nothing = [](F&) {};
    const auto measured = [](F& f) { f.MeasureAll(); };
    events.push_back({"an offset run ends", [](F& f) { f.model.Measured.GainsDone = true; }, merged([](F& f) {
                          f.model.Measured.OffsetsDone = true;
                          f.model.TakeNewParts(CalPartOffset | CalPartGain);
                      }),
                      OffsetBits | GainBits, OffsetBits | GainBits, false});
    events.push_back({"a gain run ends",
                      [](F& f) {
                          f.model.Measured.OffsetsDone = true;
                          f.model.UpdateNewDataChecks();
                      },
                      merged([](F& f) {
                          f.model.Measured.GainsDone = true;
                          f.model.TakeNewParts(CalPartGain);
                      }),
                      GainBits, GainBits});
    events.push_back({"a mu run ends", nothing, merged([](F& f) {
                          f.model.Measured.MuDone = true;
                          f.model.TakeNewParts(CalPartMu | CalPartExpSigma);
                      }),
                      MuBits, MuBits});
    // What the user typed over the earlier evaluation stays.
    events.push_back({"mu evaluated again", measured, merged([](F& f) {
                          for (int chan = 0; chan < f.model.PrimaryChannelCount; ++chan)
                              f.model.NewCal->SetMu(chan, 0, f.model.NewCal->Mu(chan) * 1.05);
                          f.model.TakeNewParts(CalPartMu | CalPartExpSigma);
                      }),
                      NoBox, MuBits});
    // At the other gain setting: the gains, a typed one too, become relative
    // to it, and a typed mu with them.
    events.push_back({"mu evaluated again at the other gain", measured, merged([](F& f) {
                          for (int chan = 0; chan < f.model.PrimaryChannelCount; ++chan) {
                              const int setting = f.model.NewCal->MuGain(chan) == 1 ? 2 : 1;
                              f.model.NewCal->SetMu(chan, setting, f.model.NewCal->Mu(chan) * 0.95);
                          }
                          f.model.TakeNewParts(CalPartMu | CalPartExpSigma);
                      }),
                      NoBox, MuBits});
    // A run that starts asks before it drops the earlier measurement, whose
    // box then unticks; the mu run asks about the gains too, which it does
    // not drop.
    struct Start {
        const char* name;
        int32_t parts;
        bool CalMeasurements::*done;
        int asks;
        int writes;
    };
    const Start starts[] = {
        {"an offset run starts", CalPartOffset | CalPartGain, &CalMeasurements::OffsetsDone,
         OffsetBits | GainBits, OffsetBits | GainBits},
        {"a gain run starts", CalPartGain, &CalMeasurements::GainsDone, GainBits, GainBits},
        {"a mu run starts", CalPartMu | CalPartGain, &CalMeasurements::MuDone, MuBits | GainBits, MuBits}};
    for (const Start& start : starts) {
        events.push_back({start.name, measured, merged([start](F& f) {
                              if (f.model.ConfirmOverwriteRevisedParts(start.parts) != AnswerYes)
                                  return;
                              f.model.Measured.*start.done = false;
                              f.model.UpdateNewDataChecks();
                          }),
                          start.asks, start.writes});
    }
}

void AddLoadStoreEvents(std::vector<Event>& events)
{
    using F = Fixture;
    const auto merged = [](std::function<void(F&)> act) {
        return [act](F& f) -> const CalibrationDataClass* {
            act(f);
            return nullptr;
        };
    };
    const auto measured = [](F& f) { f.MeasureAll(); };
    events.push_back({"a baseline from a file", measured, merged([](F& f) { f.ReplaceBaseline(f.other); }),
                      EveryValue, EveryValue});
    events.push_back({"a baseline read from the sensor", measured, merged([](F& f) {
                          // The read-out writes the window's calibration.
                          f.model.InstCal->Copy(f.other);
                          f.ReplaceBaseline(*f.model.InstCal);
                      }),
                      EveryValue, EveryValue});
    events.push_back({"saved over the baseline's file", measured, merged([](F& f) {
                          CalibrationDataClass reloaded;
                          ASSERT_TRUE(reloaded.SetSourceFile(f.Written(QStringLiteral("baseline.cal"))).ok);
                          f.model.TakeSavedBaseline(reloaded);
                          f.model.MarkRevisedSaved();
                      }),
                      NoBox, EveryValue});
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
         MuBits | OffsetBits | GainBits, MuBits | OffsetBits | GainBits, false, true});
    events.push_back({"To File", measured, [](F& f) -> const CalibrationDataClass* {
                          f.Written(QStringLiteral("revised.cal"));
                          return &f.model.RevisedForOutput();
                      }});
    events.push_back({"To Instrument", measured,
                      [](F& f) -> const CalibrationDataClass* { return &f.model.RevisedForOutput(); }});
}

std::vector<Event> Events()
{
    std::vector<Event> events;
    AddBoxEvents(events);
    AddRunEvents(events);
    AddLoadStoreEvents(events);
    return events;
}

const std::vector<Event>& AllEvents()
{
    static const std::vector<Event> events = Events();
    return events;
}

// ---- The sensors ----

// A calibration of the table and the channel whose values the user types.
struct Sensor {
    const char* name;
    const char* file;
    int typedChannel;
    // Makes the fixture's calibration this sensor's.
    void (*adjust)(CalibrationDataClass&);
};

void Unchanged(CalibrationDataClass&) {}

// A shared receiver (channel 4, whose fluorescence channel is 7) with gains
// relative to gain 2 that have more digits than the viewer shows.
void UnevenReceiver(CalibrationDataClass& cal)
{
    const double gains[] = {.0995897, 1, 9.96227, 99.8012, 997.123};
    for (int g = 1; g <= 5; ++g)
        cal.Setgain(3, g, gains[g - 1]);
}

const Sensor Sensors[] = {
    {"lumivane2", "lumivane2.cal", 1, Unchanged},
    {"lumivane4", "lumivane4.cal", 1, Unchanged},
    {"lumivane6", "lumivane6.cal", 1, Unchanged},
    {"lumivane6_uneven_receiver", "lumivane6.cal", 3, UnevenReceiver},
    {"acorvo", "acorvo.cal", 0, Unchanged},
    {"ccorvo", "ccorvo.cal", 0, Unchanged},
    {"xcorvo", "xcorvo.cal", 0, Unchanged},
};

// A sensor of the table and one event.
using TableCell = std::tuple<int, int>;

// What one run came to: whether the user was asked, the revised calibration
// (or what went out) just before the event and after it, and whether a file
// written holds the typed value as typed.
struct CellRun {
    int questions = 0;
    CalibrationDataClass before;
    CalibrationDataClass after;
    bool fileHoldsTyped = true;
};

class TypedValuesTableTest : public CalDialogTestWindow, public ::testing::WithParamInterface<TableCell> {
protected:
    const Sensor& TheSensor() const { return Sensors[std::get<0>(GetParam())]; }
    const Event& TheEvent() const { return AllEvents()[size_t(std::get<1>(GetParam()))]; }

    void SetUp() override
    {
        CalDialogTestWindow::SetUp();
        fixture = LoadWindowCalibration(QString::fromLatin1(TheSensor().file));
        TheSensor().adjust(fixture);
        // The same sensor's calibration of another day.
        other = fixture;
        for (int chan = 0; chan < NumChannels(other.DeviceType); ++chan) {
            other.SetMu(chan, 0, other.Mu(chan) * 0.9 + 0.0001);
            other.SetSigma(chan, 1, other.Sigma(chan, 1) + 0.01);
            other.SetDarkOffset(chan, 1, int16_t(other.DarkOffset(chan, 1) + 1));
        }
        other.Comment = QStringLiteral("Another day");
    }

    // What the runs measured, unlike the baseline in every part: uneven
    // gains, and the mu at the other gain setting than the baseline's.
    static void Measure(CalDialogModel& model)
    {
        CalibrationDataClass& measured = *model.NewCal;
        measured.Copy(*model.BaselineCal);
        for (int chan = 0; chan < model.PrimaryChannelCount; ++chan) {
            for (int g = 1; g <= 5; ++g)
                measured.Setgain(chan, g, measured.gain(chan, g) * (1 + 0.013 * g * g));
            const int setting = model.BaselineCal->MuGain(chan) == 1 ? 2 : 1;
            measured.SetMu(chan, setting, measured.Mu(chan) * 1.3 + 0.0002);
            measured.SetMuRho(chan, 1.05);
            measured.SetSigmaExp(chan, measured.SigmaExp(chan) + 0.1);
            measured.SetSigma(chan, 0, measured.Sigma(chan, 0) + 0.2);
        }
        for (int chan = 0; chan < model.ChannelCount; ++chan) {
            for (int g = 1; g <= 5; ++g) {
                measured.SetDarkOffset(chan, g, int16_t(measured.DarkOffset(chan, g) + 3));
                measured.SetNomOffset(chan, g, int16_t(measured.NomOffset(chan, g) + 2));
                measured.SetFlOffset(chan, g, int16_t(measured.FlOffset(chan, g) + 4));
            }
        }
        measured.bCalTemp = model.BaselineCal->bCalTemp + 1.5f;
    }

    // One event with the value typed as text ("" types nothing: the viewer
    // is opened on the value's box and left as it was), every question
    // answered with answer.
    CellRun Run(const Event& event, const CalEditableValue& value, const QString& text, bool confirmed,
                int answer)
    {
        EnsureCalibration(window().Record) = fixture;
        CalDialogModel model(window());
        model.Load();
        Measure(model);
        RevisedViewer viewer;
        model.SetViewers(&viewer);
        Fixture f{model, viewer, folder, other, value, std::nullopt};
        event.before(f);

        viewer.Open(model);
        viewer.Show(value);
        if (!text.isEmpty())
            viewer.Type(value, text);
        CellRun outcome;
        outcome.before = viewer.Work();
        if (confirmed)
            viewer.Ok();

        FakeUserServices person;
        person.QueueAnswers({answer, answer, answer, answer});
        const CalibrationDataClass* out = event.act(f);
        outcome.questions = int(person.questions().size());
        outcome.after = out ? *out : viewer.RevisedViewOpen() ? viewer.Work() : *model.RevisedCal;
        if (out && value.box != QLatin1String("SigmaBox_0") && !text.isEmpty()) {
            // The first sigma coefficient is worked out afresh when a file is
            // read, as the viewer tells the user.
            CalibrationDataClass read;
            const QString path = folder.filePath(QStringLiteral("revised.cal"));
            if (QFile::exists(path)) {
                EXPECT_TRUE(read.SetSourceFile(path).ok);
                outcome.fileHoldsTyped = CalBoxShownText(read, value) == text;
            }
        }
        viewer.Close();
        model.SetViewers(nullptr);
        return outcome;
    }

    // The event with nothing typed, showing the value's channel and offsets,
    // once for each way the viewer is left.
    const CellRun& Untyped(const Event& event, const CalEditableValue& value, bool confirmed)
    {
        const auto key = std::make_tuple(value.chan, int(value.kind), confirmed, value.box == "CommentBox");
        auto found = m_untyped.find(key);
        if (found == m_untyped.end())
            found = m_untyped.emplace(key, Run(event, value, QString(), confirmed, AnswerYes)).first;
        return found->second;
    }

    // The revised calibration after the event, worked out.
    CalibrationDataClass Expected(const Event& event, const CalTypedValue& typed, const CellRun& untyped,
                                  bool asked, int answer, bool confirmed) const
    {
        const int primary = IsCorvo(fixture.DeviceType) ? 1 : NumPrimaryChannels(fixture.DeviceType);
        const int channels = IsCorvo(fixture.DeviceType) ? 1 : NumChannels(fixture.DeviceType);
        const bool written = Covers(event.writes, typed.value);
        CalibrationDataClass expected = untyped.after;
        if (asked && answer != AnswerYes) {
            expected = event.refusalKeepsAll ? untyped.before
                                             : RefusedBoxAsBefore(untyped.before, untyped.after,
                                                                  BoxOf(typed.value), primary, channels);
            PutTyped(expected, typed, untyped.before, false, !confirmed);
        } else if (!asked || !written) {
            // Kept; or let go, but left where it was.
            PutTyped(expected, typed, untyped.before, written, !confirmed);
        }
        return expected;
    }

    CalibrationDataClass fixture;
    CalibrationDataClass other;
    QTemporaryDir folder;
    std::map<std::tuple<int, int, bool, bool>, CellRun> m_untyped;
};

TEST_P(TypedValuesTableTest, EachCellGivesItsWholeOutcome)
{
    const Event& event = TheEvent();
    const std::vector<CalEditableValue> values =
        ReachableValues(fixture.DeviceType, TheSensor().typedChannel);
    ASSERT_GE(values.size(), 20u);
    QStringList faults;
    for (const bool confirmed : {false, true}) {
        if (event.typedOnlyConfirmed && !confirmed)
            continue;
        for (const CalEditableValue& value : values) {
            const CellRun& untyped = Untyped(event, value, confirmed);
            const QString shown = CalBoxShownText(untyped.before, value);
            const QString text = TypedText(value, shown, fixture.DeviceType);
            CalibrationDataClass typedInto = untyped.before;
            StoreCalBoxText(typedInto, value, text);
            const CalTypedValue typed = TypedValueIn(typedInto, value);
            const bool asked = Covers(event.asks, value);
            for (const int answer : {AnswerYes, AnswerCancel}) {
                if (answer == AnswerCancel && !asked)
                    continue;
                const QString cell =
                    QStringLiteral("%1, %2 = %3 (%4%5): ")
                        .arg(QLatin1String(event.name), QString::fromStdString(Describe(value)), text,
                             confirmed ? QStringLiteral("confirmed") : QStringLiteral("viewer open"),
                             asked ? (answer == AnswerYes ? QStringLiteral(", Yes")
                                                          : QStringLiteral(", Cancel"))
                                   : QString());
                const CellRun outcome = Run(event, value, text, confirmed, answer);
                if (outcome.questions != (asked ? 1 : 0))
                    faults << cell + QStringLiteral("%1 questions").arg(outcome.questions);
                const QStringList differences =
                    Differences(outcome.after, Expected(event, typed, untyped, asked, answer, confirmed));
                if (!differences.isEmpty())
                    faults << cell + differences.mid(0, 4).join(QStringLiteral("; "));
                if (!outcome.fileHoldsTyped)
                    faults << cell + QStringLiteral("the file does not hold it as typed");
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.mid(0, 40).join(u'\n').toStdString() << "\n(" << faults.size()
                                  << " faults)";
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

// ---- Stories: several steps in a row, each outcome stated as numbers ----
//
// What the table above cannot see, for it works out every value but the
// typed one from a run with nothing typed: a value typed where the
// calibration keeps another, steps in the viewer between typing and
// confirming, a question answered and the step then going nowhere, and
// two or more events in a row. Each story states its whole outcome: every
// question, every value of the revised calibration that is not the one the
// dialog opened on (as the viewer shows it), the gain setting of every
// channel, the record of typed values and whether closing finds unsaved
// typing.

// A value as its box shows it.
struct ShownValue {
    const char* box;
    int chan;
    CalOffsetKind kind;
    double number;
};

using ShownValues = std::vector<ShownValue>;

ShownValues Join(std::initializer_list<ShownValues> parts)
{
    ShownValues all;
    for (const ShownValues& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

ShownValues GainValues(int chan, const std::array<double, 5>& gains)
{
    ShownValues values;
    for (int g = 0; g < 5; ++g)
        values.push_back({g == 0   ? "GainBox_0"
                          : g == 1 ? "GainBox_1"
                          : g == 2 ? "GainBox_2"
                          : g == 3 ? "GainBox_3"
                                   : "GainBox_4",
                          chan, NoOffsetKind, gains[size_t(g)]});
    return values;
}

// The Lumivane-4 fixture's gains made relative to gain 2 (a mu run there):
// each divided by the channel's gain 2, worked out apart and rounded to
// what the viewer shows. Its fourth channel's gains are relative to gain 2
// already.
const std::array<double, 5> Lv4Gains1AtGain2{0.0995897, 1, 9.94602, 99.8387, 994.614};
const std::array<double, 5> Lv4Gains2AtGain2{0.100179, 1, 10.052, 100.049, 1003.04};
const std::array<double, 5> Lv4Gains3AtGain2{0.0979144, 1, 9.90894, 98.8985, 988.985};
// The same once the revised viewer has written the revision back, which
// keeps gains to six decimals (the others are unchanged by it).
const std::array<double, 5> Lv4Gains1Kept{0.09959, 1, 9.94602, 99.8387, 994.614};
const std::array<double, 5> Lv4Gains3Kept{0.097914, 1, 9.90894, 98.8985, 988.985};
// The fourth channel's (.1, 1, 10.0034, 100.21, 1001.3) made relative to gain 1.
const std::array<double, 5> Lv4Gains4AtGain1{1, 10, 100.034, 1002.1, 10013};

// What a mu run measured on every backscattering channel of the
// Lumivane-4: the mu (firstMu, then 0.0001 more on each channel), rho, the
// sigma exponent, sigma k1 and the calibration temperature.
ShownValues Lv4MuRun(double firstMu, double k1)
{
    ShownValues values;
    for (int chan = 0; chan < 4; ++chan) {
        values.push_back({"MuBox", chan, NoOffsetKind, firstMu + 0.0001 * chan});
        values.push_back({"MuRhoBox", chan, NoOffsetKind, 1.02});
        values.push_back({"SigmaExpBox", chan, NoOffsetKind, 0.011});
        values.push_back({"SigmaBox_0", chan, NoOffsetKind, k1});
    }
    values.push_back({"bCalTempBox", 0, NoOffsetKind, 21.5});
    return values;
}

// A dark-offset run on the Lumivane-4: the dark offsets 40 + 10 x channel +
// gain, the nominal ones 60 + 10 x channel + gain.
ShownValues Lv4OffsetRun()
{
    static const char* const boxes[] = {"OffsetBox_0", "OffsetBox_1", "OffsetBox_2", "OffsetBox_3",
                                        "OffsetBox_4"};
    ShownValues values;
    for (int chan = 0; chan < 4; ++chan) {
        for (int g = 1; g <= 5; ++g) {
            values.push_back({boxes[g - 1], chan, DarkOffsets, double(40 + 10 * chan + g)});
            values.push_back({boxes[g - 1], chan, NominalOffsets, double(60 + 10 * chan + g)});
        }
    }
    return values;
}

QString Overwriting(const char* boxes)
{
    return QStringLiteral("Selecting different calibration data for %1 will overwrite changes you manually "
                          "typed into the revised calibration.  Proceed?")
        .arg(QLatin1String(boxes));
}

const QString ReplacingTheBaseline = QStringLiteral(
    "Selecting a new baseline calibration will overwrite any changes you manually typed into the revised "
    "calibration.  Proceed?");

// The day number a confirmation in a story stamps.
constexpr double TypedAt = 46000.25;

// The dialog and its revised viewer for one story.
struct Scene {
    CalDialogModel& model;
    RevisedViewer& viewer;
    FakeUserServices& person;

    // Types into the revised viewer, opening it on the revised calibration
    // when it is closed.
    void Type(const char* box, int chan, const char* text, CalOffsetKind kind = NoOffsetKind)
    {
        if (!viewer.RevisedViewOpen())
            viewer.Open(model);
        viewer.Show({QLatin1String(box), chan, kind, 0});
        viewer.View().boxes[QLatin1String(box)] = QLatin1String(text);
    }
    void Ok()
    {
        viewer.stamp = TypedAt;
        viewer.Ok();
    }
    // The mu of every backscattering channel measured at the gain setting.
    void MuEvaluated(int setting, double firstMu, double k1)
    {
        CalibrationDataClass& measured = *model.NewCal;
        for (int chan = 0; chan < model.PrimaryChannelCount; ++chan) {
            measured.SetMu(chan, setting, firstMu + 0.0001 * chan);
            measured.SetMuRho(chan, 1.02);
            measured.SetSigmaExp(chan, 0.011);
            measured.SetSigma(chan, 0, k1);
        }
        measured.bCalTemp = 21.5f;
        model.Measured.MuDone = true;
        model.TakeNewParts(CalPartMu | CalPartExpSigma);
    }
    // A mu evaluated at gain 2 (k1 0.777), Sigma k1 typed as 0.5 and
    // confirmed, then worked out again with Update Sigmas in the viewer,
    // which is left open.
    void TypedK1WorkedOutAgain()
    {
        MuEvaluated(2, 0.0041, 0.777);
        Type("SigmaBox_0", 0, "0.5");
        Ok();
        viewer.Open(model);
        viewer.View().UpdateSigmas();
    }
    void OffsetsMeasured()
    {
        for (int chan = 0; chan < model.ChannelCount; ++chan) {
            for (int g = 1; g <= 5; ++g) {
                model.NewCal->SetDarkOffset(chan, g, int16_t(40 + 10 * chan + g));
                model.NewCal->SetNomOffset(chan, g, int16_t(60 + 10 * chan + g));
            }
        }
        model.Measured.OffsetsDone = true;
        model.TakeNewParts(CalPartOffset);
    }
};

struct Story {
    const char* name;
    const char* file;
    std::function<void(Scene&)> steps;
    QStringList questions{};
    // The values of the revised calibration that are not those it opened
    // with; each channel's gain setting (none: as it opened).
    ShownValues changed{};
    std::vector<int16_t> gainSettings{};
    // The record of typed values, in order.
    ShownValues record{};
    // Closing finds typed values not saved (the open viewer's among them).
    bool typedUnsaved = false;
    // The calibration time afterwards (none: not stated).
    std::optional<double> calTime{};
};

QString ShownText(const CalibrationDataClass& calibration, const CalEditableValue& value)
{
    return TypedValueText(TypedValueIn(calibration, value));
}

QString ExpectedText(const CalEditableValue& value, double number)
{
    return TypedValueText({value, number, QString()});
}

bool SameShown(const CalEditableValue& value, const ShownValue& shown)
{
    return value.box == QLatin1String(shown.box) && value.chan == shown.chan && value.kind == shown.kind;
}

// Where the story's outcome differs from what it states.
QStringList StoryFaults(const Story& story, const CalibrationDataClass& opened, CalDialogModel& model,
                        const FakeUserServices& person)
{
    QStringList faults;
    if (person.questionTexts() != story.questions)
        faults << QStringLiteral("questions: ") + person.questionTexts().join(QStringLiteral(" / "));
    const CalibrationDataClass& revised = *model.RevisedCal;
    for (const CalEditableValue& value : CalEditableValues(revised.DeviceType)) {
        QString expected = ShownText(opened, value);
        for (const ShownValue& shown : story.changed) {
            if (SameShown(value, shown))
                expected = ExpectedText(value, shown.number);
        }
        const QString seen = ShownText(revised, value);
        if (seen != expected)
            faults << QString::fromStdString(Describe(value)) + QStringLiteral(": ") + seen +
                          QStringLiteral(", expected ") + expected;
    }
    for (int chan = 0; chan < NumChannels(revised.DeviceType); ++chan) {
        const int16_t expected =
            story.gainSettings.empty() ? opened.MuGain(chan) : story.gainSettings[size_t(chan)];
        if (revised.MuGain(chan) != expected)
            faults << QStringLiteral("channel %1 relative to gain %2").arg(chan).arg(revised.MuGain(chan));
    }
    QStringList record;
    for (const CalTypedValue& typed : model.Typed().Values())
        record << QString::fromStdString(Describe(typed.value)) + QStringLiteral(" = ") +
                      TypedValueText(typed);
    QStringList expectedRecord;
    for (const ShownValue& shown : story.record) {
        const CalEditableValue value{QLatin1String(shown.box), shown.chan, shown.kind, 0};
        expectedRecord << QString::fromStdString(Describe(value)) + QStringLiteral(" = ") +
                              ExpectedText(value, shown.number);
    }
    if (record != expectedRecord)
        faults << QStringLiteral("record: ") + record.join(QStringLiteral("; "));
    if (model.HasUnsavedEdits() != story.typedUnsaved)
        faults << QStringLiteral("typed values unsaved: %1").arg(model.HasUnsavedEdits());
    if (story.calTime && revised.CalTime != *story.calTime)
        faults << QStringLiteral("calibration time %1").arg(revised.CalTime, 0, 'f', 6);
    return faults;
}

std::vector<Story> Stories()
{
    const std::vector<int16_t> atGain2{2, 2, 2, 2};
    std::vector<Story> stories;
    // The measured data in the typed gain's terms: the typed 123 is 12.2495
    // relative to gain 2, as the channel's other gains are.
    stories.push_back(
        {"a mu run at gain 2 over a typed gain",
         "lumivane4.cal",
         [](Scene& s) {
             s.Type("GainBox_2", 0, "123");
             s.Ok();
             s.MuEvaluated(2, 0.0041, 0.777);
         },
         {},
         Join({GainValues(0, {0.0995897, 1, 12.2495, 99.8387, 994.614}), GainValues(1, Lv4Gains2AtGain2),
               GainValues(2, Lv4Gains3AtGain2), Lv4MuRun(0.0041, 0.777)}),
         atGain2,
         {{"GainBox_2", 0, NoOffsetKind, 12.2495}},
         true});
    // A fluorescence channel's gains follow its receiver's: the box takes
    // nothing, so nothing is typed, and a stored send has nothing to name.
    const auto followerTyped = [](int chan) {
        return [chan](Scene& s) {
            s.Type("GainBox_2", chan, "123");
            s.Ok();
            const std::vector<CalTypedValue> notKept = ValuesNotHeld(s.model.Typed(), *s.model.RevisedCal);
            EXPECT_TRUE(notKept.empty())
                << ValuesNotStoredMessage(notKept, *s.model.RevisedCal).toStdString();
        };
    };
    stories.push_back({"a Lumivane-6's channel 7 gain typed", "lumivane6.cal", followerTyped(6)});
    stories.push_back({"a Lumivane-6's channel 8 gain typed", "lumivane6.cal", followerTyped(7)});
    stories.push_back({"a Lumivane-2's channel 3 gain typed", "lumivane2.cal", followerTyped(2)});
    // The dark offset typed, then the other kinds shown before OK: the
    // dark one is typed, the others only shown.
    stories.push_back({"a dark offset typed, then the offset kind switched twice",
                       "lumivane6.cal",
                       [](Scene& s) {
                           s.Type("OffsetBox_1", 0, "17", DarkOffsets);
                           s.viewer.View().SelectOffsetKind(NominalOffsets);
                           s.viewer.View().SelectOffsetKind(FlOffsets);
                           s.Ok();
                       },
                       {},
                       {{"OffsetBox_1", 0, DarkOffsets, 17}},
                       {},
                       {{"OffsetBox_1", 0, DarkOffsets, 17}},
                       true,
                       TypedAt});
    // "Yes" to a new baseline, and then none came (the file chooser
    // cancelled): what was typed is still typed, and asked about.
    stories.push_back({"a baseline choice cancelled after Yes, then a gain run started",
                       "lumivane4.cal",
                       [](Scene& s) {
                           s.Type("GainBox_2", 0, "123");
                           s.Type("Beta2bbBox", 1, "1.25");
                           s.Ok();
                           s.person.QueueAnswers({AnswerYes, AnswerCancel});
                           EXPECT_EQ(s.model.ConfirmReplaceBaseline(), AnswerYes);
                           EXPECT_EQ(s.model.ConfirmOverwriteRevisedParts(CalPartGain), AnswerCancel);
                       },
                       {ReplacingTheBaseline, Overwriting("\"Gains\"")},
                       {{"GainBox_2", 0, NoOffsetKind, 123}, {"Beta2bbBox", 1, NoOffsetKind, 1.25}},
                       {},
                       {{"GainBox_2", 0, NoOffsetKind, 123}, {"Beta2bbBox", 1, NoOffsetKind, 1.25}},
                       true,
                       TypedAt});
    // Update Sigmas works k1 out again over the typed one; the next mu
    // evaluation then writes its own k1, asking nothing.
    stories.push_back({"Update Sigmas over a typed k1, OK, then a mu evaluation",
                       "lumivane4.cal",
                       [](Scene& s) {
                           s.TypedK1WorkedOutAgain();
                           s.Ok();
                           s.MuEvaluated(2, 0.0051, 0.888);
                       },
                       {},
                       Join({GainValues(0, Lv4Gains1Kept), GainValues(1, Lv4Gains2AtGain2),
                             GainValues(2, Lv4Gains3Kept), Lv4MuRun(0.0051, 0.888)}),
                       atGain2});
    // The same with the viewer left open after Update Sigmas: a merge
    // writes its values back, the worked-out k1 among them, not as typed.
    stories.push_back({"Update Sigmas over a typed k1, an offset run, then a mu evaluation",
                       "lumivane4.cal",
                       [](Scene& s) {
                           s.TypedK1WorkedOutAgain();
                           s.OffsetsMeasured();
                           s.viewer.Close();
                           s.MuEvaluated(2, 0.0051, 0.888);
                       },
                       {},
                       Join({GainValues(0, Lv4Gains1Kept), GainValues(1, Lv4Gains2AtGain2),
                             GainValues(2, Lv4Gains3Kept), Lv4MuRun(0.0051, 0.888), Lv4OffsetRun()}),
                       atGain2});
    // Two typed values (a gain typed a second time, and the mu) through a
    // mu evaluated again at gain 2 and again at gain 1: back in the terms
    // they were typed in, asking nothing. The first run at gain 1 made the
    // fourth channel's gains relative to gain 1.
    stories.push_back({"a gain typed twice and a mu typed, then mu evaluated at gain 2 and at gain 1",
                       "lumivane4.cal",
                       [](Scene& s) {
                           s.MuEvaluated(1, 0.0031, 0.666);
                           s.Type("GainBox_2", 0, "150");
                           s.Ok();
                           s.Type("GainBox_2", 0, "123");
                           s.Type("MuBox", 0, "0.005");
                           s.Ok();
                           s.MuEvaluated(2, 0.0041, 0.777);
                           s.MuEvaluated(1, 0.0061, 0.888);
                       },
                       {},
                       Join({GainValues(0, {1, 10.0412, 123, 1002.5, 9987.12}),
                             GainValues(3, Lv4Gains4AtGain1),
                             Lv4MuRun(0.0061, 0.888),
                             {{"MuBox", 0, NoOffsetKind, 0.005}}}),
                       {1, 1, 1, 1},
                       {{"GainBox_2", 0, NoOffsetKind, 123}, {"MuBox", 0, NoOffsetKind, 0.005}},
                       true});
    // A typed gain of 0 at the gain setting of the next evaluation: the
    // evaluation cannot make the gains relative to it, and the typed mu
    // stays as typed. The first run at gain 1 made the fourth channel's
    // gains relative to gain 1, the second makes them relative to gain 2
    // again.
    stories.push_back({"a zero gain and a mu typed, then mu evaluated at that gain",
                       "lumivane4.cal",
                       [](Scene& s) {
                           s.MuEvaluated(1, 0.0031, 0.666);
                           s.Type("GainBox_1", 0, "0");
                           s.Type("MuBox", 0, "0.005");
                           s.Ok();
                           s.MuEvaluated(2, 0.0041, 0.777);
                       },
                       {},
                       Join({GainValues(0, {1, 0, 99.87, 1002.5, 9987.12}),
                             GainValues(1, Lv4Gains2AtGain2),
                             GainValues(2, Lv4Gains3AtGain2),
                             Lv4MuRun(0.0041, 0.777),
                             {{"MuBox", 0, NoOffsetKind, 0.005}}}),
                       atGain2,
                       {{"GainBox_1", 0, NoOffsetKind, 0}, {"MuBox", 0, NoOffsetKind, 0.005}},
                       true});
    // An offset run ends over a typed gain and a typed offset: one
    // question for each box it ticks (gains first), each naming it.
    stories.push_back(
        {"an offset run ends over a typed gain and a typed offset",
         "lumivane4.cal",
         [](Scene& s) {
             for (int chan = 0; chan < 4; ++chan) {
                 const double gains[] = {chan == 3 ? 0.099 : 1, chan == 3 ? 1 : 10.1, 101, 1010, 10100};
                 for (int g = 1; g <= 5; ++g)
                     s.model.NewCal->Setgain(chan, g, gains[g - 1]);
             }
             s.model.Measured.GainsDone = true;
             s.Type("GainBox_2", 0, "123");
             s.Type("OffsetBox_1", 1, "17", DarkOffsets);
             s.Ok();
             s.person.QueueAnswers({AnswerYes, AnswerYes});
             s.OffsetsMeasured();
         },
         {Overwriting("\"Gains\""), Overwriting("\"Offsets\"")},
         Join({GainValues(0, {1, 10.1, 101, 1010, 10100}), GainValues(1, {1, 10.1, 101, 1010, 10100}),
               GainValues(2, {1, 10.1, 101, 1010, 10100}), GainValues(3, {0.099, 1, 101, 1010, 10100}),
               Lv4OffsetRun()})});
    // A fluorescence channel's mu typed, then "From File..." refuses a file
    // of another model than the connected sensor's after "Yes" and applies
    // the baseline again, whose merge takes the fluorescence channels' mu
    // from the baseline (0.00421): the typed mu is put back, still typed.
    stories.push_back({"a fluorescence mu typed, then the baseline applied again",
                       "lumivane6.cal",
                       [](Scene& s) {
                           s.Type("MuBox", 6, "0.0777");
                           s.Ok();
                           s.person.QueueAnswers({AnswerYes});
                           EXPECT_EQ(s.model.ConfirmReplaceBaseline(), AnswerYes);
                           s.model.ApplyBaselineCalibration();
                       },
                       {ReplacingTheBaseline},
                       {{"MuBox", 6, NoOffsetKind, 0.0777}},
                       {},
                       {{"MuBox", 6, NoOffsetKind, 0.0777}},
                       true,
                       TypedAt});
    // Offsets unticked while a typed gain stays: the revision keeps the
    // time of the typing, not the baseline's.
    stories.push_back({"offsets unticked while a typed gain stays",
                       "lumivane4.cal",
                       [](Scene& s) {
                           s.OffsetsMeasured();
                           s.Type("GainBox_2", 0, "123");
                           s.Ok();
                           s.model.SetChecked(NewDataBox::Offset, false);
                       },
                       {},
                       {{"GainBox_2", 0, NoOffsetKind, 123}},
                       {},
                       {{"GainBox_2", 0, NoOffsetKind, 123}},
                       true,
                       TypedAt});
    // Sigma k1 typed and confirmed, then worked out again in the viewer and
    // left there unconfirmed: unticking "Mu/Sigma" asks nothing, for it is
    // typed no more, and takes the baseline's values.
    stories.push_back({"Update Sigmas over a typed k1 left in the open viewer, then Mu/Sigma unticked",
                       "lumivane4.cal", [](Scene& s) {
                           s.MuEvaluated(1, 0.0041, 0.777);
                           s.Type("SigmaBox_0", 0, "0.5");
                           s.Ok();
                           s.viewer.Open(s.model);
                           s.viewer.View().UpdateSigmas();
                           s.model.SetChecked(NewDataBox::Mu, false);
                       }});
    // Gain 3 typed, another channel shown and this one again, then typed
    // back to the 99.87 it showed before, and OK: nothing is typed, so
    // nothing is recorded and closing finds nothing unsaved.
    stories.push_back(
        {"a gain typed, then typed back after another channel, and OK", "lumivane4.cal", [](Scene& s) {
             s.Type("GainBox_2", 0, "123");
             s.viewer.View().ChangeChannel(1);
             s.Type("GainBox_2", 0, "99.87");
             s.Ok();
         }});
    // Typed into the open viewer and left there: nothing is recorded yet,
    // but closing finds it.
    stories.push_back({"a gain typed and left in the open viewer",
                       "lumivane4.cal",
                       [](Scene& s) { s.Type("GainBox_2", 0, "123"); },
                       {},
                       {},
                       {},
                       {},
                       true});
    return stories;
}

using TypedValueStories = CalDialogTestWindow;

TEST_F(TypedValueStories, EachStoryGivesItsWholeOutcome)
{
    for (const Story& story : Stories()) {
        SCOPED_TRACE(story.name);
        EnsureCalibration(window().Record) = CalibrationDataClass();
        LoadWindowCalibration(QLatin1String(story.file));
        CalDialogModel model(window());
        model.Load();
        const CalibrationDataClass opened = *model.RevisedCal;
        RevisedViewer viewer;
        model.SetViewers(&viewer);
        FakeUserServices person;
        Scene scene{model, viewer, person};
        story.steps(scene);
        const QStringList faults = StoryFaults(story, opened, model, person);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        viewer.Close();
        model.SetViewers(nullptr);
    }
}

std::string CellName(const ::testing::TestParamInfo<TableCell>& info)
{
    std::string name = std::string(Sensors[std::get<0>(info.param)].name) + "_";
    for (const char c : std::string(AllEvents()[size_t(std::get<1>(info.param))].name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Events, TypedValuesTableTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(Sensors))),
                                            ::testing::Range(0, int(AllEvents().size()))),
                         CellName);

} // namespace
