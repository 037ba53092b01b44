/*
 * Checks the two steps that sort a raw sensor line: VerifyLineChecksum on its own, then
 * GetLineType, which classifies "*" records by letter once the checksum holds and other lines
 * mainly by their number of commas. The type tests hand tables to ExpectTypes. Many rows spoil a
 * single property of an otherwise good line, so that only the rule under test can reject it.
 */
#include "LineTestLines.h"
#include "processing/LineTypes.h"

#include <gtest/gtest.h>

using namespace testlines;

namespace {

struct TypeCase {
    const char* what;
    QString line;
    LineType expected;
};

// The line itself is printed next to the label because some rows have an empty label.
void ExpectTypes(const std::vector<TypeCase>& cases)
{
    for (const TypeCase& c : cases)
        EXPECT_EQ(GetLineType(c.line), c.expected) << c.what << ": " << c.line.toStdString();
}

// Takes a copy, so the shared constants stay intact. The line must not be empty, since the index
// would then be -1.
QString WithLastCharacter(QString line, QChar c)
{
    line[line.size() - 1] = c;
    return line;
}

} // namespace

TEST(LineChecksum, AcceptsTheSumWithOrWithoutTheLeadingCharacter)
{
    // The "*" is 0x2A, so StarD's sum of 64 becomes 8E when it is included. Changing the last
    // digit to 5 gives 65, which matches neither sum.
    EXPECT_TRUE(VerifyLineChecksum(StarD));
    EXPECT_TRUE(VerifyLineChecksum(StarDWithStarInSum));
    EXPECT_FALSE(VerifyLineChecksum(WithLastCharacter(StarD, u'5')));
    // Lower-case checksum digits are as good as upper-case ones.
    EXPECT_TRUE(VerifyLineChecksum(WithLastCharacter(StarDWithStarInSum, u'e')));
}

TEST(LineChecksum, RejectsLinesWithoutTwoHexadecimalDigitsAtTheEnd)
{
    EXPECT_FALSE(VerifyLineChecksum(QString()));
    EXPECT_FALSE(VerifyLineChecksum(QStringLiteral("0")));
    // "*D" alone would otherwise pass: no characters sum to 0.
    EXPECT_FALSE(VerifyLineChecksum(QStringLiteral("*D")));
    EXPECT_FALSE(VerifyLineChecksum(QStringLiteral("*D5F5E10000")));
    // Body sums to 0x44 ("D"), but "4z" is no checksum.
    EXPECT_FALSE(VerifyLineChecksum(QStringLiteral("*D4z")));
    // The shortest line accepted here: one summed character and two digits. The checksum test
    // knows nothing of record lengths.
    EXPECT_TRUE(VerifyLineChecksum(QStringLiteral("*D44")));
}

TEST(LineChecksum, LongLinesOfHighCharactersDoNotOverflowTheSum)
{
    // 200000 characters of code 255: far beyond a 16-bit sum.
    QString line = QStringLiteral("*") + QString(200000, QChar(0xFF));
    // The sum is 51,000,000, whose low byte is C0, or EA with the "*" added. The second check
    // appends C1, which fits neither.
    const unsigned sum = 200000u * 255u;
    EXPECT_TRUE(VerifyLineChecksum(line + QString::asprintf("%02X", sum % 256)));
    EXPECT_FALSE(VerifyLineChecksum(line + QString::asprintf("%02X", (sum + 1) % 256)));
}

TEST(LineType, StarRecordsByTheirLetterWhenTheChecksumHolds)
{
    // Rows with a bad letter or a missing star carry a valid checksum, so only the letter or star
    // can reject them. The corrupted row turns the E at index 5 into 0, which lowers the sum by
    // 0x15 while the old digits 64 stay. It edits a copy because replace works in place.
    ExpectTypes({
        {"*D", StarD, LineStarD},
        {"*D, \"*\" in the sum", StarDWithStarInSum, LineStarD},
        {"*D, wrong checksum", WithLastCharacter(StarD, u'5'), LineNotData},
        {"*D, corrupted field", QString(StarD).replace(5, 1, u'0'), LineNotData},
        {"*T", StarT, LineStarT},
        {"*H", StarH, LineStarH},
        {"*V", StarV, LineStarV},
        {"*A", StarA, LineStarA},
        {"*C", StarC, LineStarC},
        {"*I", StarI, LineStarI},
        {"unknown letter", WithChecksum(QStringLiteral("*X5F5E1000")), LineNotData},
        {"lower-case letter", WithChecksum(QStringLiteral("*d5F5E1000")), LineNotData},
        {"no star", WithChecksum(QStringLiteral("#D5F5E1000")), LineNotData},
        {"star alone", QStringLiteral("*"), LineNotData},
        {"empty", QString(), LineNotData},
    });
}

