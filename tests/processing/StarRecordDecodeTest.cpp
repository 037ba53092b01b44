/*
 * Feeds complete "*" text records to DecodeDataLine and to the housekeeping, voltage and aux
 * decoders, and compares the results field by field or as whole structures. A sample is updated in
 * place: a decoder overwrites what its line carries and leaves the rest, so many tests plant a
 * stale value first and check whether it survives. Most malformed lines are a good record cut or
 * edited and given a new checksum by WithChecksum, so that the refusal comes from the time or the
 * length. A false result does not always mean an untouched sample, as the "*I" test shows.
 */
#include "LineTestLines.h"
#include "processing/CorvoDecoders.h"
#include "processing/LineDecoder.h"
#include "processing/LineFields.h"
#include "processing/LineTypes.h"
#include "processing/LumivaneDecoders.h"
#include "util/InstUtils.h"

#include <gtest/gtest.h>

using namespace testlines;

namespace {

// Channel arrays such as Signal have an index 8 too, while these records carry eight channels, so
// comparisons take the first eight. N must be at least 8, or the range would run past the end of
// the array.
template <typename T, std::size_t N> std::vector<T> FirstEight(const std::array<T, N>& values)
{
    return std::vector<T>(values.begin(), values.begin() + 8);
}

} // namespace

TEST(StarRecordDecode, DLineGivesTimeCountsGainsDepthTemperatureAndStatus)
{
    RawSample sample{};
    // The stale 77 shows that a "*D" line, which carries no hundredths, sets them to 0 and does
    // not keep those of an earlier sample.
    sample.Hundredths = 77;
    ASSERT_TRUE(DecodeDataLine(StarD, DeviceLumivane6, sample));
    EXPECT_EQ(sample.DeviceType, DeviceLumivane6);
    EXPECT_EQ(sample.Time, 1600000000.0);
    EXPECT_EQ(sample.Hundredths, 0);
    // "FFFF" and "8000" are signed; lower-case digits read as upper-case.
    EXPECT_EQ(FirstEight(sample.Snorm), (std::vector<int32_t>{291, 1110, -1, -32768, 32767, 0, 10, 176}));
    EXPECT_EQ(FirstEight(sample.Gain), (std::vector<int16_t>{3, 10, 2, 15, 1, 1, 0, 0}));
    EXPECT_EQ(sample.Pressure, 4000.0f);
    EXPECT_EQ(sample.Temp, 20.0f);
    EXPECT_EQ(sample.Error, 5);
}

TEST(StarRecordDecode, TLineCarriesHundredthsAndShiftsTheRest)
{
    RawSample fromD{};
    RawSample fromT{};
    ASSERT_TRUE(DecodeDataLine(StarD, DeviceLumivane6, fromD));
    ASSERT_TRUE(DecodeDataLine(StarT, DeviceLumivane6, fromT));
    EXPECT_EQ(fromT.Hundredths, 50);
    // Hundredths is the one field allowed to differ. Once it is levelled, comparing whole samples
    // shows that the fields after the extra digits were read from their shifted columns.
    fromT.Hundredths = 0;
    EXPECT_EQ(fromT, fromD);
}

