#include "datafiles/SingleTextVector.h"
#include "datafiles/DataLineText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string OneByOne(const std::vector<double>& values, size_t first, size_t count)
{
    std::string text;
    char number[DataNumberRoom];
    for (size_t i = first; i < first + count; ++i) {
        text.append(number, WriteSingle(number, values[i]));
        text += ',';
    }
    return text;
}

// Singles around every power of ten the vector form handles and beyond it:
// the power itself, its neighbours, and the largest singles below it, which
// round up to it at seven digits; also the halves between two seven-digit
// texts, exactly representable from 2^23 up.
std::vector<double> Boundaries()
{
    std::vector<double> values;
    for (int k = -12; k <= 8; ++k) {
        const float power = float(std::pow(10.0, k));
        float below = power;
        float above = power;
        for (int step = 0; step < 12; ++step) {
            values.push_back(below);
            values.push_back(-above);
            below = std::nextafter(below, 0.0f);
            above = std::nextafter(above, 1e30f);
        }
        values.push_back(std::pow(10.0, k) * 0.99999995);
    }
    for (double half = 8388608.5; half < 8388620; half += 1)
        values.push_back(half);
    values.insert(values.end(), {0.0, -0.0, 1e39, -1e39, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), 1e-45, 0x1.7p-34, 0x1p-33,
                                 0x1.fffffep-34, 9999999.0, 9999999.5, 1e7});
    return values;
}

// A spread of every single's bit patterns: each binade of both signs many
// times, the special ones included.
std::vector<double> BitPatterns()
{
    std::vector<double> values;
    for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 9973)
        values.push_back(double(std::bit_cast<float>(uint32_t(bits))));
    return values;
}

// The vector form gives the scalar text for each number, in runs of every
// length from 1 to 40 (whole and partial blocks, and pairs of blocks), in a
// buffer of exactly the room it asks for, so that a write beyond it fails
// under AddressSanitizer. With the plain forms forced, or on a processor
// without the vector registers, this checks the plain form taken there.
TEST(SingleTextVector, GivesTheScalarTextOfEveryNumberInRunsOfAnyLength)
{
    for (const std::vector<double>& values : {Boundaries(), BitPatterns()}) {
        size_t length = 1;
        int mismatches = 0;
        for (size_t first = 0; first < values.size(); first += length, length = length % 40 + 1) {
            const size_t count = std::min(length, values.size() - first);
            std::vector<char> room(VectorSingleFieldsRoom(count));
            const char* end = WriteSingleFields(room.data(), values.data() + first, count);
            const std::string text(room.data(), size_t(end - room.data()));
            const std::string expected = OneByOne(values, first, count);
            if (text != expected && ++mismatches <= 5)
                ADD_FAILURE() << "run of " << count << " from " << values[first] << ":\n  " << text << "\n  "
                              << expected;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

} // namespace
