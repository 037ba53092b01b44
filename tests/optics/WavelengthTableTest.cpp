/*
 * Checks the interpolation of a value from a text file of number pairs, the cache in front of such
 * files, and the parser for a single line. Expected values are linear between two pairs and equal
 * to the nearest end pair outside them, while a table that cannot be used answers infinity. Some
 * tests read prepared data files, others write their own into a temporary directory. The cache
 * test moves a manual clock forward, because a changed file is noticed only after some time has
 * passed.
 */
#include "optics/WavelengthTable.h"
#include "support/ManualSteadyClock.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct LookupCase {
    const char* file;
    double x;
    float expected;
};

// GoogleTest finds this overload through the argument's type and uses it to name the parameter in
// its output; without it the struct would be printed as raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.file << " at " << c.x;
}

class InterpolateFromFileTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(InterpolateFromFileTest, AnswersTheTableValue)
{
    const LookupCase& c = GetParam();
    EXPECT_FLOAT_EQ(InterpolateFromFile(TestDataPath(c.file), c.x), c.expected) << c.file << " at " << c.x;
}

INSTANTIATE_TEST_SUITE_P(Tables, InterpolateFromFileTest,
                         ::testing::Values(
                             // Between, before, after and on the pairs.
                             LookupCase{"wavelength_table_two_pairs.csv", 450, 0.2f},
                             LookupCase{"wavelength_table_two_pairs.csv", 350, 0.1f},
                             LookupCase{"wavelength_table_two_pairs.csv", 600, 0.3f},
                             LookupCase{"wavelength_table_two_pairs.csv", 500, 0.3f},
                             LookupCase{"wavelength_table_two_pairs.csv", 400, 0.1f},
                             LookupCase{"wavelength_table_two_pairs.csv", 425, 0.15f},
                             // Reading stops at the first line that is not a pair: the 600 nm line
                             // behind it is never reached.
                             LookupCase{"wavelength_table_bad_third_line.csv", 450, 0.2f},
                             LookupCase{"wavelength_table_bad_third_line.csv", 550, 0.3f},
                             LookupCase{"wavelength_table_bad_third_line.csv", 700, 0.3f},
                             // Later intervals of a longer table with CR LF line ends.
                             LookupCase{"wavelength_table_astar.csv", 475, 0.04f},
                             LookupCase{"wavelength_table_astar.csv", 450, 0.03f},
                             LookupCase{"wavelength_table_astar.csv", 410, 0.022f},
                             LookupCase{"wavelength_table_astar.csv", 900, 0.05f}));

// The parameterised cases are registered under the prefix "Tables/", so plain tests can use the
// same suite name beside them.
TEST(InterpolateFromFileTest, UnusableTablesAnswerInfinity)
{
    QTemporaryDir dir;
    for (const QString& path :
         {TestDataPath("wavelength_table_heading.csv"), TestDataPath("wavelength_table_one_line.csv"),
          TestDataPath("no_such_table.csv"), QString(), dir.path()}) {
        // One x below, one inside and one above the 400 to 500 range used elsewhere, so that no
        // branch for an end or an interval answers with a number.
        for (const double x : {350.0, 450.0, 600.0})
            EXPECT_EQ(InterpolateFromFile(path, x), INFINITY) << path.toStdString() << " at " << x;
    }
}

