#include "SampleCalibrationTestSupport.h"

#include "calibration/CalibrationDataClass.h"
#include "processing/SampleCalibration.h"

#include <gtest/gtest.h>

#include <limits>

using namespace calibtest;

namespace {

// Transmission zero 2000 and pure-water count 1100000 over 0.25 m; depth
// correction 0.05 at the threshold 30000 and 0.12 at full scale, from the
// depth offset 200.
void SetUpTransmission(CalibrationDataClass& cal)
{
    cal.DeviceType = DeviceACorvo;
    cal.DepthOff = 200;
    cal.SetTrNought(0, 2000);
    cal.SetTrPure(0, 1100000);
    cal.SetKPath(0, 0.25f);
    cal.SetKDepthThresh(0, 0, 30000);
    cal.SetKDepthCoeff(0, 0, 0.05f);
    cal.SetKDepthCoeff(0, 1, 0.12f);
}

// Temperature polynomial 1 + 0.002 T + 1e-5 T^2, normalised at 20 C; beta at
// 650 nm with a dark offset of 50 and a relative gain of 9.8 at setting 2;
// polynomial sigma 1, 0.3, 0.05; absorption terms chi 0.5, 2, 10.
void MakeCorvo(CalibrationDataClass& cal)
{
    SetUpTransmission(cal);
    cal.DepthCal = 0.01f;
    cal.bCalTemp = 20;
    cal.SetKCalTemp(0, 20);
    cal.SetKTempCoeff(0, 0, 1.0f);
    cal.SetKTempCoeff(0, 1, 0.002f);
    cal.SetKTempCoeff(0, 2, 1e-5f);
    cal.SetKLambda(0, 650);
    cal.SetKChi(0, 0, 99); // not part of the absorption
    cal.SetKChi(0, 1, 0.5f);
    cal.SetKChi(0, 2, 2.0f);
    cal.SetKChi(0, 3, 10.0f);
    cal.Setlambda(0, 650);
    cal.SetDarkOffset(0, 2, 50);
    cal.Setgain(0, 2, 9.8);
    cal.SetMu(0, 1, 1.5e-4);
    cal.SetbTempCoeff(0, 0.001);
    cal.Setbeta2bb(0, 1.1);
    cal.SetSigma(0, 0, 1.0);
    cal.SetSigma(0, 1, 0.3);
    cal.SetSigma(0, 2, 0.05);
}

// The transmission alone: the temperature factor is 1, so Tr is the raw
// transmission; unit gain and sigma.
void MakePlainCorvo(CalibrationDataClass& cal)
{
    SetUpTransmission(cal);
    cal.DepthCal = 1;
    cal.SetKTempCoeff(0, 0, 1.0f);
    cal.SetKLambda(0, 650);
    cal.Setlambda(0, 650);
    cal.SetMu(0, 1, 1e-4);
}

RawSample CorvoSample(DeviceType deviceType, int32_t trans, float pressure)
{
    RawSample raw{};
    raw.DeviceType = deviceType;
    raw.Trans = trans;
    raw.Pressure = pressure;
    raw.Gain[0] = 1;
    raw.Ratio[0] = 1000;
    return raw;
}

// Time 1234ABCD s and 50 hundredths; beta signal 1234 at gain 2; transmission
// 1000000; depth 10000; temperature field 305 (20.5 C).
const QString ACorvoLine = QStringLiteral("*A1234ABCD3204D220F4240271013125");
const QString CCorvoLine = QStringLiteral("*C1234ABCD3204D220F4240271013127");

class CorvoCalibration : public ProcessingParamsTest {
protected:
    void SetUp() override
    {
        ProcessingParamsTest::SetUp();
        MakeCorvo(cal);
    }
    CalibrationDataClass cal;
};

TEST_F(CorvoCalibration, ACorvoLineGivesTheHandComputedValues)
{
    CalibratedSample out = PrefilledSample();
    ASSERT_TRUE(DecodeAndCalibrateLine(ACorvoLine, cal, out, DeviceACorvo));

    EXPECT_FLOAT_EQ(out.Depth, 98.0f);
    EXPECT_FLOAT_EQ(out.Temp, 20.5f);
    EXPECT_DOUBLE_EQ(out.Time, 32756.205341435183);
    EXPECT_FLOAT_EQ(out.Tr, 998849.5f);
    EXPECT_TRUE(out.ChannelValid[0]);
    EXPECT_FLOAT_EQ(out.Attenuation[0], 0.37014031410217285f); // 0.386583 less the depth correction
    EXPECT_FLOAT_EQ(out.K, 0.37014031410217285f);
    EXPECT_CLOSE(out.beta[0], 0.01811339228345011);
    EXPECT_CLOSE(out.bb[0], 0.1229453906416893);
    EXPECT_CLOSE(out.SigmaFactor[0], 1.1178922868368346);
    EXPECT_CLOSE(out.betaSigma[0], 0.020248821522118716);
    EXPECT_CLOSE(out.bbSigma[0], 0.13743610680103302);
    EXPECT_FLOAT_EQ(out.Attenuation[13], 0.35912582278251648f);
    EXPECT_EQ(out.RelTime, -7);
    EXPECT_EQ(out.bb[1], -7);
}

TEST_F(CorvoCalibration, CCorvoSigmaArgument)
{
    CalibratedSample out = PrefilledSample();
    ASSERT_TRUE(DecodeAndCalibrateLine(CCorvoLine, cal, out, DeviceCCorvo));
    EXPECT_FLOAT_EQ(out.Attenuation[0], 0.37014031410217285f);
    EXPECT_FLOAT_EQ(out.K, 0.22208419442176819f); // 0.6 x c
    EXPECT_CLOSE(out.SigmaFactor[0], 1.0690913277971288);
    EXPECT_CLOSE(out.betaSigma[0], 0.019364870607223944);
    EXPECT_CLOSE(out.bbSigma[0], 0.131437748670578);
    EXPECT_EQ(out.Attenuation[13], 0); // absorption is the a-Corvo's

    // The Lumivane estimate from bb instead.
    CurrentSigmaParams.cUseLV = true;
    ASSERT_TRUE(DecodeAndCalibrateLine(CCorvoLine, cal, out, DeviceCCorvo));
    EXPECT_FLOAT_EQ(out.K, 3.2696506977081299f);
    EXPECT_CLOSE(out.SigmaFactor[0], 2.5154259935636016);
    EXPECT_CLOSE(out.betaSigma[0], 0.045562897781404765);
    EXPECT_CLOSE(out.bbSigma[0], 0.309213787317276);
    EXPECT_FLOAT_EQ(out.Attenuation[0], 0.37014031410217285f);
}

TEST_F(CorvoCalibration, XCorvoDecimalLineAtFullScaleDepth)
{
    CalibratedSample out = PrefilledSample();
    ASSERT_TRUE(DecodeAndCalibrateLine(QStringLiteral("305441741.25,1234.5,3,950000,65535,21.3"), cal, out,
                                       DeviceXCorvo));
    EXPECT_FLOAT_EQ(out.Depth, 653.3499755859375f);
    EXPECT_DOUBLE_EQ(out.Time, 32756.205338541666);
    EXPECT_FLOAT_EQ(out.Tr, 947154.125f);
    EXPECT_FLOAT_EQ(out.Attenuation[0], 0.47959047555923462f); // 0.599590 less 0.12
    EXPECT_FLOAT_EQ(out.K, 0.47959047555923462f);
    EXPECT_CLOSE(out.beta[0], 0.0018493458518035939);
    EXPECT_CLOSE(out.bb[0], 0.012579912319779396);
    EXPECT_CLOSE(out.SigmaFactor[0], 1.1553774938801269);
    EXPECT_CLOSE(out.betaSigma[0], 0.0021366925755744448);
    EXPECT_CLOSE(out.bbSigma[0], 0.01452980563044548);
    EXPECT_EQ(out.Attenuation[13], 0);
}

// A "*C" line in an a-Corvo file is calibrated as a c-Corvo sample, which has
// no absorption; the a-Corvo's column must not repeat the previous sample's.
TEST_F(CorvoCalibration, CCorvoLineAfterAnACorvoLineLeavesNoAbsorption)
{
    CalibratedSample out{};
    ASSERT_TRUE(DecodeAndCalibrateLine(ACorvoLine, cal, out, DeviceACorvo));
    ASSERT_NE(out.Attenuation[13], 0);
    ASSERT_TRUE(DecodeAndCalibrateLine(CCorvoLine, cal, out, DeviceACorvo));
    CalibratedSample fresh{};
    ASSERT_TRUE(DecodeAndCalibrateLine(CCorvoLine, cal, fresh, DeviceACorvo));
    EXPECT_EQ(out.Attenuation[13], 0);
    EXPECT_EQ(out, fresh);
}

TEST_F(CorvoCalibration, TransmissionAtTheLimits)
{
    CalibrationDataClass plain;
    MakePlainCorvo(plain);
    const struct {
        int32_t trans;
        bool valid;
        float attenuation;
    } rows[] = {
        {1100000, true, 0},          // pure water
        {551000, true, 2.77258872f}, // half the pure-water signal: ln(2) / 0.25
        {2001, true, 55.6360054f},   // just above the zero
        {2000, false, 0},            // at the zero
        {-5, false, 0},              // below it
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.trans);
        RawSample raw = CorvoSample(DeviceXCorvo, row.trans, 0);
        CalibratedSample out;
        CalibrateCorvoSample(raw, plain, out);
        EXPECT_FLOAT_EQ(out.Tr, float(row.trans));
        EXPECT_EQ(out.ChannelValid[0], row.valid);
        EXPECT_FLOAT_EQ(out.Attenuation[0], row.attenuation);
        EXPECT_FLOAT_EQ(out.K, row.attenuation);
    }

