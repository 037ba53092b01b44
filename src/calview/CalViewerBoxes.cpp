#include "calview/CalViewerBoxes.h"

#include "calibration/BinaryCalImage.h"
#include "calibration/CalibrationDataClass.h"
#include "calibration/GainSettings.h"
#include "util/ElementName.h"
#include "util/InstUtils.h"

#include <QHash>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace {

using Cal = CalibrationDataClass;
// A box's value in the calibration, on the channel shown and, for an offset
// box, of the kind of offsets shown; none when the box shows no number there
// (an offset box while no kind is shown).
using ReadValue = std::function<std::optional<double>(const Cal&, int chan, CalOffsetKind kind)>;
using WriteValue = std::function<void(Cal&, int chan, CalOffsetKind kind, double value)>;
// A value that is the same whichever offsets are shown.
using ReadNumber = std::function<double(const Cal&, int chan)>;
using WriteNumber = std::function<void(Cal&, int chan, double value)>;

// What an edit of a box changes: the part of the calibration, as the
// comparison of calibrations files the value, and whether the value belongs
// to the whole calibration rather than to the channel shown. A box the user
// never edits changes nothing.
struct Edits {
    int32_t part = 0;
    bool wholeCalibration = false;
};

constexpr Edits NeverEdited{};

constexpr Edits ChannelValue(int32_t part)
{
    return {part, false};
}

constexpr Edits CalibrationValue(int32_t part)
{
    return {part, true};
}

// The calibration's offsets of one kind, read and written by gain setting.
struct OffsetAccess {
    int16_t (Cal::*read)(int chan, int setting) const;
    void (Cal::*write)(int chan, int setting, int16_t value);
};

// The offsets of the kind; none for NoOffsetKind, whose offset boxes show
// and store nothing.
std::optional<OffsetAccess> OffsetsOf(CalOffsetKind kind)
{
    switch (kind) {
    case DarkOffsets:
        return OffsetAccess{&Cal::DarkOffset, &Cal::SetDarkOffset};
    case NominalOffsets:
        return OffsetAccess{&Cal::NomOffset, &Cal::SetNomOffset};
    case FlOffsets:
        return OffsetAccess{&Cal::FlOffset, &Cal::SetFlOffset};
    case NoOffsetKind:
        break;
    }
    return std::nullopt;
}

// One box: its row, what it shows of a calibration and how its text is
// written back.
struct Field {
    CalViewerBox box;
    std::function<QString(const Cal&, int chan, CalOffsetKind kind)> text;
    // Empty when never stored.
    std::function<void(Cal&, int chan, CalOffsetKind kind, const QString& text)> store;
    // The value itself and the write a stored text makes, for the change
    // check and for an edit put back; empty for a text box.
    ReadValue number;
    WriteValue write;

    // The parts whose merge in the calibration dialog writes the value anew,
    // and whether it is relative to the gain setting the channel's gains are.
    Field MergedBy(int32_t parts, bool relative = false) const
    {
        Field merged = *this;
        merged.box.mergedBy = parts;
        merged.box.relativeToGainSetting = relative;
        return merged;
    }
    Field FollowsReceiver() const
    {
        Field follower = *this;
        follower.box.followsReceiver = true;
        return follower;
    }
    // What the box takes on a Corvo, whose calibration image keeps the
    // field narrower than the calibration does.
    Field OnCorvo(CorvoImageRange range) const
    {
        Field narrowed = *this;
        narrowed.box.corvoBounds = CalBoxBounds{double(range.lowest), double(range.highest)};
        return narrowed;
    }
};

// A row with the facts every box has: its name, its caption, its form and
// what an edit changes (a box the user may edit names the part it changes).
CalViewerBox Row(const QString& name, const QString& caption, CalBoxForm form, Edits edits, bool stored)
{
    CalViewerBox row;
    row.name = name;
    row.caption = caption;
    row.form = form;
    row.editable = edits.part != 0;
    row.stored = stored;
    row.part = edits.part;
    row.wholeCalibration = edits.wholeCalibration;
    return row;
}

// A box of a number: it shows the value in its form, and stores a text its
// form takes (on a Corvo, within what the sensor holds).
Field NumberField(const CalViewerBox& row, ReadValue read, WriteValue write)
{
    Field field{row, {}, {}, read, write};
    field.box.stored = bool(write);
    field.text = [form = row.form, read](const Cal& cal, int chan, CalOffsetKind kind) {
        const std::optional<double> value = read(cal, chan, kind);
        return value ? CalBoxText(form, *value) : QString();
    };
    if (write) {
        field.store = [name = row.name, write](Cal& cal, int chan, CalOffsetKind kind, const QString& text) {
            if (const std::optional<double> value = ReadCalBoxFor(name, cal.DeviceType, text))
                write(cal, chan, kind, *value);
        };
    }
    return field;
}

