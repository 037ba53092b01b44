#pragma once
// Reading a calibrated data file back: its data lines one at a time, and the
// comma-separated names of its "[Channels]" section.
//
// Every data line is read on its own: a line cut short, or one with more
// columns than its sensor's (beta columns), never shifts the values of the
// lines after it.

#include "processing/CalibratedSample.h"
#include "util/InstUtils.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

// The numbers of one data line in column order: Time, Depth, then the
// sensor's columns. A column that is empty or not a number is marked
// missing.
struct DatLineValues {
    static constexpr int MaxColumns = 40;
    std::array<double, MaxColumns> value{};
    std::array<bool, MaxColumns> present{};
    int count = 0; // columns seen, at most MaxColumns

    bool Has(int column) const { return column >= 0 && column < count && present[std::size_t(column)]; }
    double At(int column) const { return Has(column) ? value[std::size_t(column)] : 0.0; }
};

// Splits a data line at its commas and reads each column as a number written
// with "."; false when the line holds no numeric time and depth. A caller
// that needs only the first `columns` columns has no more read.
bool ReadDatLineValues(QStringView line, DatLineValues& values, int columns = DatLineValues::MaxColumns);

// The columns of the model's data lines in front of the beta columns: Time,
// Depth and the columns of a line written without beta. A chart shows none
// of the beta columns, which are half of a Lumivane line.
int DatColumnsBeforeBeta(DeviceType deviceType);

// The calibrated sample a data line of the model holds: each column back in
// the field the writer took it from (DatFileWriter.h), at the precision the
// file keeps; a column the line lacks reads as NaN. Every channel counts as
// valid: the file keeps the values as they were.
CalibratedSample DatLineSample(const DatLineValues& line, DeviceType deviceType);

// The fields of a header line separated by commas. A field written between
// double quotes loses them, keeps its blanks and may hold commas and quotes;
// any other field is trimmed, and a quote in it is part of its text.
QStringList SplitQuotedFields(QStringView line);