// Writes a table with the given bytes into a fresh file.
QString WriteTable(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    // The same name gives the same path, and Truncate drops the former contents, so a second call
    // replaces a table. The file is closed when the local QFile is destroyed, so the bytes are on
    // disk before the caller reads them.
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

TEST(InterpolateFromFileTest, ReadsEveryLineEnd)
{
    QTemporaryDir dir;
    // LF without an end after the last line, CR alone, and CR LF. At 475, halfway between 450 and
    // 500, the answer is (2 + 4) / 2 = 3, which needs the last two lines to be split correctly.
    const QByteArray tables[] = {"400,1\n450,2\n500,4", "400,1\r450,2\r500,4\r",
                                 "400,1\r\n450,2\r\n500,4\r\n"};
    for (int i = 0; i < 3; ++i) {
        const QString path = WriteTable(dir, QStringLiteral("t%1.csv").arg(i), tables[i]);
        EXPECT_FLOAT_EQ(InterpolateFromFile(path, 475), 3.0f) << tables[i].toStdString();
    }
}

TEST(InterpolateFromFileTest, AnOverlongTableKeepsOnlyWholeLines)
{
    // More than the reader takes in, in lines of 1000 bytes whose y stands
    // behind many blanks: a line cut in the blanks would read as y = 0.
    QTemporaryDir dir;
    // Each line is 5 + 1 + 986 + 7 + 1 = 1000 bytes. The loop stops after 5243 lines, at x =
    // 15242, so x keeps its five digits and the line length stays constant.
    QByteArray bytes;
    for (int x = 0; bytes.size() < 5 * 1024 * 1024; ++x)
        bytes += QByteArray::number(10000 + x) + ',' + QByteArray(986, ' ') + "1234567\n";
    const QString path = WriteTable(dir, QStringLiteral("long.csv"), bytes);
    EXPECT_FLOAT_EQ(InterpolateFromFile(path, 10000), 1234567.0f);
    // Far beyond the last pair the last y is the answer, so this is the check that would show a
    // line cut short at the end.
    EXPECT_FLOAT_EQ(InterpolateFromFile(path, 1e9), 1234567.0f);
}

TEST(WavelengthTableCacheTest, ReadsAFileOnceAndAgainWhenItChanges)
{
    QTemporaryDir dir;
    ManualSteadyClock clock;
    const QString path = WriteTable(dir, QStringLiteral("a.csv"), "400,0.1\n500,0.3\n");
    const WavelengthLookup first = LookUpWavelengthTable(path, 450);
    EXPECT_FLOAT_EQ(first.value, 0.2f);
    // An equal tableLoad shows that these eleven lookups were answered from the same reading of
    // the file.
    for (int wavelength = 400; wavelength <= 500; wavelength += 10)
        EXPECT_EQ(LookUpWavelengthTable(path, wavelength).tableLoad, first.tableLoad);

    // The new text is 12 bytes long against 16 before, so the size changes even if both writes
    // carry the same time stamp. At 450 it gives (1 + 3) / 2 = 2.
    WriteTable(dir, QStringLiteral("a.csv"), "400,1\n500,3\n");
    clock.Advance(400); // the file is looked at again after a short while
    const WavelengthLookup changed = LookUpWavelengthTable(path, 450);
    EXPECT_FLOAT_EQ(changed.value, 2.0f);
    EXPECT_NE(changed.tableLoad, first.tableLoad);

    QFile::remove(path);
    clock.Advance(400);
    // Once the file is gone, the 2.0 read earlier must not be given out any more.
    EXPECT_EQ(InterpolateFromFile(path, 450), INFINITY);
}

struct PairCase {
    const char* text;
    bool isPair;
    double x;
    double y;
};

TEST(ParseNumberPairTest, AcceptsOnlyTwoNumbersAroundTheFirstComma)
{
    // Blanks may surround a number but not split it, as "4 00" shows. In "400,5,6" the split is at
    // the first comma, which leaves "5,6", and that is not a number.
    const PairCase cases[] = {
        {"400,5", true, 400, 5},
        {" 412.5 , .0375 ", true, 412.5, 0.0375},
        {"1e2,-3.5E-1", true, 100, -0.35},
        {",5", false, 0, 0},
        {"400,", false, 0, 0},
        {",", false, 0, 0},
        {"", false, 0, 0},
        {"400;5", false, 0, 0},
        {"400,5,6", false, 0, 0},
        {"nm,aStar", false, 0, 0},
        {"4 00,5", false, 0, 0},
        {"400,5 nm", false, 0, 0},
    };
    for (const PairCase& c : cases) {
        // No accepted case expects -1, so an output the parser leaves unwritten is noticed.
        double x = -1;
        double y = -1;
        EXPECT_EQ(ParseNumberPair(QString::fromLatin1(c.text), x, y), c.isPair) << c.text;
        // For refused text only the return value is checked; callers should not rely on what x and
        // y hold then.
        if (c.isPair) {
            EXPECT_DOUBLE_EQ(x, c.x) << c.text;
            EXPECT_DOUBLE_EQ(y, c.y) << c.text;
        }
    }
}

} // namespace
