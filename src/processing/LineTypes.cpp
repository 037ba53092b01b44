/*
 * Sorts a sensor line into a line type by its content alone and holds one table row of properties
 * for each type. GetLineType first tries a "*" record with a valid checksum, then a line with a
 * distance in front, and last a decimal record told by its comma count. The type it returns is the
 * index of the row that InfoOf hands out, and the length and model checks read that row. Nothing
 * here decodes values or keeps state between lines, so a recognised type does not yet mean that
 * the fields are readable.
 */
#include "processing/LineTypes.h"

#include "processing/LineFields.h"
#include "util/ConversionUtils.h"

#include <algorithm>
#include <array>

namespace {

using D = LineDecoding;
using S = TerminalShow;
constexpr bool Y = true;
constexpr bool N = false;

// clang-format off
using F = DeviceFamily;
// The row's position is its key, so a new type needs its row at the place its enumerator has. A
// length of 0 marks types without a fixed length, such as the decimal records. The first row also
// serves as the answer for values outside the table.
constexpr std::array<LineTypeInfo, 21> Infos{{
//   type                     decoding                 model           family          length queued time  download response  terminal: decodes hex      decimal
    {LineNotData,             D::None,                 DeviceUnknown,  F::None,        0,     N,     N,    N,       N,                   N,      S::Nothing, S::Nothing},
    {LineStarD,               D::Lumivane,             DeviceUnknown,  F::Lumivane,    60,    Y,     N,    Y,       Y,                   Y,      S::Line,    S::LumivaneRow},
    {LineStarT,               D::Lumivane,             DeviceUnknown,  F::Lumivane,    62,    Y,     N,    Y,       Y,                   Y,      S::Line,    S::LumivaneRow},
    {LineStarH,               D::LumivaneHousekeeping, DeviceUnknown,  F::Lumivane,    134,   N,     Y,    N,       Y,                   Y,      S::Line,    S::Nothing},
    {LineStarV,               D::Lumivane,             DeviceUnknown,  F::Lumivane,    176,   Y,     Y,    N,       Y,                   N,      S::Nothing, S::Nothing},
    {LineStarA,               D::CorvoHex,             DeviceACorvo,   F::Corvo,       32,    Y,     N,    Y,       Y,                   Y,      S::Line,    S::CorvoRow},
    {LineStarC,               D::CorvoHex,             DeviceCCorvo,   F::Corvo,       32,    Y,     N,    Y,       Y,                   Y,      S::Line,    S::CorvoRow},
    {LineStarI,               D::CorvoAux,             DeviceXCorvo,   F::Corvo,       22,    N,     Y,    N,       Y,                   Y,      S::Line,    S::Nothing},
    {LineCorvoDecShort,       D::CorvoDecimal,         DeviceXCorvo,   F::Corvo,       0,     Y,     N,    Y,       Y,                   Y,      S::Line,    S::Line},
    {LineCorvoDecLong,        D::CorvoDecimal,         DeviceXCorvo,   F::Corvo,       0,     Y,     Y,    Y,       Y,                   Y,      S::Line,    S::Line},
    {LineCorvoDecDistance,    D::CorvoDistance,        DeviceUnknown,  F::Corvo,       0,     N,     N,    N,       N,                   N,      S::Nothing, S::Nothing},
    {LineLumivaneDec,         D::Lumivane,             DeviceUnknown,  F::Lumivane,    0,     Y,     Y,    N,       Y,                   Y,      S::Line,    S::LumivaneRow},
    {LineLumivaneDecDistance, D::LumivaneDistance,     DeviceUnknown,  F::Lumivane,    0,     N,     N,    N,       N,                   N,      S::Nothing, S::Nothing},
    {LineNerioLong2,          D::Nerio,                DeviceFathra2,  F::FathraNerio, 0,     Y,     Y,    Y,       Y,                   N,      S::Line,    S::Line},
    {LineNerioLong4,          D::Nerio,                DeviceNerio4,   F::FathraNerio, 0,     Y,     Y,    Y,       Y,                   N,      S::Line,    S::Line},
    {LineNerioLong6,          D::Nerio,                DeviceNerio6,   F::FathraNerio, 0,     Y,     Y,    Y,       Y,                   N,      S::Line,    S::Line},
    {LineNerioLong8,          D::Nerio,                DeviceNerio8,   F::FathraNerio, 0,     Y,     Y,    Y,       Y,                   N,      S::Line,    S::Line},
    {LineNerioShort2,         D::Nerio,                DeviceFathra2,  F::FathraNerio, 0,     Y,     N,    Y,       Y,                   N,      S::Line,    S::Line},
    {LineNerioShort4,         D::Nerio,                DeviceNerio4,   F::FathraNerio, 0,     Y,     N,    Y,       Y,                   N,      S::Line,    S::Line},
    {LineNerioShort6,         D::Nerio,                DeviceNerio6,   F::FathraNerio, 0,     Y,     N,    Y,       Y,                   N,      S::Line,    S::Line},
    {LineNerioShort8,         D::Nerio,                DeviceNerio8,   F::FathraNerio, 0,     Y,     N,    Y,       Y,                   N,      S::Line,    S::Line},
}};
// clang-format on

constexpr bool RowsInTypeOrder()
{
    for (std::size_t i = 0; i < Infos.size(); ++i) {
        if (static_cast<std::size_t>(Infos[i].type) != i)
            return false;
    }
    return true;
}
// A row moved, left out or inserted at the wrong place stops the build here; otherwise InfoOf
// would quietly return another type's properties.
static_assert(RowsInTypeOrder(), "the line type table is indexed by the type");

// A decimal record is told by this count on every line. It is summed in
// 16-bit counts over pieces of the line, which the compiler takes eight
// characters at a time.
qsizetype CountOf(QStringView line, char16_t wanted)
{
    // A piece has at most 32767 characters, so even a piece made wholly of the wanted character
    // fits the 16-bit count, which ends at 65535. The total is kept in the wider type.
    constexpr qsizetype Piece = 0x7FFF;
    const char16_t* text = line.utf16();
    qsizetype left = line.size();
    qsizetype count = 0;
    while (left > 0) {
        const qsizetype size = std::min(left, Piece);
        uint16_t pieceCount = 0;
        for (qsizetype i = 0; i < size; ++i)
            pieceCount += text[i] == wanted ? 1 : 0;
        count += pieceCount;
        text += size;
        left -= size;
    }
    return count;
}

// Looks at the letter alone and is case-sensitive. Callers check the star and the checksum first;
// the record's length is left to HasRecordLength.
LineType StarRecordType(QChar letter)
{
    switch (letter.unicode()) {
    case u'D':
        return LineStarD;
    case u'T':
        return LineStarT;
    case u'H':
        return LineStarH;
    case u'V':
        return LineStarV;
    case u'A':
        return LineStarA;
    case u'C':
        return LineStarC;
    case u'I':
        return LineStarI;
    default:
        return LineNotData;
    }
}

// Commas are one fewer than fields: "1,2,3,4,5,6" has 5 and is a short Corvo record. A distance in
// front adds one more, which turns 5 into 6 and 12 into 13. Since the count is all that is
// compared, a line cut at the right place passes for a shorter record, which IsRecordOfModel can
// catch when the model is known.
LineType DecimalRecordType(QStringView line, qsizetype commas)
{
    switch (commas) {
    case 5:
        return LineCorvoDecShort;
    case 6:
    case 13:
        return LineCorvoDecDistance;
    case 11:
        return LineCorvoDecLong;
    case 53:
        return LineLumivaneDec;
    case 15:
        return LineNerioLong2;
    case 19:
        return LineNerioLong4;
    case 23:
        return LineNerioLong6;
    case 27:
        return LineNerioLong8;
    case 8:
        return LineNerioShort2;
    case 12:
        // A long Corvo record and a short Nerio-4 record both have 12 commas;
        // the Corvo one writes its many values with decimals.
        return CountOf(line, u'.') <= 5 ? LineNerioShort4 : LineCorvoDecLong;
    case 16:
        return LineNerioShort6;
    case 20:
        return LineNerioShort8;
    default:
        return LineNotData;
    }
}

// A mu-curve line whose record is a "*" record: the distance field, a comma
// and the record whole, its checksum holding. Only sample records count.
LineType StarRecordAfterDistance(QStringView line)
{
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0)
        return LineNotData;
    // The checksum covers the record from its star on, so the distance and its comma must be cut
    // off before it is verified.
    const QStringView record = line.sliced(comma + 1);
    if (record.size() < 2 || record[0] != u'*' || !VerifyLineChecksum(record))
        return LineNotData;
    // The record's own letter is dropped from the result: the caller learns the family and that a
    // distance comes first. "*H" and "*I" records carry no sample to pair with a distance, so they
    // are refused.
    switch (StarRecordType(record[1])) {
    case LineStarD:
    case LineStarT:
    case LineStarV:
        return LineLumivaneDecDistance;
    case LineStarA:
    case LineStarC:
        return LineCorvoDecDistance;
    default:
        return LineNotData;
    }
}

} // namespace

