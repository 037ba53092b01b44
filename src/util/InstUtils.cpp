/*
 * Keeps the facts about each sensor model in a constant table and answers questions from it.
 * Lookups by type go through DeviceModelOf, which uses the type's code as the row index, while
 * searches by name, serial code or image number walk the rows and give back a type. Questions
 * about one particular sensor combine its row with its configuration text or firmware version.
 * Serial numbers are compared in two ways: IsSameSensor wants the same text, SerialNumbersMatch
 * the same prefix and unit number.
 */
#include "util/InstUtils.h"

#include "util/ConversionUtils.h"

#include <array>
#include <cmath>

namespace {

using enum DeviceFamily;
using enum CastDeletion;

// The model table, one row per model in the order of their codes; the last
// row stands for every type without a model. Older Fathra/Nerio firmware
// loses characters sent faster than one a tick; a Fathra-2's serial code is
// its Nerio-2 twin's.
using FL = FluorescenceLayout;
// clang-format off
constexpr std::array<DeviceModel, 12> Catalogue{{
//   type             name          family       chan prim att fluorescence        fl     mu      serial codes  image name     chars/tick  shutter cast deletion   data file form             header baud spectral
//                                                                                                                     old new above
    {DeviceLumivane6, "Lumivane-6", Lumivane,    8,   6,   0,  FL::LinkedChannels, true,  4.81f,  {"LV"},       0,    nullptr, 10, 0,  0,    true,   WhenConfigHasF, DatForm::Lumivane,         8,  57600, true },
    {DeviceLumivane4, "Lumivane-4", Lumivane,    4,   4,   0,  FL::None,           false, 3.64f,  {"L4"},       0,    nullptr, 10, 0,  0,    true,   WhenConfigHasF, DatForm::Lumivane,         4,  57600, true },
    {DeviceLumivane2, "Lumivane-2", Lumivane,    3,   2,   0,  FL::SharedPath,     false, 4.81f,  {"L2"},       0,    nullptr, 10, 0,  0,    true,   WhenConfigHasF, DatForm::Lumivane,         3,  57600, true },
    {DeviceACorvo,    "a-Corvo",    Corvo,       1,   1,   1,  FL::None,           false, 4.83f,  {"AV"},       0xA,  "a",     1,  0,  0,    false,  Never,          DatForm::CorvoAbsorption,  3,  38400, false},
    {DeviceCCorvo,    "c-Corvo",    Corvo,       1,   1,   1,  FL::None,           false, 4.83f,  {"CV"},       0xC,  "c",     1,  0,  0,    false,  Never,          DatForm::CorvoAttenuation, 2,  38400, false},
    {DeviceXCorvo,    "x-Corvo",    Corvo,       1,   1,   1,  FL::None,           false, 4.83f,  {},           0,    nullptr, 1,  0,  0,    false,  Never,          DatForm::None,             0,  38400, false},
    {DeviceFathra2,   "Fathra-2",   FathraNerio, 0,   0,   2,  FL::None,           false, -1.0f,  {},           0,    nullptr, 1,  20, 1.01, false,  Always,         DatForm::Attenuation,      2, 115200, false},
    {DeviceNerio2,    "Nerio-2",    FathraNerio, 0,   0,   2,  FL::None,           false, -1.0f,  {"F2", "N2"}, 0,    nullptr, 1,  20, 1.01, false,  Always,         DatForm::Attenuation,      2, 115200, false},
    {DeviceNerio4,    "Nerio-4",    FathraNerio, 0,   0,   4,  FL::None,           false, -1.0f,  {"N4"},       0,    nullptr, 1,  20, 1.01, false,  Always,         DatForm::Attenuation,      4, 115200, false},
    {DeviceNerio6,    "Nerio-6",    FathraNerio, 0,   0,   6,  FL::None,           false, -1.0f,  {"N6"},       0,    nullptr, 1,  20, 1.01, false,  Always,         DatForm::Attenuation,      6, 115200, false},
    {DeviceNerio8,    "Nerio-8",    FathraNerio, 0,   0,   8,  FL::None,           false, -1.0f,  {"N8"},       0,    nullptr, 1,  20, 1.01, false,  Always,         DatForm::Attenuation,      8, 115200, false},
    {DeviceUnknown,   "unknown",    None,        -1,  -1,  0,  FL::None,           false, -1.0f,  {},           0,    nullptr, 1,  0,  0,    false,  Never,          DatForm::None,             0, 115200, false},
}};
// clang-format on

constexpr bool RowsInCodeOrder()
{
    // Runs at compile time for the assertion below. A row out of place stops the build, and so
    // does a missing one: the array's last row would then have type code 0 at index 11.
    for (std::size_t i = 0; i < Catalogue.size(); ++i) {
        if (static_cast<std::size_t>(Catalogue[i].type) != i)
            return false;
    }
    return true;
}
static_assert(RowsInCodeOrder(), "the model table is indexed by the type's code");

// The unit number of a serial: from the 7th character of a long serial (the
// 3rd to 6th are a year and month part), else from the 3rd. Returned as the
// leading number's text without sign noise, so numbers of any length compare.
QString UnitNumberText(const QString& serial)
{
    // "N20107" has 6 characters and leaves "0107"; "N21803107" has 9 and leaves "107". Both come
    // out as "107". A serial of two characters or fewer leaves nothing, which comes out as "0".
    const QString part = serial.mid(serial.size() >= 7 ? 6 : 2);
    QString digits;
    bool integral = true;
    qsizetype pos = 0;
    auto blank = [&](qsizetype p) { return part[p] == u' ' || part[p] == u'\t' || part[p] == u'\n'; };
    while (pos < part.size() && blank(pos))
        ++pos;
    QString sign;
    if (pos < part.size() && (part[pos] == u'+' || part[pos] == u'-')) {
        if (part[pos] == u'-')
            sign = QStringLiteral("-");
        ++pos;
    }
    // Blanks between digits are skipped, so "1 07" reads as 107. The first other character ends
    // the number: "107B" also gives 107.
    for (; pos < part.size(); ++pos) {
        if (blank(pos))
            continue;
        if (part[pos] >= u'0' && part[pos] <= u'9') {
            digits += part[pos];
            continue;
        }
        // After one of these the text may go on as a fraction, an exponent or a radix prefix,
        // which the digits gathered so far cannot express, so LeadingNumber reads the part again.
        if (part[pos] == u'.' || part[pos] == u'e' || part[pos] == u'E' || part[pos] == u'd' ||
            part[pos] == u'D' || part[pos] == u'&')
            integral = false;
        break;
    }
    if (!integral) {
        // Fractions, exponents and radix prefixes are rare in serials: compare
        // their rounded values.
        return QString::number(std::nearbyint(LeadingNumber(part)), 'f', 0);
    }
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    // Returning before the sign is added makes "-0", "0" and a part without digits give the same
    // text.
    if (digits.isEmpty() || digits == QLatin1String("0"))
        return QStringLiteral("0");
    return sign + digits;
}

} // namespace

