#include "calview/CalViewerBoxes.h"

#include "calibration/BinaryCalImage.h"
#include "calibration/CalibrationDataClass.h"
#include "util/ElementName.h"
#include "util/InstUtils.h"

#include <QHash>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace {

using Cal = CalibrationDataClass;
using ReadNumber = std::function<double(const Cal&, int chan)>;
using WriteNumber = std::function<void(Cal&, int chan, double value)>;

// One box: what it shows of a calibration and how its text is written back.
struct Field {
    CalViewerBox box;
    std::function<QString(const Cal&, int chan)> text;
    // Empty when never stored; name is the box's, for the values it takes.
    std::function<void(Cal&, int chan, const QString& name, const QString& text)> store;
    // The value itself and the write a stored text makes, for the change
    // check and for an edit put back; empty for a text box.
    ReadNumber number;
    WriteNumber write;
};

// A row with the facts every box has; the others are marked later.
CalViewerBox Row(const QString& name, CalBoxForm form, bool editable, bool stored)
{
    CalViewerBox row;
    row.name = name;
    row.form = form;
    row.editable = editable;
    row.stored = stored;
    return row;
}

Field NumberField(const char* name, CalBoxForm form, bool editable, ReadNumber read, WriteNumber write = {})
{
    Field field{Row(QLatin1String(name), form, editable, bool(write)),
                [form, read](const Cal& cal, int chan) { return CalBoxText(form, read(cal, chan)); },
                {},
                read,
                write};
    if (write) {
        field.store = [write](Cal& cal, int chan, const QString& name, const QString& text) {
            if (const std::optional<double> value = ReadCalBoxFor(name, cal.DeviceType, text))
                write(cal, chan, *value);
        };
    }
    return field;
}

Field TextField(const char* name, bool editable, std::function<QString(const Cal&, int)> read,
                std::function<void(Cal&, const QString&)> write = {})
{
    Field field{
        Row(QLatin1String(name), CalBoxForm::Text, editable, bool(write)), std::move(read), {}, {}, {}};
    if (write)
        field.store = [write](Cal& cal, int, const QString&, const QString& text) { write(cal, text); };
    return field;
}

Field IndexedNumberField(const char* name, int index, CalBoxForm form, ReadNumber read, WriteNumber write)
{
    Field field = NumberField("", form, true, std::move(read), std::move(write));
    field.box.name = ElementName(name, index);
    return field;
}

// What the calibration dialog's merges do to a value typed into the box:
// the parts whose merge writes it anew, and whether it is relative to the
// gain setting the channel's gains are.
Field Merged(Field field, int32_t mergedBy, bool relative = false)
{
    field.box.mergedBy = mergedBy;
    field.box.relativeToGainSetting = relative;
    return field;
}

// The sigma merge writes the first coefficient with the exponent; every
// merge takes the baseline's other two.
void AddSigmaFields(std::vector<Field>& fields)
{
    fields.push_back(
        Merged(NumberField(
                   "SigmaExpBox", CalBoxForm::Real, true, [](const Cal& c, int ch) { return c.SigmaExp(ch); },
                   [](Cal& c, int ch, double v) { c.SetSigmaExp(ch, v); }),
               CalPartExpSigma));
    for (int i = 0; i < 3; ++i)
        fields.push_back(
            Merged(IndexedNumberField(
                       "SigmaBox", i, CalBoxForm::Real, [i](const Cal& c, int ch) { return c.Sigma(ch, i); },
                       [i](Cal& c, int ch, double v) { c.SetSigma(ch, i, v); }),
                   i == 0 ? CalPartExpSigma : CalPartPolySigma));
}