Field Number(const QString& name, const QString& caption, CalBoxForm form, Edits edits, ReadNumber read,
             WriteNumber write = {})
{
    WriteValue anyKind;
    if (write)
        anyKind = [write](Cal& cal, int chan, CalOffsetKind, double value) { write(cal, chan, value); };
    return NumberField(
        Row(name, caption, form, edits, bool(write)),
        [read](const Cal& cal, int chan, CalOffsetKind) { return std::optional<double>(read(cal, chan)); },
        anyKind);
}

Field Text(const QString& name, const QString& caption, Edits edits,
           std::function<QString(const Cal&, int)> read, std::function<void(Cal&, const QString&)> write = {})
{
    Field field{Row(name, caption, CalBoxForm::Text, edits, bool(write)),
                [read](const Cal& cal, int chan, CalOffsetKind) { return read(cal, chan); },
                {},
                {},
                {}};
    if (write)
        field.store = [write](Cal& cal, int, CalOffsetKind, const QString& text) { write(cal, text); };
    return field;
}

// The offset of the gain setting, of the kind the viewer shows.
Field Offset(int gain)
{
    const CalViewerBox row = Row(OffsetBoxName(gain - FirstGain), QStringLiteral("Offset %1").arg(gain),
                                 CalBoxForm::Whole16, ChannelValue(CalPartOffset), true);
    return NumberField(
               row,
               [gain](const Cal& cal, int chan, CalOffsetKind kind) -> std::optional<double> {
                   const std::optional<OffsetAccess> offsets = OffsetsOf(kind);
                   if (!offsets)
                       return std::nullopt;
                   return (cal.*offsets->read)(chan, gain);
               },
               [gain](Cal& cal, int chan, CalOffsetKind kind, double value) {
                   if (const std::optional<OffsetAccess> offsets = OffsetsOf(kind))
                       (cal.*offsets->write)(chan, gain, static_cast<int16_t>(value));
               })
        .MergedBy(CalPartOffset);
}

// The sigma merge writes the first coefficient with the exponent; every
// merge takes the baseline's other two.
void AddSigmaFields(std::vector<Field>& fields)
{
    fields.push_back(Number(
                         "SigmaExpBox", "Sigma kExp", CalBoxForm::Real, ChannelValue(CalPartExpSigma),
                         [](const Cal& c, int ch) { return c.SigmaExp(ch); },
                         [](Cal& c, int ch, double v) { c.SetSigmaExp(ch, v); })
                         .MergedBy(CalPartExpSigma));
    // The star: the program works the first out (the tab's note says so).
    const char* const captions[] = {"*Sigma k1", "Sigma k2", "Sigma k3"};
    for (int i = 0; i < 3; ++i)
        fields.push_back(Number(
                             ElementName("SigmaBox", i), captions[i], CalBoxForm::Real,
                             ChannelValue(CalPartPolySigma),
                             [i](const Cal& c, int ch) { return c.Sigma(ch, i); },
                             [i](Cal& c, int ch, double v) { c.SetSigma(ch, i, v); })
                             .MergedBy(i == 0 ? CalPartExpSigma : CalPartPolySigma));
}

