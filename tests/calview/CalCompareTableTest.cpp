// The comparison's rows as the user reads them: which rows each model gets,
// the value texts, the differences after rounding to six significant digits,
// the shading and the steps that cannot be computed.

#include "calview/CalCompareTable.h"

#include "CalviewFixtures.h"
#include "calibration/CalibrationDataClass.h"
#include "support/TestEnvironment.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds comparison tables from pairs of a calibration and its loaded flag, and checks their rows,
// texts, differences, shading and failures without a window. The first calibration decides which
// rows exist and what the channels are called; the second fills its column, and the differences
// appear, only when its flag is set. A step that cannot be computed leaves its cell blank and adds
// an entry to the table's failures, which CalCompareFailureMessage turns into the text for the
// user. FindRow looks rows up by label, and its pointer is good only while the table lives.
const CalCompareRow* FindRow(const CalCompareTable& table, const QString& label, int occurrence = 0)
{
    for (const CalCompareRow& row : table.rows) {
        // The count drops only on a row whose label matches, since && skips the right side
        // otherwise. With occurrence 1 the first match lowers it to 0 and the second is returned.
        if (row.cells[ColParameter] == label && occurrence-- == 0)
            return &row;
    }
    ADD_FAILURE() << "no row " << label.toStdString();
    // A blank row that outlives the call, so callers can go on reading cells after the failure has
    // been recorded.
    static const CalCompareRow none;
    return &none;
}

// A prefix gathers numbered rows: "Fl. Offset" counts Fl. Offset1 to Fl. Offset5 in each channel
// that has them.
int CountRowsStartingWith(const CalCompareTable& table, const QString& prefix)
{
    int count = 0;
    for (const CalCompareRow& row : table.rows)
        count += row.cells[ColParameter].startsWith(prefix) ? 1 : 0;
    return count;
}

