// Texts the procedures show: the ".00" numbers of the gain grid's Err%
// column and the error the mu steps end with.

#include "calprocedures/GridNumbers.h"
#include "calprocedures/ProcedureErrors.h"
#include "support/TestEnvironment.h"
#include "util/ConversionUtils.h"

#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

// Checks two formatters by calling them directly with fixed inputs, with no window or sensor
// involved. One test turns numbers into grid texts, first with a decimal point and then with a
// comma; the other feeds exceptions in and compares the error number and description that come
// out, as a whole message and as a bare pair.
TEST(ProcedureTexts, DecimalsWithoutALeadingZero)
{
    // The zero before the decimal mark goes even after a minus sign, while two decimals are filled
    // up: 0 gives ".00".
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.153, ".15"},  {0.0, ".00"},      {-0.25, "-.25"},
                 {1.234, "1.23"}, {10.005, "10.01"}, {100, "100.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(GridDecimals(c.value, 2), QLatin1String(c.text)) << c.value;
    // Set only after the table, whose expected texts contain points.
    const ScopedLocale comma(DecimalCommaLocale());
    EXPECT_EQ(GridDecimals(0.153, 2), ",15");
    EXPECT_EQ(GridDecimals(2.5, 2), "2,50");
}

TEST(ProcedureTexts, AMuStepEndsWithTheErrorsNumber)
{
    EXPECT_EQ(
        MuErrorMessage(true, std::out_of_range("gain pair out of range")),
        "Can't start Mu because of error 9 (Subscript out of range). Save your data before trying again.");
    EXPECT_EQ(MuErrorMessage(false, ConversionError(ConversionError::Overflow, "too big")),
              "Can't continue Mu because of error 6 (Overflow). Save your data before trying again.");
    // The runtime_error keeps its own text, under number 5; the conversion error's "x" gives way
    // to the fixed text of number 13.
    const struct {
        int number;
        QString description;
        ProcedureError error;
    } cases[] = {
        {13, "Type mismatch", ProcedureErrorOf(ConversionError(ConversionError::InvalidArgument, "x"))},
        {11, "Division by zero", ProcedureErrorOf(std::domain_error("Division by zero"))},
        {7, "Out of memory", ProcedureErrorOf(std::bad_alloc())},
        {5, "chart unreadable", ProcedureErrorOf(std::runtime_error("chart unreadable"))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.number, c.number);
        EXPECT_EQ(c.error.description, c.description);
    }
}
