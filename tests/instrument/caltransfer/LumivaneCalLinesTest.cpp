// The lines that write a calibration into a Lumivane, and the two fields that
// carry two values each.

#include "instrument/caltransfer/LumivaneCalLines.h"
#include "calibration/CalibrationDataClass.h"
#include "util/DateUtils.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Checks the text lines built from a calibration and the packing of two values into one number
// that some of their fields need. The two table tests pack a pair, compare the number and put it
// through the calibration's own setter, so packing and splitting must undo each other; a pair that
// could not come back must give no value. ChannelOne supplies the calibration whose values the
// line tests look for in the finished strings.
struct ReferenceCase {
    double rOutOff;
    double sigmaExp;
    std::optional<double> packed;
};

TEST(LumivaneCalLinesTest, TheReferenceOffsetCarriesTheSigmaExponentAndReadsBackUnchanged)
{
    // The fraction follows the sign of the offset: -3 with .25 packs as -3 - .25 = -3.25. With an
    // offset of 0 it is simply the positive fraction.
    const ReferenceCase cases[] = {
        {3, .25, 3.25},
        {-3, .25, -3.25},
        {0, .5, .5},
        {3, 0, 3},
        {-7, 0, -7},
        {12, .999, 12.999},
        {3, 1.5, std::nullopt},    // the fraction would move the integer part
        {3, -.2, std::nullopt},    // a fraction reads back without its sign
        {3, .00005, std::nullopt}, // too small to read back at all
    };
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rOutOff << " with " << c.sigmaExp);
        const std::optional<double> packed = PackReferenceOffset(c.rOutOff, c.sigmaExp);
        // Stops the test on a mismatch, because the comparison below dereferences both optionals.
        ASSERT_EQ(packed.has_value(), c.packed.has_value());
        if (!packed)
            continue;
        EXPECT_DOUBLE_EQ(*packed, *c.packed);
        // The calibration splits the value as it does when the sensor reports it.
        CalibrationDataClass cal;
        cal.SetROutOff(0, *packed);
        EXPECT_EQ(cal.ROutOff(0), c.rOutOff);
        EXPECT_NEAR(cal.SigmaExp(0), c.sigmaExp, 1e-9);
    }
}

struct Bb2cCase {
    double bb2c;
    double muRho;
    std::optional<double> packed;
};

TEST(LumivaneCalLinesTest, Bb2cCarriesATenthOfMuRhoAndReadsBackUnchanged)
{
    // The packed number is bb2c + muRho / 10, so 2 with 9.5 gives 2.95. A bb2c of 0 has no sign to
    // protect and takes a muRho of either sign. With 12 the tenth would be 1.2, and 5 would read
    // back as 6.
    const Bb2cCase cases[] = {
        {5, .98, 5.098},         {-5, -.98, -5.098},      {0, -.98, -.098}, {0, 1.25, .125}, {7, 0, 7},
        {2, 9.5, 2.95},          {-5, .98, std::nullopt}, // the fraction keeps its sign: it would change bb2c
        {5, -.98, std::nullopt}, {5, 12, std::nullopt},   // a tenth of it is not a fraction
    };
    for (const Bb2cCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bb2c << " with " << c.muRho);
        const std::optional<double> packed = PackBb2c(c.bb2c, c.muRho);
        ASSERT_EQ(packed.has_value(), c.packed.has_value());
        if (!packed)
            continue;
        EXPECT_DOUBLE_EQ(*packed, *c.packed);
        CalibrationDataClass cal;
        cal.Setbb2c(0, *packed);
        EXPECT_EQ(cal.bb2c(0), c.bb2c);
        EXPECT_NEAR(cal.MuRho(0), c.muRho, 0.002);
    }
}

CalibrationDataClass ChannelOne(DeviceType type)
{
    CalibrationDataClass cal;
    cal.DeviceType = type;
    cal.SetMu(0, 0, 0.0123);
    cal.SetRNominal(0, 1.5);
    // SetROutOff and Setbb2c take packed values and write the second field too, so SigmaExp and
    // MuRho are set after them.
    cal.SetROutOff(0, 3);
    cal.SetSigmaExp(0, 0.25);
    cal.Setbeta2bb(0, 1.1);
    cal.Setbb2c(0, 4);
    cal.SetMuRho(0, 0.98);
    cal.SetSigma(0, 0, 1);
    cal.SetSigma(0, 1, -0.5);
    cal.SetSigma(0, 2, 0.25);
    cal.SetbTempCoeff(0, -0.002);
    for (int g = 1; g <= 5; ++g) {
        cal.SetDarkOffset(0, g, static_cast<int16_t>(g));
        cal.SetNomOffset(0, g, static_cast<int16_t>(10 * g));
        cal.SetFlOffset(0, g, static_cast<int16_t>(-g));
    }
    cal.bCalTemp = 20.5f;
    cal.DepthOff = -1.25f;
    cal.DepthCal = 0.5f;
    return cal;
}

TEST(LumivaneCalLinesTest, TheLinesAsTheSensorGetsThem)
{
    const CalibrationDataClass lv4 = ChannelOne(DeviceLumivane4);
    // Index 0 goes out as channel 1. The field 3.25 is ROutOff 3 with SigmaExp .25, and 4.098 is
    // bb2c 4 with a tenth of MuRho .98. ChannelOne sets no gains, so 1 to 10000 are the
    // calibration's own defaults.
    EXPECT_EQ(ChannelCalLine(lv4, 0),
              "ccl,1,.0123,1.5,3.25,1.1,4.098,1,-.5,.25,-.002,1,10,100,1000,10000,\r");
    EXPECT_EQ(OffsetLine(lv4, 0), "cof,1,1,2,3,4,5,10,20,30,40,50,\r");
    // Both calibrations hold the third series of offsets, but only this model's line carries it.
    EXPECT_EQ(OffsetLine(ChannelOne(DeviceLumivane6), 0), "cof,1,1,2,3,4,5,10,20,30,40,50,-1,-2,-3,-4,-5,\r");
    EXPECT_EQ(GlobalCalLine(lv4), "gcf,*,,,,,20.5,-1.25,.5\r");
    EXPECT_EQ(ClockLine(DateSerial(2015, 8, 4) + TimeSerial(7, 5, 9)), "date,08/04/15 07:05:09\r");
    EXPECT_EQ(LumivaneSendProblem(lv4), "");
}

TEST(LumivaneCalLinesTest, AChannelThatCannotBeSentIsNamedBeforeAnythingGoesOut)
{
    CalibrationDataClass cal = ChannelOne(DeviceLumivane2);
    cal.SetSigmaExp(1, 1.5);
    EXPECT_EQ(LumivaneSendProblem(cal),
              "The calibration was not sent to the instrument because the sigma exponent of channel 2 (1.5) "
              "cannot be sent: it must be 0, or above 0.0001 and below 1.");
    // With channel 2 valid again the check reaches channel 3, where .9 is in range but has the
    // opposite sign to -3.
    cal.SetSigmaExp(1, 0.5);
    cal.Setbb2c(2, -3);
    cal.SetMuRho(2, 0.9);
    EXPECT_EQ(
        LumivaneSendProblem(cal),
        "The calibration was not sent to the instrument because muRho of channel 3 (0.9) cannot be sent "
        "with its bb2c (-3): muRho must lie between -10 and 10 and have the sign of bb2c.");
}

} // namespace