void AddChannelFields(std::vector<Field>& fields)
{
    const CalBoxForm real = CalBoxForm::Real;
    for (int i = 0; i < 5; ++i) {
        Field gain = Merged(IndexedNumberField(
                                "GainBox", i, real, [i](const Cal& c, int ch) { return c.gain(ch, i + 1); },
                                [i](Cal& c, int ch, double v) { c.Setgain(ch, i + 1, v); }),
                            CalPartGain, true);
        gain.box.followsReceiver = true;
        fields.push_back(gain);
    }
    fields.push_back(NumberField(
        "RNomBox", real, true, [](const Cal& c, int ch) { return c.RNominal(ch); },
        [](Cal& c, int ch, double v) { c.SetRNominal(ch, v); }));
    // A plain store: the mu is not moved to another gain setting.
    fields.push_back(Merged(NumberField(
                                "MuBox", real, true, [](const Cal& c, int ch) { return c.Mu(ch); },
                                [](Cal& c, int ch, double v) { c.SetMu(ch, 0, v); }),
                            CalPartMu, true));
    fields.push_back(Merged(NumberField(
                                "MuRhoBox", CalBoxForm::RealOrUnknown, true,
                                [](const Cal& c, int ch) { return c.MuRho(ch); },
                                [](Cal& c, int ch, double v) { c.SetMuRho(ch, v); }),
                            CalPartMu));
    fields.push_back(NumberField(
        "Beta2bbBox", real, true, [](const Cal& c, int ch) { return c.beta2bb(ch); },
        [](Cal& c, int ch, double v) { c.Setbeta2bb(ch, v); }));
    AddSigmaFields(fields);
    // The mu merge takes the calibration temperature the mu was measured at.
    fields.push_back(
        Merged(NumberField(
                   "bCalTempBox", CalBoxForm::Single, true, [](const Cal& c, int) { return c.bCalTemp; },
                   [](Cal& c, int, double v) { c.bCalTemp = static_cast<float>(v); }),
               CalPartMu));
    fields.push_back(NumberField(
        "bTempCoeffBox", real, true, [](const Cal& c, int ch) { return c.bTempCoeff(ch); },
        [](Cal& c, int ch, double v) { c.SetbTempCoeff(ch, v); }));
}

void AddDepthFields(std::vector<Field>& fields)
{
    fields.push_back(NumberField(
        "DepthCal_box", CalBoxForm::Single, true, [](const Cal& c, int) { return c.DepthCal; },
        [](Cal& c, int, double v) { c.DepthCal = static_cast<float>(v); }));
    fields.push_back(NumberField(
        "DepthOffset_box", CalBoxForm::Single, true, [](const Cal& c, int) { return c.DepthOff; },
        [](Cal& c, int, double v) { c.DepthOff = static_cast<float>(v); }));
}

