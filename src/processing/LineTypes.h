#pragma once
// Classification of the lines the sensors send and the raw and mu-curve files
// hold. Three kinds exist: "*" records (a "*", a type letter, fixed-width
// hexadecimal fields and a two-digit hexadecimal checksum at the end); decimal
// records, told apart only by their number of commas (and once by their
// number of "."); and mu-curve lines, a distance in metres, a comma and the
// record the sensor answered with, decimal or "*" (a Lumivane may answer a
// sample request with a "*V" record).
//
// What each type is and what the program does with a line of it is one table
// (LineTypeInfo below), read by the decoder, the window's line dispatch and
// the terminal.

#include "util/InstUtils.h"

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

// How a line of a type is read.
enum class LineDecoding {
    None,                 // carries nothing to decode
    Lumivane,             // "*D", "*T", "*V" and decimal records, with ratios
    LumivaneDistance,     // a mu-curve line of a Lumivane (decimal, "*D", "*T" or "*V")
    LumivaneHousekeeping, // "*H": the supply voltage (the terminal only)
    CorvoHex,             // "*A", "*C"
    CorvoAux,             // "*I": values that accompany the next data line
    CorvoDecimal,         // short and long decimal records
    CorvoDistance,        // a mu-curve line of a Corvo (decimal, "*A" or "*C")
    Nerio,                // Fathra/Nerio decimal records
};

// What the terminal's data box shows of a line.
enum class TerminalShow {
    Nothing,
    Line,        // the line as received
    LumivaneRow, // the decoded sample as a row of decimal numbers
    CorvoRow,
};

struct LineTypeInfo {
    LineType type;
    LineDecoding decoding;
    // The model a line of this type tells by its type alone; DeviceUnknown
    // when it tells none or its values must be read (Lumivane lines).
    DeviceType model;
    // The family whose sensors send lines of this type; None for no record.
    DeviceFamily family;
    // The full length of a "*" record, checksum included; 0 for the others,
    // whose layout their comma count tells.
    qsizetype length;
    // Where the line goes besides the terminal (the window's line dispatch).
    // Mu-curve lines exist only in files; housekeeping ("*H") and Corvo
    // auxiliary ("*I") lines only mark the time of the last data.
    bool queued;         // reaches the window's queue of data lines
    bool marksDataTime;  // the time of the last data is now (the line carries a supply voltage)
    bool countsDownload; // counts as a downloaded line while a cast downloads
    bool clearsResponse; // the terminal's response text starts anew
    // What the terminal does with it: whether it decodes the line (as
    // `decoding` says) into the window's last samples, and what its data box
    // shows with "Raw Hex" and with "Raw Decimal".
    bool terminalDecodes;
    TerminalShow asHex;
    TerminalShow asDecimal;
};

// The row of a type; the not-data row for a value outside the enum.
const LineTypeInfo& InfoOf(LineType type);

// Whether a "*" record of the type has its layout's full length: a record
// cut short or lengthened in the middle (a NUL adds nothing to the checksum)
// holds its fields at other columns.
bool HasRecordLength(QStringView line, LineType type);

// Whether a line of the type is a record of the model's sensors: of its
// family, and for a Fathra/Nerio of its channel count. A line of another
// layout (a record cut short or run together with the next, a line of
// another family) holds no sample of the model, whatever it would read as.
// Any type fits a model of no family, which has no layout to hold it to.
bool IsRecordOfModel(LineType type, DeviceType model);

// Whether a line of the type is a mu-step file's line: a distance, then a
// decimal record.
inline bool CarriesDistance(LineType type)
{
    const LineDecoding decoding = InfoOf(type).decoding;
    return decoding == LineDecoding::LumivaneDistance || decoding == LineDecoding::CorvoDistance;
}

// Whether a line of the type carries the sensor's supply voltage.
inline bool CarriesSupplyVoltage(LineType type)
{
    return InfoOf(type).marksDataTime;
}