TEST(StarRecordDecode, VLineGivesRawCountsAndRatios)
{
    RawSample sample{};
    sample.Reference[8] = 5; // a stale channel 8 takes part in the ratio step
    sample.Signal[8] = 10;
    ASSERT_TRUE(DecodeDataLine(StarV, DeviceLumivane6, sample));
    EXPECT_EQ(sample.Time, 1600000000.0);
    EXPECT_EQ(sample.Signal[0], 0x1000);
    EXPECT_EQ(sample.SignalDark[0], 0x100);
    EXPECT_EQ(sample.Reference[0], 0x2000);
    EXPECT_EQ(sample.ReferenceDark[0], 0x200);
    EXPECT_EQ(sample.BBgnd[0], 0x10);
    // Channel 7 should read 0x1777. A value unlike channel 0's shows up a decoder that repeats or
    // skips columns.
    EXPECT_EQ(sample.Signal[7], 0x1000 + 7 * 0x111);
    EXPECT_EQ(sample.ReferenceDark[7], 0x207);
    EXPECT_EQ(sample.BBgnd[7], 0x17);
    // Signal and dark counts are signed and the background is not: all bits set read as -1 in a
    // count but as 255 in BBgnd.
    EXPECT_EQ(sample.Signal[5], -1);
    EXPECT_EQ(sample.SignalDark[5], -32768);
    EXPECT_EQ(sample.BBgnd[5], 255);
    EXPECT_EQ(FirstEight(sample.Gain), (std::vector<int16_t>{3, 10, 2, 15, 1, 1, 0, 0}));
    EXPECT_EQ(sample.Pressure, -2.0f);
    // The monitor bytes of a "*V" line stay raw.
    EXPECT_EQ(sample.Temp, 150.0f);
    EXPECT_EQ(sample.Voltage, 123.0f);
    EXPECT_EQ(sample.Voltage2, 128.0f);
    EXPECT_EQ(sample.AuxValue, 12.0f);
    // A ratio is (signal - signal dark) / (reference - reference dark): here (0x1000 - 0x100) /
    // (0x2000 - 0x200) = 3840 / 7680 = 0.5.
    EXPECT_FLOAT_EQ(sample.Ratio[0], 0.5f);
    // The divisor would be 0, and the result must be 0, not infinity or NaN.
    EXPECT_EQ(sample.Ratio[3], 0.0f); // reference equals its dark count
    EXPECT_FLOAT_EQ(sample.Ratio[5], 32767.0f / 7680.0f);
    // The line has no channel 8, so the planted 10 / 5, with both darks 0, gives 2.
    EXPECT_FLOAT_EQ(sample.Ratio[8], 2.0f);
}

// A mu-curve line whose record is a "*" record gives that record's sample
// with the distance in centimetres, which the bare record leaves as it was.
TEST(StarRecordDecode, MuCurveLinesWithAStarRecordCarryTheDistance)
{
    struct Case {
        QString distance;
        QString record;
        DeviceType window;
        float centimetres;
    };
    // The distance is written in metres and stored in centimetres, so 0.0127 gives 1.27. A missing
    // leading zero, as in ".05", is accepted.
    for (const Case& c :
         {Case{"0.0127", StarD, DeviceLumivane6, 1.27f}, Case{".05", StarT, DeviceLumivane6, 5.0f},
          Case{"0.1524", StarV, DeviceLumivane4, 15.24f}, Case{"0.25", StarA, DeviceACorvo, 25.0f},
          Case{"1", StarC, DeviceCCorvo, 100.0f}}) {
        SCOPED_TRACE(c.record.left(2).toStdString());
        RawSample bare{};
        bare.Distance = 42;
        ASSERT_TRUE(DecodeDataLine(c.record, c.window, bare));
        RawSample mu{};
        mu.Distance = 42;
        ASSERT_TRUE(DecodeDataLine(c.distance + u',' + c.record, c.window, mu));
        EXPECT_FLOAT_EQ(mu.Distance, c.centimetres);
        EXPECT_EQ(bare.Distance, 42.0f);
        // With the distance levelled, the two samples must be identical: the prefix may not shift
        // or change any other field.
        bare.Distance = mu.Distance;
        EXPECT_EQ(mu, bare);
    }
    // A record cut short after its distance, its checksum holding, is no
    // sample, of either family.
    const struct {
        QString line;
        DeviceType window;
        LineType type;
    } cut[] = {
        {QStringLiteral("0.1,") + WithChecksum(StarV.left(100)), DeviceLumivane4, LineLumivaneDecDistance},
        {QStringLiteral("0.1,") + WithChecksum(StarA.left(20)), DeviceACorvo, LineCorvoDecDistance},
        {QStringLiteral("0.1,") + WithChecksum(StarC.left(12)), DeviceCCorvo, LineCorvoDecDistance},
    };
    for (const auto& c : cut) {
        SCOPED_TRACE(c.line.toStdString());
        // The line is still recognised as a distance line, so the refusal below comes from
        // decoding the short record and not from the classification.
        ASSERT_EQ(GetLineType(c.line), c.type);
        RawSample sample{};
        EXPECT_FALSE(DecodeDataLine(c.line, c.window, sample));
    }
}