// Always attenuation record 0, the one a Corvo uses.
void AddAttenuationFields(std::vector<Field>& fields)
{
    const CalBoxForm single = CalBoxForm::Single;
    const CalBoxForm whole32 = CalBoxForm::Whole32;
    auto f = [](double v) { return static_cast<float>(v); };
    auto i32 = [](double v) { return static_cast<int32_t>(v); }; // the box has checked the range
    fields.push_back(NumberField(
        "TrNought_box", whole32, true, [](const Cal& c, int) { return c.TrNought(0); },
        [=](Cal& c, int, double v) { c.SetTrNought(0, i32(v)); }));
    fields.push_back(NumberField(
        "TrPure_box", whole32, true, [](const Cal& c, int) { return c.TrPure(0); },
        [=](Cal& c, int, double v) { c.SetTrPure(0, i32(v)); }));
    fields.push_back(NumberField(
        "TrAir_box", whole32, true, [](const Cal& c, int) { return c.TrAir(0); },
        [=](Cal& c, int, double v) { c.SetTrAir(0, i32(v)); }));
    fields.push_back(NumberField(
        "BetaPureBox", single, true, [](const Cal& c, int) { return c.betaPure(0); },
        [=](Cal& c, int, double v) { c.SetbetaPure(0, f(v)); }));
    fields.push_back(NumberField(
        "PathLength_box", single, true, [](const Cal& c, int) { return c.KPath(0); },
        [=](Cal& c, int, double v) { c.SetKPath(0, f(v)); }));
    fields.push_back(NumberField(
        "APureBox", single, true, [](const Cal& c, int) { return c.aPure(0); },
        [=](Cal& c, int, double v) { c.SetaPure(0, f(v)); }));
    for (int i = 0; i < 4; ++i)
        fields.push_back(IndexedNumberField(
            "Chi_box", i, single, [i](const Cal& c, int) { return c.KChi(0, i); },
            [=](Cal& c, int, double v) { c.SetKChi(0, i, f(v)); }));
    // "TempCoef1" to "TempCoef6" are boxes 8 to 13.
    for (int i = 0; i < 6; ++i)
        fields.push_back(IndexedNumberField(
            "TempCo_box", i + 8, single, [i](const Cal& c, int) { return c.KTempCoeff(0, i); },
            [=](Cal& c, int, double v) { c.SetKTempCoeff(0, i, f(v)); }));
    fields.push_back(NumberField(
        "Lambda_box", CalBoxForm::Whole16, false, [](const Cal& c, int) { return c.KLambda(0); },
        [](Cal& c, int, double v) { c.SetKLambda(0, static_cast<int16_t>(v)); }));
    fields.push_back(NumberField(
        "DeltaLambda_box", CalBoxForm::Whole16, false, [](const Cal& c, int) { return c.KDeltaLambda(0); },
        [](Cal& c, int, double v) { c.SetKDeltaLambda(0, static_cast<int16_t>(v)); }));
    fields.push_back(NumberField(
        "AttnCalTemp_box", single, true, [](const Cal& c, int) { return c.KCalTemp(0); },
        [=](Cal& c, int, double v) { c.SetKCalTemp(0, f(v)); }));
    for (int i = 0; i < 2; ++i)
        fields.push_back(IndexedNumberField(
            "KDepth_Coeff_Box", i, single, [i](const Cal& c, int) { return c.KDepthCoeff(0, i); },
            [=](Cal& c, int, double v) { c.SetKDepthCoeff(0, i, f(v)); }));
    fields.push_back(NumberField(
        "KDepth_Thresh_Box", whole32, true, [](const Cal& c, int) { return c.KDepthThresh(0, 0); },
        [=](Cal& c, int, double v) { c.SetKDepthThresh(0, 0, i32(v)); }));
}

// Shown only: identification, the channel's name and wavelength.
void AddShownFields(std::vector<Field>& fields)
{
    fields.push_back(
        TextField("ModelBox", false, [](const Cal& c, int) { return DeviceTypeName(c.DeviceType); }));
    fields.push_back(TextField("LabelBox", false, [](const Cal& c, int) { return c.Label; }));
    fields.push_back(TextField("SerialBox", false, [](const Cal& c, int) { return c.SerialNum; }));
    fields.push_back(TextField("ConfigBox", false, [](const Cal& c, int) { return c.ConfigStr; }));
    fields.push_back(TextField("ChanNameBox", false, [](const Cal& c, int ch) { return c.name(ch); }));
    fields.push_back(NumberField("bLambdaBox", CalBoxForm::Whole16, false,
                                 [](const Cal& c, int ch) { return c.lambda(ch); }));
}

// The name of a group of boxes ("GainBox" for "GainBox_3"), or the box's own.
QString GroupName(const QString& name)
{
    const qsizetype cut = name.lastIndexOf(u'_');
    bool indexed = false;
    if (cut > 0)
        name.mid(cut + 1).toInt(&indexed);
    return indexed ? name.left(cut) : name;
}