    // No path length, and a pure-water count below the zero.
    RawSample raw = CorvoSample(DeviceXCorvo, 551000, 0);
    plain.SetKPath(0, 0);
    CalibratedSample out;
    CalibrateCorvoSample(raw, plain, out);
    EXPECT_FALSE(out.ChannelValid[0]);
    EXPECT_EQ(out.Attenuation[0], 0);
    plain.SetKPath(0, 0.25f);
    plain.SetTrPure(0, 1000);
    CalibrateCorvoSample(raw, plain, out);
    EXPECT_FALSE(out.ChannelValid[0]);
    EXPECT_EQ(out.Attenuation[0], 0);
}

TEST_F(CorvoCalibration, DepthCorrection)
{
    // Pure water: c is 0 before the correction.
    CalibrationDataClass plain;
    MakePlainCorvo(plain);
    const struct {
        float pressure;
        float correction;
    } rows[] = {
        {0, 0}, {199, 0}, {200, 0}, {15100, 0.025f}, {30000, 0.05f}, {47767.5f, 0.085f}, {65535, 0.12f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pressure);
        RawSample raw = CorvoSample(DeviceXCorvo, 1100000, row.pressure);
        CalibratedSample out;
        CalibrateCorvoSample(raw, plain, out);
        EXPECT_TRUE(out.ChannelValid[0]);
        EXPECT_NEAR(out.Attenuation[0], -row.correction, 1e-7);
        EXPECT_FLOAT_EQ(out.Depth, row.pressure - 200);
    }
}

