#include "processing/LineTypes.h"

#include "processing/LineFields.h"
#include "util/ConversionUtils.h"

#include <algorithm>

namespace {

// A decimal record is told by this count on every line. It is summed in
// 16-bit counts over pieces of the line, which the compiler takes eight
// characters at a time.
qsizetype CountOf(QStringView line, char16_t wanted)
{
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

} // namespace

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
    for (qsizetype i = 1; i < size - 2; ++i)
        sum += line[i].unicode();
    if ((sum & 0xFFu) == checksum)
        return true;
    return ((sum + line[0].unicode()) & 0xFFu) == checksum;
}

LineType GetLineType(QStringView line)
{
    if (line.size() >= 2 && line[0] == u'*' && VerifyLineChecksum(line))
        return StarRecordType(line[1]);
    const qsizetype commas = CountOf(line, u',');
    if (commas == 54)
        return LineLumivaneDecDistance;
    if (!StartsWithNumber(line))
        return LineNotData;
    return DecimalRecordType(line, commas);
}
