/*
 * Turns an exception into a number and a description by testing its dynamic type, then builds the
 * mu procedure's message from the pair. An exception that matches no tested type falls through to
 * number 5 with its own text.
 */
#include "calprocedures/ProcedureErrors.h"

#include "util/ConversionUtils.h"

#include <new>
#include <stdexcept>

ProcedureError ProcedureErrorOf(const std::exception& error)
{
    if (const auto* conversion = dynamic_cast<const ConversionError*>(&error)) {
        // Any kind other than Overflow is reported as a type mismatch.
        return conversion->kind() == ConversionError::Overflow
                   ? ProcedureError{6, QStringLiteral("Overflow")}
                   : ProcedureError{13, QStringLiteral("Type mismatch")};
    }
    if (dynamic_cast<const std::out_of_range*>(&error))
        return {9, QStringLiteral("Subscript out of range")};
    // The calibration raises it for a gain it would have to divide by zero.
    if (dynamic_cast<const std::domain_error*>(&error))
        return {11, QStringLiteral("Division by zero")};
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return {7, QStringLiteral("Out of memory")};
    // The text of what() is read in the system's 8-bit encoding; an empty one gets the fixed
    // wording, so the message's parentheses are not left empty.
    const QString what = QString::fromLocal8Bit(error.what());
    return {5, what.isEmpty() ? QStringLiteral("Invalid procedure call or argument") : what};
}

QString MuErrorMessage(bool starting, const std::exception& error)
{
    const ProcedureError reported = ProcedureErrorOf(error);
    return (starting ? QStringLiteral("Can't start Mu because of error ")
                     : QStringLiteral("Can't continue Mu because of error ")) +
           QString::number(reported.number) + QStringLiteral(" (") + reported.description +
           QStringLiteral("). Save your data before trying again.");
}