TEST(CalCompareTableTest, RowsFollowTheFirstCalibrationsModel)
{
    struct Case {
        const char* file; // "" for an empty calibration
        size_t rows;
        int flOffsetRows;
        int nomOffsetRows;
        int channelBlocks; // rows with a name in the channel column (an x-Corvo's channels have none)
    };
    // Ten rows are common to all models. A Lumivane-6 adds 27 for each of eight channels, 10 + 8 *
    // 27 = 226. The smaller Lumivanes lack the five Fl. Offset rows and add 22 a channel: 10 + 4 *
    // 22 = 98 and 10 + 3 * 22 = 76.
    const Case cases[] = {
        {"lumivane6.cal", 226, 40, 40, 8}, {"lumivane4.cal", 98, 0, 20, 4}, {"lumivane2.cal", 76, 0, 15, 3},
        {"acorvo.cal", 42, 0, 0, 2},       {"ccorvo.cal", 42, 0, 0, 2},     {"xcorvo.cal", 42, 0, 0, 0},
        {"fathra2.cal", 10, 0, 0, 0},      {"nerio8.cal", 10, 0, 0, 0},     {"", 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // An empty name has the terminating zero as its first character, which selects the empty
        // calibration instead of a fixture.
        const CalibrationDataClass cal = *c.file ? LoadCalFixture(c.file) : CalibrationDataClass();
        const CalCompareTable table = BuildCalCompareTable({cal, true}, {cal, true});
        EXPECT_EQ(table.rows.size(), c.rows);
        EXPECT_EQ(CountRowsStartingWith(table, "Fl. Offset"), c.flOffsetRows);
        EXPECT_EQ(CountRowsStartingWith(table, "Nom. Offset"), c.nomOffsetRows);
        // The channel name stands in one row of its block and is blank in the rest, so counting
        // filled cells counts the blocks.
        int blocks = 0;
        for (const CalCompareRow& row : table.rows)
            blocks += row.cells[ColChannel].isEmpty() ? 0 : 1;
        EXPECT_EQ(blocks, c.channelBlocks);
        EXPECT_TRUE(table.failures.isEmpty()) << table.failures.join(", ").toStdString();
        // Identical calibrations differ nowhere.
        for (const CalCompareRow& row : table.rows)
            EXPECT_EQ(row.cells[ColDifference], QString()) << row.cells[ColParameter].toStdString();
    }
}

TEST(CalCompareTableTest, ChannelBlocksAreNamedByTheFirstCalibration)
{
    const CalibrationDataClass lumivane = LoadCalFixture("lumivane6.cal");
    const CalCompareTable table = BuildCalCompareTable({lumivane, true}, {CalibrationDataClass(), false});
    // Indexes 0 to 9 are the common rows, so the first channel block starts at 10.
    EXPECT_EQ(table.rows[10].cells[ColChannel], "bb(470)");
    EXPECT_EQ(table.rows[10].cells[ColParameter], "Mu (Raw)");
    // The eighth block starts at 10 + 7 * 27 = 199.
    EXPECT_EQ(table.rows[10 + 7 * 27].cells[ColChannel], "chl(532)");
    // Rows 10 to 36 make up one whole block of 27 labels. The lambda is called on the spot so that
    // the list can be const.
    const QStringList firstBlock = [&] {
        QStringList labels;
        for (int i = 10; i < 37; ++i)
            labels << table.rows[i].cells[ColParameter];
        return labels;
    }();
    EXPECT_EQ(firstBlock.mid(0, 13),
              QStringList({"Mu (Raw)", "Mu Adjusted", "Temp Coeff.", "Gain1", "Gain2", "Gain3", "Gain4",
                           "Gain5", "Gain2/Gain1", "Gain3/Gain2", "Gain4/Gain3", "Gain5/Gain4", "Offset1"}));
    EXPECT_EQ(firstBlock.last(), "Fl. Offset5");

    const CalibrationDataClass corvo = LoadCalFixture("acorvo.cal");
    const CalCompareTable corvoTable = BuildCalCompareTable({corvo, true}, {corvo, false});
    // The second channel, index 1, starts at row 27, and its block runs to the end of the table:
    // rows 27 to 41, 15 in all.
    const CalCompareRow& attenuation = corvoTable.rows[27];
    EXPECT_EQ(attenuation.cells[ColChannel], corvo.name(1));
    EXPECT_EQ(attenuation.cells[ColParameter], "TrPure");
    EXPECT_EQ(corvoTable.rows.back().cells[ColParameter], "DepthCoef2");
}

TEST(CalCompareTableTest, OnlyTheFirstSlotLoadedFillsItsColumnAlone)
{
    const CalibrationDataClass cal = LoadCalFixture("lumivane4.cal");
    const CalibrationDataClass other = LoadCalFixture("lumivane6.cal");
    // The second calibration is another model with its flag down. Neither its values nor its
    // larger set of rows may show, so the flag decides and not the data.
    const CalCompareTable table = BuildCalCompareTable({cal, true}, {other, false});
    EXPECT_EQ(table.headings[ColCal1], "Cal 1: lumivane4.cal");
    EXPECT_EQ(table.headings[ColCal2], QString());
    EXPECT_EQ(table.headings[ColDifference], "Difference");
    for (const CalCompareRow& row : table.rows) {
        SCOPED_TRACE(row.cells[ColParameter].toStdString());
        EXPECT_FALSE(row.cells[ColCal1].isEmpty());
        EXPECT_EQ(row.cells[ColCal2], QString());
        EXPECT_EQ(row.cells[ColDifference], QString());
    }
}

// One field set differently in the two calibrations, and what the row shows.
struct DifferenceCase {
    const char* what;
    const char* label;
    // Gets two fresh calibrations that are already set to the same model, so a case only states
    // what matters to its row.
    std::function<void(CalibrationDataClass& first, CalibrationDataClass& second)> set;
    QString first, second, difference;
};

TEST(CalCompareTableTest, DifferencesCountFromSixSignificantDigits)
{
    using Cal = CalibrationDataClass;
    const DifferenceCase cases[] = {
        {"equal after rounding, single", "Depth Offset",
         [](Cal& a, Cal& b) {
             // A single shows all its digits, yet both values round to 1234.57 for the comparison,
             // so the cells differ while the difference stays blank.
             a.DepthOff = 1234.5671f;
             b.DepthOff = 1234.5674f;
         },
         "1234.5671", "1234.5674", ""},
        {"equal after rounding, double", "Mu (Raw)",
         [](Cal& a, Cal& b) {
             // A double is already shown with six digits, so here the two cells look the same too.
             a.SetMu(0, 0, 1234.5671);
             b.SetMu(0, 0, 1234.5674);
         },
         "1234.57", "1234.57", ""},
        {"absolute, slot 2 minus slot 1", "Depth Offset",
         [](Cal& a, Cal& b) {
             // 1.0 - 1.5 = -0.5, so the sign tells that slot 2 is the smaller.
             a.DepthOff = 1.5f;
             b.DepthOff = 1.0f;
         },
         "1.5", "1", "-0.5"},
        {"percent of slot 2", "Depth Coefficient",
         [](Cal& a, Cal& b) {
             // (2 - 1) / 2 = 50.0%; measured against slot 1 it would be 100%.
             a.DepthCal = 1;
             b.DepthCal = 2;
         },
         "1", "2", "50.0%"},
        {"percent when slot 2 is 0", "Depth Coefficient",
         [](Cal& a, Cal& b) {
             // A percentage of 0 has no value. The difference is left blank and, unlike a zero
             // gain, this is not listed as a failure.
             a.DepthCal = 1;
             b.DepthCal = 0;
         },
         "1", "0", ""},
        {"text, case counts", "Serial",
         [](Cal& a, Cal& b) {
             a.SerialNum = "LV120345";
             b.SerialNum = "lv120345";
         },
         "LV120345", "lv120345", "X"},
        {"mu referred to slot 1's temperature", "Mu Adjusted",
         [](Cal& a, Cal& b) {
             // Mu over gain 5 gives 1 / 2 = 0.5 in both. Slot 2 was calibrated two degrees higher,
             // so its value is corrected by 2 * 0.01 to 0.5 * 1.02 = 0.51, and 0.01 / 0.51 rounds
             // to 2.0%.
             a.SetMu(0, 0, 1);
             a.Setgain(0, 5, 2);
             a.bCalTemp = 20;
             b.SetMu(0, 0, 1);
             b.Setgain(0, 5, 2);
             b.bCalTemp = 22;
             b.SetbTempCoeff(0, 0.01);
         },
         "0.5", "0.51", "2.0%"},
        {"gain ratio", "Gain3/Gain2",
         [](Cal& a, Cal& b) {
             // Gain 2 keeps its initial 10, so the ratios are 100 / 10 = 10 and 105 / 10 = 10.5.
             // The difference is 0.5 / 10.5, or 4.8%.
             a.Setgain(0, 3, 100);
             b.Setgain(0, 3, 105);
         },
         "10", "10.5", "4.8%"},
    };
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Cal first;
        Cal second;
        // The channel rows exist only for a model that has channels; an empty calibration would
        // have no Mu or Gain rows to find.
        first.DeviceType = second.DeviceType = DeviceLumivane4;
        c.set(first, second);
        const CalCompareTable table = BuildCalCompareTable({first, true}, {second, true});
        const CalCompareRow* row = FindRow(table, c.label);
        EXPECT_EQ(row->cells[ColCal1], c.first);
        EXPECT_EQ(row->cells[ColCal2], c.second);
        EXPECT_EQ(row->cells[ColDifference], c.difference);
        EXPECT_TRUE(table.failures.isEmpty());
    }
}