TEST(LineType, DecimalRecordsByTheirCommaCount)
{
    // A distance in front adds one comma, hence 5 and 6 for Corvo and 53 and 54 for Lumivane. Each
    // Nerio long form has seven commas more than its short form, for instance 8 and 15. Lines with
    // 12 commas have their own test, as the count does not settle them.
    ExpectTypes({
        {"5 commas", CommaLine(5), LineCorvoDecShort},
        {"6 commas", CommaLine(6), LineCorvoDecDistance},
        {"13 commas", CommaLine(13), LineCorvoDecDistance},
        {"11 commas", CommaLine(11), LineCorvoDecLong},
        {"53 commas", CommaLine(53), LineLumivaneDec},
        {"54 commas", CommaLine(54), LineLumivaneDecDistance},
        {"15 commas", CommaLine(15), LineNerioLong2},
        {"19 commas", CommaLine(19), LineNerioLong4},
        {"23 commas", CommaLine(23), LineNerioLong6},
        {"27 commas", CommaLine(27), LineNerioLong8},
        {"8 commas", CommaLine(8), LineNerioShort2},
        {"16 commas", CommaLine(16), LineNerioShort6},
        {"20 commas", CommaLine(20), LineNerioShort8},
        {"7 commas", CommaLine(7), LineNotData},
        {"no comma", QStringLiteral("12.5"), LineNotData},
        {"real records", LumivaneDecimal, LineLumivaneDec},
        {"", CorvoShort, LineCorvoDecShort},
        {"", CorvoLong, LineCorvoDecLong},
        {"", Nerio4Short, LineNerioShort4},
        {"", Nerio4Long, LineNerioLong4},
    });
}

// A mu-curve line: the distance, a comma and the sensor's answer as it came,
// which may be a "*" record (a Lumivane's "*V"). Only a whole sample record
// behind a number makes one.
TEST(LineType, ADistanceBeforeAStarSampleRecordMakesAMuCurveLine)
{
    // In the row without a star, mid(1, 29) drops both the star and the two checksum digits of the
    // 32-character record. WithChecksum skips the first character, so the "#" leaves the sum valid
    // and only the missing star counts.
    ExpectTypes({
        {"*D", QStringLiteral("0.0127,") + StarD, LineLumivaneDecDistance},
        {"*T", QStringLiteral(".05,") + StarT, LineLumivaneDecDistance},
        {"*V", QStringLiteral("0,") + StarV, LineLumivaneDecDistance},
        {"*A", QStringLiteral("0.25,") + StarA, LineCorvoDecDistance},
        {"*C", QStringLiteral("1,") + StarC, LineCorvoDecDistance},
        {"*H carries no sample", QStringLiteral("0.25,") + StarH, LineNotData},
        {"*I carries no sample", QStringLiteral("0.25,") + StarI, LineNotData},
        {"wrong checksum", QStringLiteral("0.25,") + WithLastCharacter(StarV, u'5'), LineNotData},
        {"no star before the letter", QStringLiteral("0.25,") + WithChecksum(u'#' + StarA.mid(1, 29)),
         LineNotData},
        {"text for a distance", QStringLiteral("d,") + StarV, LineNotData},
        {"no comma", QStringLiteral("0.25") + StarV, LineNotData},
        {"two fields before it", QStringLiteral("0.25,1,") + StarV, LineNotData},
    });
}

TEST(LineType, TwelveCommasAreToldApartByTheirDots)
{
    // A Corvo long record with a field added in front also reaches 12 commas, the count of a
    // Nerio-4 short record. The sample records differ clearly in dots, eight in CorvoLong against
    // one in Nerio4Short, and the boundary lies between five and six.
    ExpectTypes({
        {"no dot", CommaLine(12), LineNerioShort4},
        {"five dots", QStringLiteral("1.5,2.5,3.5,4.5,5.5,6,7,8,9,10,11,12,13"), LineNerioShort4},
        {"six dots", QStringLiteral("1.5,2.5,3.5,4.5,5.5,6.5,7,8,9,10,11,12,13"), LineCorvoDecLong},
    });
}

TEST(LineType, OnlyNumericLinesAreDecimalRecordsExceptWith54Commas)
{
    // A sign must be followed by a number, and a leading blank is refused. With 54 commas the
    // first field is not checked, so callers cannot take LineLumivaneDecDistance as proof that the
    // line starts with a numeric distance.
    ExpectTypes({
        {"starts with a minus", CommaLine(5, QStringLiteral("-.5")), LineCorvoDecShort},
        {"starts with a plus", CommaLine(5, QStringLiteral("+3")), LineCorvoDecShort},
        {"plus then a letter", CommaLine(5, QStringLiteral("+x")), LineNotData},
        {"starts with a blank", CommaLine(5, QStringLiteral(" 5")), LineNotData},
        {"starts with text", CommaLine(53, QStringLiteral("Cast")), LineNotData},
        {"54 commas after text", CommaLine(54, QStringLiteral("Distance")), LineLumivaneDecDistance},
        {"54 commas after a bad record", CommaLine(54, QStringLiteral("*D00")), LineLumivaneDecDistance},
    });
}