TEST_F(CorvoCalibration, GainOutsideItsSettings)
{
    for (const int16_t gain : {0, 6, 9, 15, -1}) {
        SCOPED_TRACE(gain);
        RawSample raw = CorvoSample(DeviceACorvo, 551000, 0);
        raw.Gain[0] = gain;
        CalibratedSample out = PrefilledSample();
        CalibrateCorvoSample(raw, cal, out);
        EXPECT_EQ(out.beta[0], 0);
        EXPECT_EQ(out.bb[0], 0);
        EXPECT_EQ(out.betaSigma[0], 0);
        // What the conversion adds for pure water at 650 nm.
        EXPECT_CLOSE(out.bbSigma[0], 3.0516788683598861e-05);
        EXPECT_TRUE(out.ChannelValid[0]); // the transmission is still good
    }
}

// A beta or bb that cannot be worked out is marked, and so is every value
// that follows from it, never written as a 0 that reads as clear water; the
// attenuation, which the transmission gives, does not depend on them.
TEST_F(CorvoCalibration, ValuesThatCannotBeWorkedOutAreMarked)
{
    constexpr double N = NotComputedValue;
    constexpr float Infinite = std::numeric_limits<float>::infinity();
    // A sigma factor below 1: the mark times the factor would be a number.
    cal.SetSigma(0, 1, -0.3);
    RawSample raw = CorvoSample(DeviceACorvo, 1000000, 10000);
    raw.Temp = 22;
    CalibratedSample good;
    CalibrateCorvoSample(raw, cal, good);
    ASSERT_TRUE(good.ChannelValid[0]);
    ASSERT_GT(good.beta[0], 0);
    ASSERT_LT(good.SigmaFactor[0], 1);

    // 1 - 0.5 x (22 - 20) = 0: the temperature correction divides by zero.
    cal.SetbTempCoeff(0, -0.5);
    CalibratedSample out = PrefilledSample();
    CalibrateCorvoSample(raw, cal, out);
    EXPECT_TRUE(out.ChannelValid[0]);
    EXPECT_EQ(out.Attenuation[0], good.Attenuation[0]);
    EXPECT_EQ(out.SigmaFactor[0], good.SigmaFactor[0]);
    EXPECT_EQ(out.beta[0], N);
    EXPECT_EQ(out.bb[0], N);
    EXPECT_EQ(out.betaSigma[0], N);
    EXPECT_EQ(out.bbSigma[0], N);
    EXPECT_EQ(out.Attenuation[13], Infinite);

    // beta 1000 x 1e35 = 1e38 fits; bb, 2 pi 1.1 times it, is beyond single
    // precision, and so is the absorption, which goes with the cube of the
    // corrected beta.
    cal.SetbTempCoeff(0, 0);
    cal.SetMu(0, 1, 1e35);
    CalibrateCorvoSample(raw, cal, out);
    EXPECT_TRUE(out.ChannelValid[0]);
    EXPECT_EQ(out.Attenuation[0], good.Attenuation[0]);
    EXPECT_EQ(out.SigmaFactor[0], good.SigmaFactor[0]);
    EXPECT_DOUBLE_EQ(out.beta[0], 1e38);
    EXPECT_EQ(out.bb[0], N);
    EXPECT_DOUBLE_EQ(out.betaSigma[0], 1e38 * good.SigmaFactor[0]);
    EXPECT_EQ(out.bbSigma[0], N);
    EXPECT_EQ(out.Attenuation[13], Infinite);

    // An exponential sigma factor that overflows: beta and bb stay, the
    // corrected values and the absorption cannot be worked out.
    cal.SetbTempCoeff(0, 0.001);
    cal.SetMu(0, 1, 1.5e-4);
    cal.SetSigmaExp(0, 1e6);
    CalibrateCorvoSample(raw, cal, out);
    EXPECT_EQ(out.Attenuation[0], good.Attenuation[0]);
    EXPECT_EQ(out.beta[0], good.beta[0]);
    EXPECT_EQ(out.bb[0], good.bb[0]);
    EXPECT_EQ(out.SigmaFactor[0], N);
    EXPECT_EQ(out.betaSigma[0], N);
    EXPECT_EQ(out.bbSigma[0], N);
    EXPECT_EQ(out.Attenuation[13], Infinite);

    // A sigma factor of e^700 is a number, but beta 1e38 times it is not.
    cal.SetbTempCoeff(0, 0);
    cal.SetMu(0, 1, 1e35);
    cal.SetSigmaExp(0, 700 / good.Attenuation[0]);
    CalibrateCorvoSample(raw, cal, out);
    EXPECT_DOUBLE_EQ(out.beta[0], 1e38);
    EXPECT_EQ(out.bb[0], N);
    EXPECT_GT(out.SigmaFactor[0], 1e300);
    EXPECT_LT(out.SigmaFactor[0], N);
    EXPECT_EQ(out.betaSigma[0], N);
    EXPECT_EQ(out.bbSigma[0], N);
    EXPECT_EQ(out.Attenuation[13], Infinite);
    cal.SetSigmaExp(0, 0);
    cal.SetbTempCoeff(0, 0);
    cal.SetMu(0, 1, 1e35);

    // A c-Corvo that estimates the sigma argument from bb has none either.
    CurrentSigmaParams.cUseLV = true;
    raw.DeviceType = DeviceCCorvo;
    CalibrateCorvoSample(raw, cal, out);
    EXPECT_EQ(out.Attenuation[0], good.Attenuation[0]);
    EXPECT_EQ(out.K, 0);
    EXPECT_DOUBLE_EQ(out.beta[0], 1e38);
    EXPECT_EQ(out.bb[0], N);
    EXPECT_EQ(out.SigmaFactor[0], N);
    EXPECT_EQ(out.betaSigma[0], N);
    EXPECT_EQ(out.bbSigma[0], N);
    EXPECT_EQ(out.Attenuation[13], 0); // absorption is the a-Corvo's
}