// The part an edit of each box changes, as the comparison of calibrations
// files its value, and whether the value belongs to the whole calibration.
// The boxes that are never edited change no part.
void MarkParts(std::vector<Field>& fields)
{
    struct Mark {
        const char* group;
        int32_t part;
        bool wholeCalibration;
    };
    static const Mark marks[] = {
        {"CommentBox", CalPartComment, true},
        {"GainBox", CalPartGain, false},
        {"RNomBox", CalPartReference, false},
        {"MuBox", CalPartMu, false},
        {"MuRhoBox", CalPartMu, false},
        {"Beta2bbBox", CalPartAttenuation, false},
        {"SigmaExpBox", CalPartExpSigma, false},
        {"SigmaBox", CalPartPolySigma, false},
        {"bCalTempBox", CalPartTempCoeff, true},
        {"bTempCoeffBox", CalPartTempCoeff, false},
        {"DepthCal_box", CalPartDepth, true},
        {"DepthOffset_box", CalPartDepth, true},
        {"TrNought_box", CalPartAttenuation, true},
        {"TrPure_box", CalPartAttenuation, true},
        {"TrAir_box", CalPartAttenuation, true},
        {"BetaPureBox", CalPartAttenuation, true},
        {"PathLength_box", CalPartConfiguration, true},
        {"APureBox", CalPartAttenuation, true},
        {"Chi_box", CalPartAttenuation, true},
        {"TempCo_box", CalPartTempCoeff, true},
        {"AttnCalTemp_box", CalPartTempCoeff, true},
        {"KDepth_Coeff_Box", CalPartAttenuation, true},
        {"KDepth_Thresh_Box", CalPartAttenuation, true},
    };
    for (Field& field : fields) {
        const QString group = GroupName(field.box.name);
        for (const Mark& mark : marks) {
            if (field.box.editable && group == QLatin1String(mark.group)) {
                field.box.part = mark.part;
                field.box.wholeCalibration = mark.wholeCalibration;
            }
        }
    }
}

// The caption beside each box, by box name ("Gain 3" for "GainBox_2").
QHash<QString, QString> Captions()
{
    QHash<QString, QString> captions{
        {QStringLiteral("ModelBox"), QStringLiteral("Model")},
        {QStringLiteral("LabelBox"), QStringLiteral("Label")},
        {QStringLiteral("SerialBox"), QStringLiteral("Serial Number")},
        {QStringLiteral("ConfigBox"), QStringLiteral("Configuration ID")},
        {QStringLiteral("CommentBox"), QStringLiteral("Comment")},
        {QStringLiteral("ChanNameBox"), QStringLiteral("Name")},
        {QStringLiteral("bLambdaBox"), QStringLiteral("Lambda")},
        {QStringLiteral("RNomBox"), QStringLiteral("Nominal Ref")},
        {QStringLiteral("MuBox"), QStringLiteral("Mu")},
        {QStringLiteral("Beta2bbBox"), QStringLiteral("bb/Beta")},
        {QStringLiteral("bCalTempBox"), QStringLiteral("Cal Temp")},
        {QStringLiteral("bTempCoeffBox"), QStringLiteral("Temp Coeff")},
        {QStringLiteral("SigmaExpBox"), QStringLiteral("Sigma kExp")},
        {QStringLiteral("MuRhoBox"), QStringLiteral("Mu Rho")},
        {QStringLiteral("DepthCal_box"), QStringLiteral("Depth Coefficient")},
        {QStringLiteral("DepthOffset_box"), QStringLiteral("Depth Offset")},
        {QStringLiteral("Lambda_box"), QStringLiteral("Lambda")},
        {QStringLiteral("DeltaLambda_box"), QStringLiteral("Delta Lambda")},
        {QStringLiteral("TrNought_box"), QStringLiteral("Trans Offset")},
        {QStringLiteral("TrPure_box"), QStringLiteral("Trans Pure")},
        {QStringLiteral("TrAir_box"), QStringLiteral("Trans Air")},
        {QStringLiteral("PathLength_box"), QStringLiteral("Path Length")},
        {QStringLiteral("AttnCalTemp_box"), QStringLiteral("Cal Temp")},
        {QStringLiteral("BetaPureBox"), QStringLiteral("Beta Pure")},
        {QStringLiteral("KDepth_Thresh_Box"), QStringLiteral("DepthThresh")},
        {QStringLiteral("APureBox"), QStringLiteral("a Pure")},
    };
    const char* const sigmas[] = {"*Sigma k1", "Sigma k2", "Sigma k3"};
    for (int i = 0; i < 3; ++i)
        captions.insert(ElementName("SigmaBox", i), QLatin1String(sigmas[i]));
    for (int i = 0; i < 5; ++i) {
        captions.insert(ElementName("GainBox", i), QStringLiteral("Gain %1").arg(i + 1));
        captions.insert(ElementName("OffsetBox", i), QStringLiteral("Offset %1").arg(i + 1));
    }
    for (int i = 0; i < 6; ++i)
        captions.insert(ElementName("TempCo_box", i + 8), QStringLiteral("TempCoef%1").arg(i + 1));
    for (int i = 0; i < 4; ++i)
        captions.insert(ElementName("Chi_box", i), QStringLiteral("Chi %1").arg(i));
    for (int i = 0; i < 2; ++i)
        captions.insert(ElementName("KDepth_Coeff_Box", i), QStringLiteral("DepthCoef%1").arg(i + 1));
    return captions;
}