void AddChannelFields(std::vector<Field>& fields)
{
    const CalBoxForm real = CalBoxForm::Real;
    for (int g = FirstGain; g <= LastGain; ++g)
        fields.push_back(Number(
                             ElementName("GainBox", g - FirstGain), QStringLiteral("Gain %1").arg(g), real,
                             ChannelValue(CalPartGain), [g](const Cal& c, int ch) { return c.gain(ch, g); },
                             [g](Cal& c, int ch, double v) { c.Setgain(ch, g, v); })
                             .MergedBy(CalPartGain, true)
                             .FollowsReceiver());
    // A Corvo's image keeps the offsets of gains 1 and 2 in a byte each.
    for (int g = FirstGain; g <= LastGain; ++g)
        fields.push_back(g <= 2 ? Offset(g).OnCorvo(CorvoByteOffsetRange) : Offset(g));
    fields.push_back(Number(
        "RNomBox", "Nominal Ref", real, ChannelValue(CalPartReference),
        [](const Cal& c, int ch) { return c.RNominal(ch); },
        [](Cal& c, int ch, double v) { c.SetRNominal(ch, v); }));
    // A plain store: the mu is not moved to another gain setting.
    fields.push_back(Number(
                         "MuBox", "Mu", real, ChannelValue(CalPartMu),
                         [](const Cal& c, int ch) { return c.Mu(ch); },
                         [](Cal& c, int ch, double v) { c.SetMu(ch, 0, v); })
                         .MergedBy(CalPartMu, true));
    fields.push_back(Number(
                         "MuRhoBox", "Mu Rho", CalBoxForm::RealOrUnknown, ChannelValue(CalPartMu),
                         [](const Cal& c, int ch) { return c.MuRho(ch); },
                         [](Cal& c, int ch, double v) { c.SetMuRho(ch, v); })
                         .MergedBy(CalPartMu));
    // On a fluorescence channel the viewer captions it "Fl Scale Factor".
    fields.push_back(Number(
        "Beta2bbBox", "bb/Beta", real, ChannelValue(CalPartAttenuation),
        [](const Cal& c, int ch) { return c.beta2bb(ch); },
        [](Cal& c, int ch, double v) { c.Setbeta2bb(ch, v); }));
    AddSigmaFields(fields);
    // The mu merge takes the calibration temperature the mu was measured at.
    fields.push_back(Number(
                         "bCalTempBox", "Cal Temp", CalBoxForm::Single, CalibrationValue(CalPartTempCoeff),
                         [](const Cal& c, int) { return c.bCalTemp; },
                         [](Cal& c, int, double v) { c.bCalTemp = static_cast<float>(v); })
                         .MergedBy(CalPartMu));
    fields.push_back(Number(
        "bTempCoeffBox", "Temp Coeff", real, ChannelValue(CalPartTempCoeff),
        [](const Cal& c, int ch) { return c.bTempCoeff(ch); },
        [](Cal& c, int ch, double v) { c.SetbTempCoeff(ch, v); }));
}

void AddDepthFields(std::vector<Field>& fields)
{
    const CalBoxForm single = CalBoxForm::Single;
    fields.push_back(Number(
        "DepthCal_box", "Depth Coefficient", single, CalibrationValue(CalPartDepth),
        [](const Cal& c, int) { return c.DepthCal; },
        [](Cal& c, int, double v) { c.DepthCal = static_cast<float>(v); }));
    fields.push_back(Number(
        "DepthOffset_box", "Depth Offset", single, CalibrationValue(CalPartDepth),
        [](const Cal& c, int) { return c.DepthOff; },
        [](Cal& c, int, double v) { c.DepthOff = static_cast<float>(v); }));
}