TEST(StarRecordDecode, HLineGivesHousekeepingButNoSample)
{
    LVHousekeeping housekeeping{};
    ASSERT_TRUE(DecodeLumivaneHousekeeping(StarH, housekeeping));
    EXPECT_EQ(housekeeping.Time, 1600000000.0);
    EXPECT_EQ(housekeeping.Channels[0], (HousekeepingChannel{0x10, 0x1000, 0x20, 5}));
    EXPECT_EQ(housekeeping.Channels[5], (HousekeepingChannel{0x15, 0x1500, 0x25, 10}));
    // Channels 6 and 7 hold edges of the signed ranges: -32768 and 32767 for the counts, -1 and
    // 127 for the smaller fields.
    EXPECT_EQ(housekeeping.Channels[6], (HousekeepingChannel{-1, -32768, 32767, -1}));
    EXPECT_EQ(housekeeping.Channels[7], (HousekeepingChannel{1, 2, 3, 127}));
    // The record has eight channels, so the ninth entry keeps its default.
    EXPECT_EQ(housekeeping.Channels[8], HousekeepingChannel{});
    EXPECT_EQ(housekeeping.VSupA, 120.0f);
    EXPECT_EQ(housekeeping.VSubB, 125.0f);
    EXPECT_EQ(housekeeping.VBack, 50.0f);
    EXPECT_EQ(housekeeping.VAux, -100.0f);

    CalibratedSample calibrated{};
    ASSERT_TRUE(DecodeLumivaneVoltage(StarH, calibrated));
    // This is a tenth of the 125 that the full housekeeping keeps unscaled in VSubB; the 120 of
    // VSupA would give 12.0.
    EXPECT_FLOAT_EQ(calibrated.Voltage, 12.5f);

    RawSample sample{};
    EXPECT_FALSE(DecodeDataLine(StarH, DeviceLumivane6, sample));
    EXPECT_EQ(sample, RawSample{});
}

TEST(StarRecordDecode, ACLinesSetTheirCorvoModelAndReadUnsignedDepthAnd24BitTransmission)
{
    RawSample a{};
    // The record's own letter decides the model, whatever device is passed in: DeviceXCorvo
    // becomes DeviceACorvo here, and DeviceUnknown becomes DeviceCCorvo below.
    ASSERT_TRUE(DecodeDataLine(StarA, DeviceXCorvo, a));
    EXPECT_EQ(a.DeviceType, DeviceACorvo);
    EXPECT_EQ(a.Time, 725372254.0);
    EXPECT_EQ(a.Hundredths, 25);
    EXPECT_EQ(a.Signal[0], 1234);
    EXPECT_EQ(a.Ratio[0], 1234.0f);
    EXPECT_EQ(a.Gain[0], 3);
    // Transmission is a signed 24-bit number, from -2^23 = -8388608 to 2^23 - 1 = 8388607. This
    // line tests the lower end and the "*C" line the upper.
    EXPECT_EQ(a.Trans, -8388608);
    // Depth is unsigned in these lines: sixteen set bits give 65535, where the signed depth of a
    // "*V" line would give -1.
    EXPECT_EQ(a.Pressure, 65535.0f);
    EXPECT_FLOAT_EQ(a.Temp, 20.0f);

    RawSample c{};
    c.SignalDark[0] = 99;
    ASSERT_TRUE(DecodeDataLine(StarC, DeviceUnknown, c));
    EXPECT_EQ(c.DeviceType, DeviceCCorvo);
    EXPECT_EQ(c.Hundredths, 99);
    EXPECT_EQ(c.Signal[0], -1);
    // The stale 99 must go, so that no dark count from an earlier line stays beside this signal.
    EXPECT_EQ(c.SignalDark[0], 0);
    EXPECT_EQ(c.Gain[0], 15);
    EXPECT_EQ(c.Trans, 8388607);
    EXPECT_EQ(c.Pressure, 32768.0f);
    EXPECT_FLOAT_EQ(c.Temp, -10.0f);
}