const DeviceModel& DeviceModelOf(DeviceType type)
{
    // A negative code turns into a huge unsigned number, so the one upper bound catches it too.
    // Code 12, DeviceUnmatched, has no row of its own and gets row 11. The row is constant data,
    // so the reference stays valid.
    const auto code = static_cast<std::size_t>(DeviceTypeCode(type));
    return code < Catalogue.size() ? Catalogue[code] : Catalogue[static_cast<std::size_t>(DeviceUnknown)];
}

DeviceFamily FamilyOf(DeviceType type)
{
    return DeviceModelOf(type).family;
}

QString DeviceTypeName(DeviceType type)
{
    return QString::fromLatin1(DeviceModelOf(type).name);
}

DeviceType DeviceTypeFromName(const QString& name)
{
    // The last row is searched too: "unknown" gives DeviceUnknown, while a name in no row gives
    // DeviceUnmatched. Blanks around the name are not trimmed and prevent a match.
    for (const DeviceModel& model : Catalogue) {
        if (name.compare(QLatin1String(model.name), Qt::CaseInsensitive) == 0)
            return model.type;
    }
    return DeviceUnmatched;
}

bool IsLumivane(DeviceType type)
{
    return FamilyOf(type) == DeviceFamily::Lumivane;
}

bool IsCorvo(DeviceType type)
{
    return FamilyOf(type) == DeviceFamily::Corvo;
}

bool IsFathraOrNerio(DeviceType type)
{
    return FamilyOf(type) == DeviceFamily::FathraNerio;
}

bool HasSpectralData(DeviceType type)
{
    return DeviceModelOf(type).spectralData;
}

// Gives -1 for an unknown type and 0 for the Fathra and Nerio models, as NumPrimaryChannels does,
// so test the result before using it as a size.
int32_t NumChannels(DeviceType type)
{
    return DeviceModelOf(type).channels;
}

int32_t NumPrimaryChannels(DeviceType type)
{
    return DeviceModelOf(type).primaryChannels;
}

int32_t NumNerioChannels(DeviceType type)
{
    return DeviceModelOf(type).nerioChannels;
}