// Always attenuation record 0, the one a Corvo uses.
void AddAttenuationFields(std::vector<Field>& fields)
{
    const CalBoxForm single = CalBoxForm::Single;
    const CalBoxForm whole32 = CalBoxForm::Whole32;
    const Edits attenuation = CalibrationValue(CalPartAttenuation);
    const Edits tempCoeff = CalibrationValue(CalPartTempCoeff);
    auto f = [](double v) { return static_cast<float>(v); };
    auto i32 = [](double v) { return static_cast<int32_t>(v); }; // the box has checked the range
    fields.push_back(Number(
                         "TrNought_box", "Trans Offset", whole32, attenuation,
                         [](const Cal& c, int) { return c.TrNought(0); },
                         [=](Cal& c, int, double v) { c.SetTrNought(0, i32(v)); })
                         .OnCorvo(CorvoTrNoughtRange));
    fields.push_back(Number(
                         "TrPure_box", "Trans Pure", whole32, attenuation,
                         [](const Cal& c, int) { return c.TrPure(0); },
                         [=](Cal& c, int, double v) { c.SetTrPure(0, i32(v)); })
                         .OnCorvo(CorvoTrPureRange));
    fields.push_back(Number(
        "TrAir_box", "Trans Air", whole32, attenuation, [](const Cal& c, int) { return c.TrAir(0); },
        [=](Cal& c, int, double v) { c.SetTrAir(0, i32(v)); }));
    fields.push_back(Number(
        "BetaPureBox", "Beta Pure", single, attenuation, [](const Cal& c, int) { return c.betaPure(0); },
        [=](Cal& c, int, double v) { c.SetbetaPure(0, f(v)); }));
    fields.push_back(Number(
        "PathLength_box", "Path Length", single, CalibrationValue(CalPartConfiguration),
        [](const Cal& c, int) { return c.KPath(0); }, [=](Cal& c, int, double v) { c.SetKPath(0, f(v)); }));
    fields.push_back(Number(
        "APureBox", "a Pure", single, attenuation, [](const Cal& c, int) { return c.aPure(0); },
        [=](Cal& c, int, double v) { c.SetaPure(0, f(v)); }));
    for (int i = 0; i < 4; ++i)
        fields.push_back(Number(
            ElementName("Chi_box", i), QStringLiteral("Chi %1").arg(i), single, attenuation,
            [i](const Cal& c, int) { return c.KChi(0, i); },
            [=](Cal& c, int, double v) { c.SetKChi(0, i, f(v)); }));
    // "TempCoef1" to "TempCoef6" are boxes 8 to 13.
    for (int i = 0; i < 6; ++i)
        fields.push_back(Number(
            ElementName("TempCo_box", i + 8), QStringLiteral("TempCoef%1").arg(i + 1), single, tempCoeff,
            [i](const Cal& c, int) { return c.KTempCoeff(0, i); },
            [=](Cal& c, int, double v) { c.SetKTempCoeff(0, i, f(v)); }));
    // Shown and stored, never edited.
    fields.push_back(Number(
        "Lambda_box", "Lambda", CalBoxForm::Whole16, NeverEdited,
        [](const Cal& c, int) { return c.KLambda(0); },
        [](Cal& c, int, double v) { c.SetKLambda(0, static_cast<int16_t>(v)); }));
    fields.push_back(Number(
        "DeltaLambda_box", "Delta Lambda", CalBoxForm::Whole16, NeverEdited,
        [](const Cal& c, int) { return c.KDeltaLambda(0); },
        [](Cal& c, int, double v) { c.SetKDeltaLambda(0, static_cast<int16_t>(v)); }));
    fields.push_back(Number(
        "AttnCalTemp_box", "Cal Temp", single, tempCoeff, [](const Cal& c, int) { return c.KCalTemp(0); },
        [=](Cal& c, int, double v) { c.SetKCalTemp(0, f(v)); }));
    for (int i = 0; i < 2; ++i)
        fields.push_back(Number(
            ElementName("KDepth_Coeff_Box", i), QStringLiteral("DepthCoef%1").arg(i + 1), single, attenuation,
            [i](const Cal& c, int) { return c.KDepthCoeff(0, i); },
            [=](Cal& c, int, double v) { c.SetKDepthCoeff(0, i, f(v)); }));
    fields.push_back(Number(
                         "KDepth_Thresh_Box", "DepthThresh", whole32, attenuation,
                         [](const Cal& c, int) { return c.KDepthThresh(0, 0); },
                         [=](Cal& c, int, double v) { c.SetKDepthThresh(0, 0, i32(v)); })
                         .OnCorvo(CorvoDepthThreshRange));
}

// Shown only: identification, the channel's name and wavelength.
void AddShownFields(std::vector<Field>& fields)
{
    fields.push_back(Text("ModelBox", "Model", NeverEdited,
                          [](const Cal& c, int) { return DeviceTypeName(c.DeviceType); }));
    fields.push_back(Text("LabelBox", "Label", NeverEdited, [](const Cal& c, int) { return c.Label; }));
    fields.push_back(
        Text("SerialBox", "Serial Number", NeverEdited, [](const Cal& c, int) { return c.SerialNum; }));
    fields.push_back(
        Text("ConfigBox", "Configuration ID", NeverEdited, [](const Cal& c, int) { return c.ConfigStr; }));
    fields.push_back(
        Text("ChanNameBox", "Name", NeverEdited, [](const Cal& c, int ch) { return c.name(ch); }));
    fields.push_back(Number("bLambdaBox", "Lambda", CalBoxForm::Whole16, NeverEdited,
                            [](const Cal& c, int ch) { return c.lambda(ch); }));
}

// The fields in the order they are written back: the comment, the channel's
// values (the offsets follow the gains), depth, attenuation.
const std::vector<Field>& Fields()
{
    static const std::vector<Field> fields = [] {
        std::vector<Field> list;
        list.push_back(Text(
            "CommentBox", "Comment", CalibrationValue(CalPartComment),
            [](const Cal& c, int) { return c.Comment; },
            [](Cal& c, const QString& text) { c.Comment = text; }));
        AddChannelFields(list);
        AddDepthFields(list);
        AddAttenuationFields(list);
        AddShownFields(list);
        return list;
    }();
    return fields;
}

const Field* EditableField(const QString& name)
{
    static const QHash<QString, const Field*> byName = [] {
        QHash<QString, const Field*> editable;
        for (const Field& field : Fields()) {
            if (field.box.editable && field.store)
                editable.insert(field.box.name, &field);
        }
        return editable;
    }();
    return byName.value(name);
}

} // namespace

const std::vector<CalViewerBox>& CalViewerBoxes()
{
    static const std::vector<CalViewerBox> boxes = [] {
        std::vector<CalViewerBox> list;
        for (const Field& field : Fields())
            list.push_back(field.box);
        return list;
    }();
    return boxes;
}