TEST(StarRecordDecode, ILineValuesStayBesideTheNextCLine)
{
    RawSample sample{};
    // False means that no sample is complete, not that the line was refused: the values below have
    // been written all the same. The caller must pass the same sample on to the next line, or they
    // are lost.
    EXPECT_FALSE(DecodeDataLine(StarI, DeviceCCorvo, sample)); // no sample of its own
    EXPECT_FLOAT_EQ(sample.Voltage, 12.0f);
    EXPECT_FLOAT_EQ(sample.LEDDrive, 15.28f);
    EXPECT_EQ(sample.BBgnd[0], 33);
    EXPECT_EQ(sample.TBgnd, 26);
    EXPECT_FLOAT_EQ(sample.Temp2, 7.3f);
    EXPECT_FLOAT_EQ(sample.Temp3, 26.4f);

    const RawSample afterI = sample;
    // The "*C" line goes into the same sample and must leave the six "*I" values alone. Its own
    // Trans, checked last, proves that it was decoded.
    ASSERT_TRUE(DecodeDataLine(StarC, DeviceCCorvo, sample));
    EXPECT_EQ(sample.Voltage, afterI.Voltage);
    EXPECT_EQ(sample.LEDDrive, afterI.LEDDrive);
    EXPECT_EQ(sample.BBgnd[0], afterI.BBgnd[0]);
    EXPECT_EQ(sample.TBgnd, afterI.TBgnd);
    EXPECT_EQ(sample.Temp2, afterI.Temp2);
    EXPECT_EQ(sample.Temp3, afterI.Temp3);
    EXPECT_EQ(sample.Trans, 8388607);
}

TEST(StarRecordDecode, DecodersWriteOnlyTheFieldsTheirLineCarries)
{
    // The planted values sit in fields a "*D" line does not carry. The line does fill Snorm and
    // Gain for channel 2, yet that channel's Signal and Ratio must survive.
    RawSample stale{};
    stale.RelTime = 1.5;
    stale.RelCount = 7;
    stale.Voltage = 11;
    stale.Signal[2] = 42;
    stale.Ratio[2] = 0.25f;
    stale.Trans = 99;
    stale.Distance = 300;
    RawSample sample = stale;
    ASSERT_TRUE(DecodeDataLine(StarD, DeviceLumivane6, sample));
    EXPECT_EQ(sample.RelTime, 1.5);
    EXPECT_EQ(sample.RelCount, 7);
    EXPECT_EQ(sample.Voltage, 11.0f);
    EXPECT_EQ(sample.Signal[2], 42);
    EXPECT_EQ(sample.Ratio[2], 0.25f); // "*D" lines compute no ratios
    EXPECT_EQ(sample.Trans, 99);
    EXPECT_EQ(sample.Distance, 300.0f);
}

TEST(StarRecordDecode, AFieldStopsAtANonHexadecimalCharacter)
{
    // Channel 0's count "01G3" reads as its digits before the "G"; the
    // checksum is made to hold so that the line is decoded at all.
    QString line = StarD.left(58);
    // Channel 0's count takes columns 10 to 13. Eight counts of four digits end at column 42,
    // where the one-digit gains begin, so the "x" below lands in channel 0's gain.
    line.replace(10, 4, QStringLiteral("01G3"));
    line.replace(42, 1, QStringLiteral("x"));
    RawSample sample{};
    ASSERT_TRUE(DecodeDataLine(WithChecksum(line), DeviceLumivane6, sample));
    EXPECT_EQ(sample.Snorm[0], 1);
    // With no digit before the "x" the gain reads as 0. A bad character spoils its own field only:
    // the next count still reads 1110.
    EXPECT_EQ(sample.Gain[0], 0);
    EXPECT_EQ(sample.Snorm[1], 1110);
}

