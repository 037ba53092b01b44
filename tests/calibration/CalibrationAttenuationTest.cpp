// Attenuation channel records and the norms their reads divide by.

#include "calibration/CalibrationDataClass.h"

#include <gtest/gtest.h>

TEST(CalibrationAttenuation, TemperatureNormIsThePolynomialAtTheCalibrationTemperature)
{
    CalibrationDataClass cal;
    cal.SetKTempCoeff(0, 0, 2.5f);
    cal.SetKTempCoeff(0, 1, 3);
    EXPECT_DOUBLE_EQ(cal.KTempNormCoeff(0), 2.5) << "at 0 degrees only the constant counts";

    cal.SetKCalTemp(0, 2);
    cal.SetKTempCoeff(0, 5, 0.5f);
    // The powers run up to the fifth: 2.5 + 3 * 2 + 0.5 * 2^5 = 24.5.
    EXPECT_DOUBLE_EQ(cal.KTempNormCoeff(0), 2.5 + 3 * 2 + 0.5 * 32);

    // Index 6 can be stored, and 7 is the first that throws, but the norm stops at index 5.
    cal.SetKTempCoeff(0, 6, 1000);
    EXPECT_DOUBLE_EQ(cal.KTempNormCoeff(0), 24.5) << "the seventh coefficient takes no part";
}

TEST(CalibrationAttenuation, TemperatureCoefficientWriteRecomputesEveryChannel)
{
    CalibrationDataClass cal;
    cal.SetKTempCoeff(4, 0, 1.5f);
    cal.SetKCalTemp(4, 10);
    cal.SetKTempCoeff(4, 1, 0.25f);
    // 1.5 + 0.25 * 10 = 4. The temperature was set between the two coefficients, so the norm must
    // follow writes of either kind.
    EXPECT_DOUBLE_EQ(cal.KTempNormCoeff(4), 4);
    cal.SetKTempCoeff(0, 0, 7);
    EXPECT_DOUBLE_EQ(cal.KTempNormCoeff(0), 7);
    // A write on channel 0 must leave channel 4 with the norm of its own coefficients and
    // temperature.
    EXPECT_DOUBLE_EQ(cal.KTempNormCoeff(4), 4);
    EXPECT_DOUBLE_EQ(cal.KTempNormCoeff(12), 0);
}

TEST(CalibrationAttenuation, KkTReadsAreNormalisedAtThePureWaterTemperature)
{
    CalibrationDataClass cal;
    cal.SetKkT(2, 0, 0.5); // at TPW 0 the norm is the constant term
    EXPECT_DOUBLE_EQ(cal.KkT(2, 0), 1);
    // Writes set the raw coefficient. The read above gave 1 from a stored 0.5, and the stored
    // value was not replaced by that result.
    cal.SetKkT(2, 0, 1);
    cal.SetKkT(2, 1, 0.01);
    cal.SetKTPW(2, 20);
    EXPECT_DOUBLE_EQ(cal.KkT(2, 0), 1 / 1.2);
    EXPECT_DOUBLE_EQ(cal.KkT(2, 1), 0.01 / 1.2);
    EXPECT_DOUBLE_EQ(cal.KkT(2, 3), 0);

    CalibrationDataClass zero;
    zero.SetKTPW(0, 20);
    zero.SetKkT(0, 0, 0);
    // The norm is 0 here. The read gives back the stored value, where a division would make it
    // NaN.
    EXPECT_DOUBLE_EQ(zero.KkT(0, 0), 0);

    // A negative norm is not divided by.
    CalibrationDataClass negative;
    negative.SetKkT(0, 0, -2);
    EXPECT_DOUBLE_EQ(negative.KkT(0, 0), -2);

    EXPECT_EQ(cal.KkTUbound(), 5);
    EXPECT_EQ(cal.KkTauPUbound(), 5);
}

// The file writer and Copy read normalised values and write them into
// another calibration: in whatever order they arrive, the reads agree.
TEST(CalibrationAttenuation, NormalisedCoefficientsSurviveAWriteIntoAnotherCalibration)
{
    CalibrationDataClass source;
    source.SetKTPW(1, 20);
    source.SetKkT(1, 0, 1);
    source.SetKkT(1, 1, 0.01);
    // The norm at 20 degrees is now 1 + 0.01 * 20 + 0.0002 * 400 = 1.28.
    source.SetKkT(1, 2, 0.0002);
    source.SetKP(1, 2, 1.5f);
    for (int i = 0; i <= 5; ++i)
        source.SetKkTauP(1, i, 0.3 * (i + 1));

    CalibrationDataClass kTFirst;
    for (int i = 0; i <= 5; ++i)
        kTFirst.SetKkT(1, i, source.KkT(1, i));
    // Until this line the norm is the constant term alone, since KTPW is still 0. Reads from
    // kTFirst agree with the source only once the temperature is in place.
    kTFirst.SetKTPW(1, source.KTPW(1));
    CalibrationDataClass pointFirst;
    pointFirst.SetKTPW(1, source.KTPW(1));
    pointFirst.SetKP(1, 2, source.KP(1, 2));
    for (int i = 0; i <= 5; ++i) {
        pointFirst.SetKkT(1, i, source.KkT(1, i));
        pointFirst.SetKkTauP(1, i, source.KkTauP(1, i));
    }
    for (int i = 0; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(kTFirst.KkT(1, i), source.KkT(1, i), 1e-15);
        EXPECT_NEAR(pointFirst.KkT(1, i), source.KkT(1, i), 1e-15);
        EXPECT_NEAR(pointFirst.KkTauP(1, i), source.KkTauP(1, i), 1e-15);
    }
}

TEST(CalibrationAttenuation, KTauPNormIsThePolynomialAtPressureTwo)
{
    CalibrationDataClass cal;
    cal.SetKkTauP(0, 0, 2);
    cal.SetKkTauP(0, 2, 1);
    cal.SetKP(0, 1, 5); // P1 is not the evaluation point
    EXPECT_DOUBLE_EQ(cal.KkTauP(0, 2), 0.5);
    cal.SetKP(0, 2, 2);
    // With P2 at 0 the norm was the constant 2, giving 1 / 2. At 2 it is 2 + 1 * 2^2 = 6.
    EXPECT_DOUBLE_EQ(cal.KkTauP(0, 2), 1.0 / 6);
}

TEST(CalibrationAttenuation, SinglePrecisionMembersStoredAsDoubleReadBackAsSingle)
{
    CalibrationDataClass cal;
    cal.SetKP(3, 2, 1.1f);
    cal.SetKXS(3, 7, 0.3f);
    cal.SetKXR(3, 0, -0.7f);
    // Compared exactly: widening a single to double and back loses nothing, so a tolerance would
    // only hide a wrong conversion.
    EXPECT_EQ(cal.KP(3, 2), 1.1f);
    EXPECT_EQ(cal.KXS(3, 7), 0.3f);
    EXPECT_EQ(cal.KXR(3, 0), -0.7f);
    EXPECT_THROW(cal.KXS(3, 8), std::out_of_range);
    EXPECT_THROW(cal.SetKDepthThresh(0, 11, 1), std::out_of_range);
    EXPECT_THROW(cal.SetKTempCoeff(0, 7, 1), std::out_of_range);
}