// The last two characters are the checksum in hexadecimal, compared with the low byte of the sum
// of the characters before them. Both "*A41" and "*A6B" hold: "A" alone is 0x41, and with the
// star's 0x2A it makes 0x6B.
bool VerifyLineChecksum(QStringView line)
{
    const qsizetype size = line.size();
    if (size < 2)
        return false;
    const int high = HexDigitValue(line[size - 2].unicode());
    const int low = HexDigitValue(line[size - 1].unicode());
    if (high < 0 || low < 0)
        return false;
    const unsigned checksum = static_cast<unsigned>(high * 16 + low);
    // Only the low byte matters; an unsigned sum wraps without harm to it,
    // however long the line.
    unsigned sum = 0;
    // The first character is left out here and added only for the second comparison. With a line
    // of two characters the loop does not run, as the sizes are signed.
    for (qsizetype i = 1; i < size - 2; ++i)
        sum += line[i].unicode();
    if ((sum & 0xFFu) == checksum)
        return true;
    return ((sum + line[0].unicode()) & 0xFFu) == checksum;
}

// The order matters: the strict checksum tests come before the comma count, which is the weaker
// evidence. A "*" line whose checksum fails is not rejected at once but goes through the remaining
// tests.
LineType GetLineType(QStringView line)
{
    if (line.size() >= 2 && line[0] == u'*' && VerifyLineChecksum(line))
        return StarRecordType(line[1]);
    const qsizetype commas = CountOf(line, u',');
    // 53 commas of the decimal record plus the one after the distance. This is decided before the
    // test for a leading number, so the start of such a line is not looked at.
    if (commas == 54)
        return LineLumivaneDecDistance;
    // Keeps out text that happens to hold as many commas as a record.
    if (!StartsWithNumber(line))
        return LineNotData;
    // Must precede the count: a distance before a hexadecimal record without commas gives a single
    // comma, which DecimalRecordType takes for no data.
    if (const LineType distance = StarRecordAfterDistance(line); distance != LineNotData)
        return distance;
    return DecimalRecordType(line, commas);
}

const LineTypeInfo& InfoOf(LineType type)
{
    // A negative value becomes a huge index in the unsigned cast, so one comparison covers both
    // ends of the table.
    const auto index = static_cast<std::size_t>(type);
    return index < Infos.size() ? Infos[index] : Infos[LineNotData];
}

// The match is exact and counts every character, checksum included: 32 for "*A". For types of
// length 0 a line with any content gives false, so ask this only for types with a fixed length.
bool HasRecordLength(QStringView line, LineType type)
{
    return line.size() == InfoOf(type).length;
}

bool IsRecordOfModel(LineType type, DeviceType model)
{
    const DeviceFamily family = FamilyOf(model);
    // A model without a family sets no expectation, so every type passes, even LineNotData. With a
    // known family LineNotData fails the next test, its own family being None.
    if (family == DeviceFamily::None)
        return true;
    const LineTypeInfo& info = InfoOf(type);
    if (info.family != family)
        return false;
    // Channel counts are compared rather than models, so models with equal counts accept each
    // other's lines. This catches a 27-comma line cut to 19 commas, which reads as LineNerioLong4.
    // In the other families the family alone decides.
    return family != DeviceFamily::FathraNerio || NumNerioChannels(info.model) == NumNerioChannels(model);
}