float MuCalConstant(DeviceType type)
{
    return DeviceModelOf(type).muCalConstant;
}

// Only the Lumivane rows set shutterInConfig, so a "T" from another family counts for nothing.
// Case matters, and a "T0" anywhere in the text rules the shutter out.
bool HasShutter(const InstrumentIdentity& identity)
{
    return DeviceModelOf(identity.DeviceType).shutterInConfig && identity.Config.contains(u'T') &&
           !identity.Config.contains(QLatin1String("T0"));
}

bool KnownSerial(const QString& serial)
{
    const QString trimmed = serial.trimmed();
    return !trimmed.isEmpty() && trimmed.compare(QLatin1String("unknown"), Qt::CaseInsensitive) != 0;
}

QString SensorName(const InstrumentIdentity& sensor)
{
    QString name = DeviceTypeName(sensor.DeviceType);
    if (KnownSerial(sensor.Serial))
        name += u' ' + sensor.Serial.trimmed();
    return name;
}

bool IsSameSensor(const InstrumentIdentity& first, const InstrumentIdentity& second)
{
    // This compares the types, not their rows: DeviceUnknown and DeviceUnmatched share a row but
    // do not count as the same sensor.
    if (first.DeviceType != second.DeviceType)
        return false;
    const bool firstKnown = KnownSerial(first.Serial);
    if (firstKnown != KnownSerial(second.Serial))
        return false;
    return !firstKnown || first.Serial.trimmed().compare(second.Serial.trimmed(), Qt::CaseInsensitive) == 0;
}

// The row decides first. A Nerio can delete casts even with an empty configuration, and a Corvo
// cannot even with an "F" in it; the Lumivane models depend on the letter.
bool CanDeleteCasts(const InstrumentIdentity& identity)
{
    switch (DeviceModelOf(identity.DeviceType).castDeletion) {
    case Always:
        return true;
    case WhenConfigHasF:
        return identity.Config.contains(u'F');
    case Never:
        break;
    }
    return false;
}

int OutputCharsPerTick(const InstrumentIdentity& identity)
{
    const DeviceModel& model = DeviceModelOf(identity.DeviceType);
    // The version is written with "." whatever the locale; a firmware text
    // that is empty or no number (a port opened without identification) reads
    // as 0.
    if (model.newFirmwareCharsPerTick > 0 && LeadingNumber(identity.Firmware) > model.newFirmwareAbove)
        return model.newFirmwareCharsPerTick;
    // Models without faster firmware end here without their version being read. A Nerio-4 with
    // version 1.02 has already returned 20 above; with 1.00 it gets 1 here.
    return model.charsPerTick;
}

DeviceType DeviceTypeFromSerialCodes(const QString& serial, DeviceType current)
{
    // There is no early return, since a later hit must replace an earlier one: a serial holding
    // both "L4" and "N6" gives Nerio-6. Empty code slots are null and are skipped.
    for (const DeviceModel& model : Catalogue) {
        for (const char* code : model.serialCodes) {
            if (code && serial.contains(QLatin1String(code)))
                current = model.type;
        }
    }
    return current;
}

std::optional<DeviceType> DeviceTypeFromSerialPrefix(const QString& serial)
{
    // The first hit can return at once: the codes are all two characters long and differ, so a
    // serial starts with one of them at most.
    for (const DeviceModel& model : Catalogue) {
        for (const char* code : model.serialCodes) {
            if (code && serial.startsWith(QLatin1String(code)))
                return model.type;
        }
    }
    return std::nullopt;
}

DeviceType DeviceTypeFromImageModel(int imageModel)
{
    // Rows without an image number hold 0, so the first test keeps an argument of 0 from matching
    // them; it gives DeviceUnknown.
    for (const DeviceModel& model : Catalogue) {
        if (model.imageModel != 0 && model.imageModel == imageModel)
            return model.type;
    }
    return DeviceUnknown;
}

int ImageModelOf(DeviceType type)
{
    return DeviceModelOf(type).imageModel;
}

bool SerialNumbersMatch(const QString& first, const QString& second)
{
    const QLatin1String unknown("unknown");
    // The texts are taken as they stand here, without the trimming and case folding of
    // KnownSerial.
    if (first.isEmpty() || second.isEmpty() || first == unknown || second == unknown)
        return true;
    if (first.left(2).compare(second.left(2), Qt::CaseInsensitive) != 0)
        return false;
    // "n20107" and "N21803107" match: the prefix is equal apart from case, and both unit numbers
    // are 107.
    return UnitNumberText(first) == UnitNumberText(second);
}
