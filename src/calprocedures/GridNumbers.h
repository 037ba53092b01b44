#pragma once
// Numbers in the procedures' grids and messages, in the regional format with
// a fixed number of decimals and no group separators (a column of counts
// reads "25013", not "25,013").

#include <QString>

QString GridFixed(double value, int decimals);
// The whole number nearest the value.
inline QString GridWhole(double value)
{
    return GridFixed(value, 0);
}
// The ".00" form: a fixed number of decimals without the zero before the
// decimal point of a value below 1 (".15", "-.15", "1.25").
QString GridDecimals(double value, int decimals);