TEST(CalCompareTableTest, ADivisionByAZeroGainIsAFailingStepAndFillingGoesOn)
{
    CalibrationDataClass first;
    CalibrationDataClass second;
    first.DeviceType = second.DeviceType = DeviceLumivane4;
    first.SetMu(0, 0, 1);
    // Gain 5 is the divisor of the adjusted mu but the dividend of Gain5/Gain4. The first
    // therefore fails, while the second is a plain 0.
    first.Setgain(0, 5, 0);
    second.SetMu(0, 0, 1);

    const CalCompareTable table = BuildCalCompareTable({first, true}, {second, true});
    const CalCompareRow* adjusted = FindRow(table, "Mu Adjusted");
    EXPECT_EQ(adjusted->cells[ColCal1], QString());
    // Slot 2 keeps its initial gain 5 of 10000, so 1 / 10000 is shown.
    EXPECT_EQ(adjusted->cells[ColCal2], "0.0001");
    EXPECT_EQ(adjusted->cells[ColDifference], QString());
    // One zero gives two failures in the order they happen: the division, then the difference,
    // which finds a blank cell where it needs a number.
    EXPECT_EQ(table.failures, QStringList({"Error11 (Division by zero)", "Error13 (Type mismatch)"}));
    EXPECT_EQ(table.rows.size(), 98u);
    EXPECT_EQ(FindRow(table, "Gain5/Gain4")->cells[ColCal1], "0");
    // Each failure has its own line, and the advice follows the last one only, after two spaces.
    EXPECT_EQ(CalCompareFailureMessage(table.failures),
              "Error11 (Division by zero) occurred while loading file.\n"
              "Error13 (Type mismatch) occurred while loading file.  "
              "Loading will continue but the calibration may contain errors.");

    // With slot 2 not loaded there is no difference to fail.
    const CalCompareTable alone = BuildCalCompareTable({first, true}, {second, false});
    EXPECT_EQ(alone.failures, QStringList({"Error11 (Division by zero)"}));
    EXPECT_EQ(CalCompareFailureMessage(alone.failures),
              "Error11 (Division by zero) occurred while loading file.  "
              "Loading will continue but the calibration may contain errors.");
    // No failures give an empty text, without the advice.
    EXPECT_EQ(CalCompareFailureMessage({}), QString());
}