// A record longer than its layout holds its fields at other columns: a NUL
// inside adds nothing to the checksum, which still holds, and a digit too
// many can come with a checksum that holds for it.
TEST(StarRecordDecode, RecordsWithAnUnreadableTimeOrNotOfTheirLayoutsLengthWriteNothing)
{
    // Everything from "at" on moves one column to the right, so a decoder relying on the checksum
    // alone would read shifted digits.
    const auto withNul = [](const QString& record, qsizetype at) {
        return QString(record).insert(at, QChar(0));
    };
    // The first three rows spoil the time, which starts at column 2; the others have the wrong
    // length. The "*D" cut to 50 columns, for one, ends just after its gains (42 + 8).
    const struct {
        QString line;
        DeviceType model;
    } rejected[] = {
        {WithChecksum(QString(StarD.left(58)).replace(4, 1, u'g')), DeviceLumivane6},
        {WithChecksum(QString(StarV.left(174)).replace(9, 1, u' ')), DeviceLumivane6},
        {WithChecksum(QString(StarA.left(30)).replace(2, 1, u'-')), DeviceACorvo},
        {WithChecksum(StarD.left(50)), DeviceLumivane6},
        {WithChecksum(StarT.left(58)), DeviceLumivane6}, // "*D" length, but a "*T" needs two more
        {WithChecksum(StarV.left(100)), DeviceLumivane6},
        {WithChecksum(StarA.left(20)), DeviceACorvo},
        {WithChecksum(StarC.left(12)), DeviceCCorvo},
        {WithChecksum(QStringLiteral("*D")), DeviceLumivane6},
        {withNul(StarD, 20), DeviceLumivane6},
        {withNul(StarT, 3), DeviceLumivane4},
        {withNul(StarV, 100), DeviceLumivane2},
        {withNul(StarA, 12), DeviceACorvo},
        {withNul(StarC, 30), DeviceCCorvo},
        {WithChecksum(StarD.left(58) + u'0'), DeviceLumivane6},
        {WithChecksum(StarA.left(30) + u'0'), DeviceACorvo},
    };
    for (const auto& row : rejected) {
        SCOPED_TRACE(row.line.toStdString());
        EXPECT_NE(GetLineType(row.line), LineNotData); // the checksum holds
        RawSample sample{};
        sample.Voltage = 3; // as an earlier "*I" line left it
        EXPECT_FALSE(DecodeDataLine(row.line, row.model, sample));
        RawSample expected{};
        expected.Voltage = 3;
        // The model is set even when the line is refused, so it is the one field that may differ
        // from the planted state.
        expected.DeviceType = row.model;
        EXPECT_EQ(sample, expected);
    }
    RawSample aux{};
    // DecodeDataLine returns false for a good "*I" line as well, so the aux decoder is called
    // directly to see the refusal itself.
    EXPECT_FALSE(DecodeCorvoAuxLine(withNul(StarI, 5), aux));
    EXPECT_EQ(aux, RawSample{});
    LVHousekeeping housekeeping{};
    EXPECT_FALSE(DecodeLumivaneHousekeeping(withNul(StarH, 40), housekeeping));
    EXPECT_FALSE(DecodeLumivaneHousekeeping(WithChecksum(StarH.left(120)), housekeeping));
    EXPECT_FALSE(
        DecodeLumivaneHousekeeping(WithChecksum(QString(StarH.left(132)).replace(3, 1, u'z')), housekeeping));
    EXPECT_EQ(housekeeping, LVHousekeeping{});
    CalibratedSample calibrated{};
    EXPECT_FALSE(DecodeLumivaneVoltage(StarH.left(125), calibrated));
    EXPECT_FALSE(DecodeLumivaneVoltage(withNul(StarH, 40), calibrated));
    EXPECT_EQ(calibrated.Voltage, 0.0f);
}

TEST(StarRecordDecode, ARecordWithAWrongChecksumIsNeverDecoded)
{
    for (QString line : {StarD, StarT, StarV, StarA, StarC}) {
        // The new character surely differs from the one it replaces: "0" turns into "1", and
        // anything else into "0".
        line[line.size() - 2] = line[line.size() - 2] == u'0' ? u'1' : u'0';
        RawSample sample{};
        EXPECT_FALSE(DecodeDataLine(line, DeviceLumivane6, sample)) << line.toStdString();
        EXPECT_EQ(sample.Time, 0.0);
    }
}

// Every UTF-16 unit: the sixteen digits of either case read as their values,
// everything else (the neighbours of the digits and letters, and the units
// whose low byte is a digit) as none.
TEST(StarRecordDecode, OnlyHexadecimalDigitsOfEitherCaseHaveAValue)
{
    const QString digits = QStringLiteral("0123456789abcdef");
    int mismatches = 0;
    for (int unit = 0; unit <= 0xFFFF; ++unit) {
        const int expected = int(digits.indexOf(QChar(unit).toLower()));
        const bool ascii = unit < 128;
        // A unit beyond ASCII must give -1 whatever its low byte: 0x0130, cut to eight bits, would
        // pass for the digit "0".
        const int want = ascii ? expected : -1;
        if (HexDigitValue(char16_t(unit)) != want && ++mismatches < 10)
            ADD_FAILURE() << "unit " << unit << ": " << HexDigitValue(char16_t(unit)) << " vs " << want;
    }
    EXPECT_EQ(mismatches, 0);
}
