#pragma once
// Number text of the data lines of calibrated (".dat") and decimal (".dec")
// files: "." as decimal point whatever the regional settings, no blanks, no
// group separators; doubles with up to 15 significant digits, singles with up
// to 7. The lines are built as Latin-1 bytes because a conversion writes
// millions of them.

#include <QByteArray>
#include <cstdint>

// The text written for a value that cannot be computed. The program marks such
// values with 1E+308, which no single-precision column can hold; writing the
// marker itself keeps every line complete and every column a number that
// reads back as the marker.
inline constexpr char DatNotComputedText[] = "1E+308";

// Values that are not finite, or that lie outside the range of their column
// (a single holds about 3.4E+38), are written as DatNotComputedText.
void AppendDouble(QByteArray& line, double value);
void AppendSingle(QByteArray& line, double value);
void AppendInteger(QByteArray& line, int64_t value);

// The same, each followed by ",".
void AppendDoubleField(QByteArray& line, double value);
void AppendSingleField(QByteArray& line, double value);
void AppendIntegerField(QByteArray& line, int64_t value);

inline void AppendLineEnd(QByteArray& line)
{
    line.append("\r\n", 2);
}