TEST(CalCompareTableTest, EveryFifthGridRowIsShaded)
{
    const CalibrationDataClass cal = LoadCalFixture("lumivane6.cal");
    const CalCompareTable table = BuildCalCompareTable({cal, true}, {cal, true});
    // The count runs through the whole grid and does not start again at a channel block. Index 4
    // is the fifth row and the first to be shaded.
    for (size_t i = 0; i < table.rows.size(); ++i)
        EXPECT_EQ(table.rows[i].shaded, (i + 1) % 5 == 0) << "grid row " << i + 1;
}

TEST(CalCompareTableTest, CalibrationTimesShowAsDaysDateAndTime)
{
    // The time rows are among the ten common ones, so no model needs to be set.
    CalibrationDataClass first;
    CalibrationDataClass second;
    first.CalTime = 42000.5;   // 2014-12-27 12:00
    second.CalTime = 42000.75; // the same day, 18:00
    const CalCompareTable table = BuildCalCompareTable({first, true}, {second, true});
    // Day numbers too count from six significant digits: 42000.8 - 42000.5.
    EXPECT_EQ(FindRow(table, "Cal Time (days)")->cells[ColDifference], "0.3");
    EXPECT_EQ(FindRow(table, "Cal Date")->cells[ColDifference], QString());
    EXPECT_EQ(FindRow(table, "Cal Time")->cells[ColCal1], "12:00:00");
    // Times of day are compared as text, so a change is marked with X and not given as an amount.
    EXPECT_EQ(FindRow(table, "Cal Time")->cells[ColDifference], "X");

    // A time no calendar can show is a failing step, not a crash.
    second.CalTime = 1e300;
    const CalCompareTable odd = BuildCalCompareTable({first, true}, {second, true});
    EXPECT_EQ(FindRow(odd, "Cal Date")->cells[ColCal2], QString());
    // The same failure is listed twice and not merged. The blank date adds no type mismatch, since
    // a text row does not need a number.
    EXPECT_EQ(odd.failures, QStringList({"Error6 (Overflow)", "Error6 (Overflow)"}));
}

TEST(CalCompareTableTest, RegionalNumbersReadBackWithADecimalComma)
{
    // Must be in force before the table is built, because the cell texts are made then.
    ScopedLocale comma(DecimalCommaLocale());
    CalibrationDataClass first;
    CalibrationDataClass second;
    first.DepthOff = 1.25f;
    second.DepthOff = 1.5f;
    const CalCompareTable table = BuildCalCompareTable({first, true}, {second, true});
    const CalCompareRow* row = FindRow(table, "Depth Offset");
    EXPECT_EQ(row->cells[ColCal1], "1,25");
    // 1.5 - 1.25 = 0.25, written with a comma like the cells. A comma that could not be read back
    // would leave this blank and add a failure.
    EXPECT_EQ(row->cells[ColDifference], "0,25");
    EXPECT_TRUE(table.failures.isEmpty());
}

} // namespace
