#pragma once
// How the calibration file writer turns values into text. Every form uses "."
// as decimal point, no leading blank and no zero before the point below 1.

#include <QString>
#include <cstdint>

// Rounded to 6 significant digits (most Lumivane and Corvo values).
QString R6Text(double value);
// Every digit of the double value; a single widened to double shows the digits
// of its binary value ("12.3000001907349").
QString DText(double value);
// The value in its own precision: 7 significant digits for a single, 15 for a
// double, the whole number for an integer (the Fathra/Nerio values).
QString PText(float value);
QString PText(double value);
QString PText(int32_t value);

// The "CalTime=" value: whole seconds from the family's epoch (1970-01-01 for
// Lumivane and Fathra/Nerio files, 1980-01-01 for Corvo files), a blank and
// the same instant in brackets as month/day/year hours:minutes:seconds. The
// Corvo layout writes a two-digit day, the others the day without a leading zero.
QString CalTimeText(double calTime, bool corvoLayout);

// A day number as "08/14/15 12:00:00".
QString ModificationTimeText(double dayNumber);
