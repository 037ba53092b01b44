#pragma once
// Decoders of the Lumivane lines: the "*D"/"*T" records (normalised counts),
// the "*V" records (raw signal and reference counts), the decimal records, and
// the "*H" housekeeping records. Each writes only the fields its line carries.
//
// The "*" decoders return false, and write nothing, for a record that does not
// have its layout's length or whose time stamp is not hexadecimal; a field that stops early
// at another non-hexadecimal character gives the value of its digits so far.

#include "processing/CalibratedSample.h"
#include "processing/LVHousekeeping.h"
#include "processing/LineTypes.h"
#include "processing/RawSample.h"

#include <QStringView>

// Picks the decoder from the line's type ("*D", "*T", "*V" or decimal) and
// computes the ratios after "*V" and decimal lines; other lines change nothing
// and give false.
bool DecodeLumivaneLine(QStringView line, RawSample& sample);
// The same for a line whose type the caller has already found.
bool DecodeLumivaneLineOfType(LineType type, QStringView line, RawSample& sample);

bool DecodeLumivaneDTLine(QStringView line, RawSample& sample);
bool DecodeLumivaneVLine(QStringView line, RawSample& sample);

// False, writing nothing, when a field of the line is no number
// (AllFieldsAreNumbers) or a number its field cannot hold
// (DecimalFields::EveryValueFits); otherwise decoding stops where the commas
// run out.
bool DecodeLumivaneDecimalLine(QStringView line, RawSample& sample);

// Ratio of channels 0 to 8: (Signal - SignalDark) / (Reference - ReferenceDark),
// 0 when the reference difference is 0.
void ComputeLumivaneRatios(RawSample& sample);

bool DecodeLumivaneHousekeeping(QStringView line, LVHousekeeping& housekeeping);

// The supply voltage of an "*H" line: the larger of its two supply monitors,
// in tenths of a volt.
bool DecodeLumivaneVoltage(QStringView line, CalibratedSample& sample);
