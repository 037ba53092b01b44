#pragma once
// Classification of the lines the sensors send and the raw and mu-curve files
// hold. Three kinds exist: "*" records (a "*", a type letter, fixed-width
// hexadecimal fields and a two-digit hexadecimal checksum at the end); decimal
// records, told apart only by their number of commas (and once by their
// number of "."); and mu-curve lines, a distance in metres, a comma and a
// decimal record.

#include <QStringView>
#include <cstdint>

enum LineType : int32_t {
    LineNotData = 0,
    LineStarD = 1,
    LineStarT = 2,
    LineStarH = 3,
    LineStarV = 4,
    LineStarA = 5,
    LineStarC = 6,
    LineStarI = 7,
    LineCorvoDecShort = 8,
    LineCorvoDecLong = 9,
    LineCorvoDecDistance = 10,
    LineLumivaneDec = 11,
    LineLumivaneDecDistance = 12,
    LineNerioLong2 = 13,
    LineNerioLong4 = 14,
    LineNerioLong6 = 15,
    LineNerioLong8 = 16,
    LineNerioShort2 = 17,
    LineNerioShort4 = 18,
    LineNerioShort6 = 19,
    LineNerioShort8 = 20,
};

// The checksum of a "*" record: its last two characters, as hexadecimal, equal
// the sum of the character codes between the leading character and the
// checksum modulo 256. Sensors differ in whether they add the leading "*" to
// that sum, so both forms are accepted.
bool VerifyLineChecksum(QStringView line);

// The type of any line; LineNotData for anything that is no known record,
// including a "*" record with a wrong checksum.
LineType GetLineType(QStringView line);