// A Corvo keeps its calibration in an image whose fields are narrower than
// the calibration's: a box takes only what the sensor can hold.
std::optional<CalBoxBounds> CorvoBoundsOf(const QString& name)
{
    static const QHash<QString, CorvoImageRange> ranges = {
        {ElementName("OffsetBox", 0), CorvoByteOffsetRange},
        {ElementName("OffsetBox", 1), CorvoByteOffsetRange},
        {QStringLiteral("TrNought_box"), CorvoTrNoughtRange},
        {QStringLiteral("TrPure_box"), CorvoTrPureRange},
        {QStringLiteral("KDepth_Thresh_Box"), CorvoDepthThreshRange},
    };
    const auto range = ranges.constFind(name);
    if (range == ranges.cend())
        return std::nullopt;
    return CalBoxBounds{double(range->lowest), double(range->highest)};
}

// Every row's caption and Corvo bounds.
void AddCaptionsAndBounds(std::vector<CalViewerBox>& rows)
{
    const QHash<QString, QString> captions = Captions();
    for (CalViewerBox& row : rows) {
        row.caption = captions.value(row.name);
        row.corvoBounds = CorvoBoundsOf(row.name);
    }
}

// The fields in the order they are written back: the comment, the channel's
// values (the offsets follow the gains), depth, attenuation.
const std::vector<Field>& Fields()
{
    static const std::vector<Field> fields = [] {
        std::vector<Field> list;
        list.push_back(TextField(
            "CommentBox", true, [](const Cal& c, int) { return c.Comment; },
            [](Cal& c, const QString& text) { c.Comment = text; }));
        AddChannelFields(list);
        AddDepthFields(list);
        AddAttenuationFields(list);
        AddShownFields(list);
        MarkParts(list);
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

int16_t OffsetOf(const Cal& cal, int chan, CalOffsetKind kind, int gain)
{
    switch (kind) {
    case NominalOffsets:
        return cal.NomOffset(chan, gain);
    case FlOffsets:
        return cal.FlOffset(chan, gain);
    default:
        return cal.DarkOffset(chan, gain);
    }
}

void SetOffset(Cal& cal, int chan, CalOffsetKind kind, int gain, int16_t value)
{
    switch (kind) {
    case NominalOffsets:
        cal.SetNomOffset(chan, gain, value);
        break;
    case FlOffsets:
        cal.SetFlOffset(chan, gain, value);
        break;
    case DarkOffsets:
        cal.SetDarkOffset(chan, gain, value);
        break;
    default:
        break;
    }
}

void StoreOffsetText(Cal& cal, int chan, CalOffsetKind kind, int gain, const QString& text)
{
    if (const std::optional<double> value = ReadCalBoxFor(OffsetBoxName(gain - 1), cal.DeviceType, text))
        SetOffset(cal, chan, kind, gain, static_cast<int16_t>(*value));
}

} // namespace

const std::vector<CalViewerBox>& CalViewerBoxes()
{
    static const std::vector<CalViewerBox> boxes = [] {
        std::vector<CalViewerBox> list;
        for (const Field& field : Fields()) {
            list.push_back(field.box);
            if (field.box.name == QLatin1String("GainBox_4")) {
                for (int i = 0; i < 5; ++i) {
                    CalViewerBox offset = Row(OffsetBoxName(i), CalBoxForm::Whole16, true, true);
                    offset.part = offset.mergedBy = CalPartOffset;
                    list.push_back(offset);
                }
            }
        }
        AddCaptionsAndBounds(list);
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

QMap<QString, QString> CalViewerTexts(const CalibrationDataClass& calibration, int chan, CalOffsetKind kind)
{
    QMap<QString, QString> texts;
    for (const Field& field : Fields())
        texts.insert(field.box.name, field.text(calibration, chan));
    const QStringList offsets =
        calibration.HasOffsets() ? OffsetTexts(calibration, chan, kind) : QStringList(5, QString());
    for (int i = 0; i < 5; ++i)
        texts.insert(OffsetBoxName(i), offsets[i]);
    return texts;
}

void StoreCalViewerTexts(CalibrationDataClass& calibration, int chan, CalOffsetKind kind,
                         const QMap<QString, QString>& texts)
{
    const bool follower = GainsFollowedChannel(calibration, chan) >= 0;
    for (const Field& field : Fields()) {
        const auto text = texts.constFind(field.box.name);
        if (field.store && text != texts.constEnd() && !(follower && field.box.followsReceiver)) {
            try {
                field.store(calibration, chan, field.box.name, *text);
            } catch (const std::exception&) {
                // The calibration refused the value (a coupled gain it cannot
                // work out); the boxes after it are stored all the same.
            }
        }
        if (field.box.name == QLatin1String("GainBox_4")) {
            for (int i = 0; i < 5; ++i) {
                const auto offset = texts.constFind(OffsetBoxName(i));
                if (offset != texts.constEnd())
                    StoreOffsetText(calibration, chan, kind, i + 1, *offset);
            }
        }
    }
}

QStringList OffsetTexts(const CalibrationDataClass& calibration, int chan, CalOffsetKind kind)
{
    QStringList texts;
    for (int gain = 1; gain <= 5; ++gain)
        texts << CalBoxText(CalBoxForm::Whole16, OffsetOf(calibration, chan, kind, gain));
    return texts;
}

void StoreOffsetTexts(CalibrationDataClass& calibration, int chan, CalOffsetKind kind,
                      const QStringList& texts)
{
    for (int gain = 1; gain <= 5 && gain <= texts.size(); ++gain)
        StoreOffsetText(calibration, chan, kind, gain, texts[gain - 1]);
}

namespace {

int OffsetGain(const CalEditableValue& value)
{
    return value.box.mid(value.box.lastIndexOf(u'_') + 1).toInt() + 1;
}

} // namespace

std::optional<double> CalBoxNumber(const CalibrationDataClass& calibration, const CalEditableValue& value)
{
    if (value.kind != NoOffsetKind)
        return OffsetOf(calibration, value.chan, value.kind, OffsetGain(value));
    const Field* field = EditableField(value.box);
    if (!field || !field->number)
        return std::nullopt;
    return field->number(calibration, value.chan);
}

void SetCalBoxNumber(CalibrationDataClass& calibration, const CalEditableValue& value, double number)
{
    if (value.kind != NoOffsetKind) {
        SetOffset(calibration, value.chan, value.kind, OffsetGain(value), static_cast<int16_t>(number));
        return;
    }
    const Field* field = EditableField(value.box);
    if (!field || !field->write)
        return;
    try {
        field->write(calibration, value.chan, number);
    } catch (const std::exception&) {
        // A coupled gain the calibration cannot work out keeps its value, as
        // it does when the box is stored.
    }
}

QString CalBoxShownText(const CalibrationDataClass& calibration, const CalEditableValue& value)
{
    if (value.kind != NoOffsetKind)
        return CalBoxText(CalBoxForm::Whole16,
                          OffsetOf(calibration, value.chan, value.kind, OffsetGain(value)));
    const Field* field = EditableField(value.box);
    return field ? field->text(calibration, value.chan) : QString();
}

void StoreCalBoxText(CalibrationDataClass& calibration, const CalEditableValue& value, const QString& text)
{
    if (value.kind != NoOffsetKind) {
        StoreOffsetText(calibration, value.chan, value.kind, OffsetGain(value), text);
        return;
    }
    const Field* field = EditableField(value.box);
    if (!field)
        return;
    try {
        field->store(calibration, value.chan, value.box, text);
    } catch (const std::exception&) {
    }
}
