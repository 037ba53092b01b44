#pragma once
// Decoders of the Corvo lines: the "*A" and "*C" records (beta, transmission,
// depth, temperature), the "*I" records (supply, light-source drive,
// backgrounds and two more temperatures, kept in the sample until the next
// data line) and the decimal records.

#include "processing/RawSample.h"

#include <QStringView>

// False, writing nothing, when the record does not have its layout's length or
// its time stamp is not hexadecimal.
bool DecodeCorvoHexLine(QStringView line, RawSample& sample);

// False, writing nothing, when the record does not have its layout's length.
bool DecodeCorvoAuxLine(QStringView line, RawSample& sample);

// Short (6 fields) and long (12 fields) decimal records. False, writing
// nothing, when a field of the line is no number (AllFieldsAreNumbers) or a
// number its field cannot hold (DecimalFields::EveryValueFits); otherwise
// decoding stops where the commas run out.
bool DecodeCorvoDecimalLine(QStringView line, RawSample& sample);