const CalViewerBox* CalViewerBoxNamed(const QString& name)
{
    static const QHash<QString, const CalViewerBox*> byName = [] {
        QHash<QString, const CalViewerBox*> rows;
        for (const CalViewerBox& box : CalViewerBoxes())
            rows.insert(box.name, &box);
        return rows;
    }();
    return byName.value(name);
}

std::optional<double> ReadCalBoxFor(const QString& name, DeviceType type, const QString& text)
{
    const CalViewerBox* box = CalViewerBoxNamed(name);
    if (!box)
        return ReadCalBox(CalBoxForm::Text, text);
    return ReadCalBox(box->form, text, IsCorvo(type) ? box->corvoBounds : std::nullopt);
}

QString CalBoxRefusalFor(const QString& name, DeviceType type, const QString& text)
{
    const CalViewerBox* box = CalViewerBoxNamed(name);
    if (!box)
        return CalBoxRefusal(CalBoxForm::Text, text);
    return CalBoxRefusal(box->form, text, IsCorvo(type) ? box->corvoBounds : std::nullopt);
}

int GainsFollowedChannel(const CalibrationDataClass& calibration, int chan)
{
    switch (DeviceModelOf(calibration.DeviceType).fluorescence) {
    case FluorescenceLayout::SharedPath:
        return chan == 2 ? 1 : -1;
    case FluorescenceLayout::LinkedChannels:
        for (int receiver = 0; receiver < CalibrationDataClass::NumCalChannels - 1; ++receiver) {
            if (receiver != chan && calibration.IsReceiverForVirtualChannel(receiver) - 1 == chan)
                return receiver;
        }
        return -1;
    case FluorescenceLayout::None:
        break;
    }
    return -1;
}

QString OffsetBoxName(int gainIndex)
{
    return ElementName("OffsetBox", gainIndex);
}

bool IsOffsetBox(const CalViewerBox& box)
{
    return box.part == CalPartOffset;
}

QMap<QString, QString> CalViewerTexts(const CalibrationDataClass& calibration, int chan, CalOffsetKind kind)
{
    const bool offsets = calibration.HasOffsets();
    QMap<QString, QString> texts;
    for (const Field& field : Fields()) {
        const bool blank = IsOffsetBox(field.box) && !offsets;
        texts.insert(field.box.name, blank ? QString() : field.text(calibration, chan, kind));
    }
    return texts;
}

void StoreCalViewerTexts(CalibrationDataClass& calibration, int chan, CalOffsetKind kind,
                         const QMap<QString, QString>& texts)
{
    const bool follower = GainsFollowedChannel(calibration, chan) >= 0;
    for (const Field& field : Fields()) {
        const auto text = texts.constFind(field.box.name);
        if (text == texts.constEnd() || !field.store || (follower && field.box.followsReceiver))
            continue;
        try {
            field.store(calibration, chan, kind, *text);
        } catch (const std::exception&) {
            // The calibration refused the value (a coupled gain it cannot
            // work out); the boxes after it are stored all the same.
        }
    }
}

QMap<QString, QString> OffsetTexts(const CalibrationDataClass& calibration, int chan, CalOffsetKind kind)
{
    QMap<QString, QString> texts;
    for (const Field& field : Fields()) {
        if (IsOffsetBox(field.box))
            texts.insert(field.box.name, field.text(calibration, chan, kind));
    }
    return texts;
}

std::optional<double> CalBoxNumber(const CalibrationDataClass& calibration, const CalEditableValue& value)
{
    const Field* field = EditableField(value.box);
    if (!field || !field->number)
        return std::nullopt;
    return field->number(calibration, value.chan, value.kind);
}

void SetCalBoxNumber(CalibrationDataClass& calibration, const CalEditableValue& value, double number)
{
    const Field* field = EditableField(value.box);
    if (!field || !field->write)
        return;
    try {
        field->write(calibration, value.chan, value.kind, number);
    } catch (const std::exception&) {
        // A coupled gain the calibration cannot work out keeps its value, as
        // it does when the box is stored.
    }
}

QString CalBoxShownText(const CalibrationDataClass& calibration, const CalEditableValue& value)
{
    const Field* field = EditableField(value.box);
    return field ? field->text(calibration, value.chan, value.kind) : QString();
}

void StoreCalBoxText(CalibrationDataClass& calibration, const CalEditableValue& value, const QString& text)
{
    const Field* field = EditableField(value.box);
    if (!field)
        return;
    try {
        field->store(calibration, value.chan, value.kind, text);
    } catch (const std::exception&) {
    }
}
