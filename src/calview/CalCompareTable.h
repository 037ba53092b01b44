#pragma once
// The rows of the calibration comparison: one parameter a row, the value of
// each calibration and whether and by how much the second differs from the
// first. Which rows there are depends on the first calibration's model alone.
//
// Values are the texts the user reads, in the regional number format; a
// difference is worked out from those texts read back, so that two values
// that look the same after rounding to six significant digits count as equal.
// A value that cannot be computed (a division by a zero gain) leaves its cell
// empty and is recorded as a failing step; the rows after it are built all
// the same.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class CalibrationDataClass;

enum CalCompareColumn { ColChannel = 0, ColParameter = 1, ColCal1 = 2, ColCal2 = 3, ColDifference = 4 };
constexpr int CalCompareColumns = 5;

// A calibration in one of the comparison's two slots; a slot that is not
// loaded shows nothing (slot 2) or is compared with nothing (slot 1).
struct CalCompareSlot {
    const CalibrationDataClass& calibration;
    bool loaded = false;
};

struct CalCompareRow {
    std::array<QString, CalCompareColumns> cells;
    // Every fifth row of the grid, counting the heading row as row 0, is
    // shaded so the eye can follow a row across.
    bool shaded = false;
};

struct CalCompareTable {
    std::array<QString, CalCompareColumns> headings;
    std::vector<CalCompareRow> rows;
    // One entry per failing step, in order: "Error11 (Division by zero)".
    QStringList failures;
};

CalCompareTable BuildCalCompareTable(const CalCompareSlot& slot1, const CalCompareSlot& slot2);

// The one message that tells the user about the failing steps of a table;
// "" when none failed. Each kind of failure is named once.
QString CalCompareFailureMessage(const QStringList& failures);