TEST_F(CorvoCalibration, SampleThatCannotBeComputedAfterAGoodOne)
{
    // A temperature polynomial that is 0 at 16 C: 1 - 0.0625 T.
    CalibrationDataClass plain;
    MakePlainCorvo(plain);
    plain.SetKTempCoeff(0, 1, -0.0625f);
    plain.SetKChi(0, 1, 0.5f);
    RawSample raw = CorvoSample(DeviceACorvo, 551000, 0);
    raw.Time = 100;
    CalibratedSample out;
    CalibrateCorvoSample(raw, plain, out);
    ASSERT_TRUE(out.ChannelValid[0]);
    ASSERT_GT(out.Tr, 0);
    ASSERT_GT(out.beta[0], 0);

    raw.Temp = 16;
    raw.Gain[0] = 0;
    raw.Time = 0;
    CalibrateCorvoSample(raw, plain, out);
    EXPECT_EQ(out.Time, 29221); // the sensor's epoch, 1980-01-01
    EXPECT_FALSE(out.ChannelValid[0]);
    EXPECT_EQ(out.Tr, 0);
    EXPECT_EQ(out.K, 0);
    EXPECT_EQ(out.Attenuation[0], 0);
    EXPECT_EQ(out.beta[0], 0);
    EXPECT_EQ(out.bb[0], 0);
    EXPECT_EQ(out.SigmaFactor[0], 1);
    EXPECT_EQ(out.betaSigma[0], 0);
    // 0 - 0.5 x (0 - pure-water beta at 650 nm)
    EXPECT_CLOSE(out.Attenuation[13], 0.5 * 2.1860754713998176e-05);
}

} // namespace
