#pragma once
// The number and description an error that ends a procedure's step is
// reported with, as the mu procedure's messages carry them: 9 for an index
// out of its range, 6 for an overflow, 11 for a division by zero, 13 for a
// text that is not a number, 7 when memory ran out, and 5 for anything
// else.

#include <QString>
#include <exception>

struct ProcedureError {
    int number = 0;
    QString description;
};

ProcedureError ProcedureErrorOf(const std::exception& error);

// "Can't start Mu because of error 9 (Subscript out of range). Save your
// data before trying again." (starting) or the same with "continue".
QString MuErrorMessage(bool starting, const std::exception& error);
