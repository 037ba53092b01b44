#include "SampleCalibrationTestSupport.h"

#include "calibration/CalibrationDataClass.h"
#include "processing/SampleCalibration.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace calibtest;

namespace {

struct NerioChannel {
    int32_t s0, r0;
    float path;
    double tau0;
    float p1, p2, tauPX;
    std::array<double, 6> tauP, kT;
    float tpw;
};

void SetUpChannel(CalibrationDataClass& cal, int chan, const NerioChannel& setup)
{
    cal.SetKS0(chan, setup.s0);
    cal.SetKR0(chan, setup.r0);
    cal.SetKL(chan, setup.path);
    cal.SetKTau0(chan, setup.tau0);
    cal.SetKP(chan, 1, setup.p1);
    cal.SetKP(chan, 2, setup.p2);
    cal.SetKkTauPX(chan, setup.tauPX);
    cal.SetKTPW(chan, setup.tpw);
    for (int i = 0; i < 6; ++i) {
        cal.SetKkTauP(chan, i, setup.tauP[i]);
        cal.SetKkT(chan, i, setup.kT[i]);
    }
}

// Channel 0 below its first pressure break point, channel 1 between the two,
// channel 2 beyond the second (its pressure polynomial normalised to 1.1 at
// P2); channel 0's temperature polynomial normalised to 1.084 at TPW 20.
// Cross-talk on the signals and references of several channels, one of them
// from the channel itself.
void MakeNerio4(CalibrationDataClass& cal)
{
    cal.DeviceType = DeviceNerio4;
    cal.kp1 = 0.02f;
    cal.kp2 = 0.0001f;
    cal.P0 = 100;
    cal.TP0 = 20;
    cal.kD1 = 0.01f;
    cal.kD2 = 1e-7f;
    const NerioChannel channels[] = {
        {100, 200, 0.25f, 1.05, 2000, 5000, 0, {1, 0, 0, 0, 0, 0}, {1.0, 0.004, 1e-5, 0, 0, 0}, 20},
        {150, 300, 0.25f, 1.02, 1000, 3000, 0.02f, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 20},
        {50, 100, 0.1f, 0.98, 500, 1000, 0.03f, {1.0, 1e-4, 0, 0, 0, 0}, {1.0, -0.002, 0, 0, 0, 0}, 15},
        {80, 120, 0.25f, 1.1, 3000, 4000, 0, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 20},
    };
    for (int chan = 0; chan < 4; ++chan)
        SetUpChannel(cal, chan, channels[chan]);
    cal.SetKXS(0, 1, 0.01f);
    cal.SetKXS(1, 0, 0.02f);
    cal.SetKXS(2, 2, 0.001f);
    cal.SetKXS(3, 0, -0.004f);
    cal.SetKXR(0, 1, 0.005f);
    cal.SetKXR(3, 2, 0.003f);
}

// No depth compensation (depth = pressure), no temperature dependence, break
// points 1000 and 2000 with kTauPX 0.5, Tau0 1, path 0.5 m, zeros 100 and 200:
// the attenuation is 2 ln(pf / r).
void MakePlainNerio2(CalibrationDataClass& cal)
{
    cal.DeviceType = DeviceNerio2;
    cal.kD1 = 1;
    for (int chan = 0; chan < 2; ++chan)
        SetUpChannel(cal, chan,
                     {100, 200, 0.5f, 1, 1000, 2000, 0.5f, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 0});
}

RawSample Nerio2Sample(float pressure, int32_t signal, int32_t reference)
{
    RawSample raw{};
    raw.DeviceType = DeviceNerio2;
    raw.Pressure = pressure;
    raw.Signal = {signal, 1100};
    raw.Reference = {reference, 2200};
    return raw;
}

using NerioCalibration = ProcessingParamsTest;

TEST_F(NerioCalibration, Nerio4LineGivesTheHandComputedValues)
{
    CalibrationDataClass cal;
    MakeNerio4(cal);
    // Signals 30000 25000 20000 12000, references 40000 38000 36000 30000,
    // pressure 1500, temperatures 18.5, 19, 20 C, voltage 12 V.
    const QString line = QStringLiteral(
        "1600000000.25,30000,25000,20000,12000,40000,38000,36000,30000,1500,1850,1900,2000,1200,5,0,0,0,0,0");
    CalibratedSample out = PrefilledSample();
    ASSERT_TRUE(DecodeAndCalibrateLine(line, cal, out, DeviceNerio4));

    EXPECT_DOUBLE_EQ(out.Time, 44087.518521412036);
    EXPECT_FLOAT_EQ(out.Temp, 18.5f);
    EXPECT_FLOAT_EQ(out.Voltage, 12.0f);
    EXPECT_FLOAT_EQ(out.Depth, 14.1963673f); // compensated pressure 1400.03577
    EXPECT_FLOAT_EQ(out.Attenuation[0], 1.32929349f);
    EXPECT_FLOAT_EQ(out.Attenuation[1], 1.86015379f);
    EXPECT_FLOAT_EQ(out.Attenuation[2], 6.26345825f);
    EXPECT_FLOAT_EQ(out.Attenuation[3], 4.00257635f);
    EXPECT_EQ(out.Attenuation[4], -7);
    EXPECT_EQ(out.bb[0], -7); // optical fields belong to other sensors
    EXPECT_TRUE(out.ChannelValid[0]);
}

TEST_F(NerioCalibration, RatioOfCorrectedSignalAndReference)
{
    CalibrationDataClass cal;
    MakePlainNerio2(cal);
    const float cannot = NerioNotComputedAttenuation;
    const struct {
        int32_t signal, reference;
        float attenuation;
    } rows[] = {
        {1100, 2200, 1.38629436f}, // r = 1000 / 2000
        {1100, 1200, 0.0f},        // r = 1000 / 1000
        {100, 2200, cannot},       // signal at its zero
        {50, 2200, cannot},        // signal below it
        {1100, 200, cannot},       // reference at its zero
        {1100, 150, cannot},       // reference below it
        {-1100, 150, cannot},      // both below: not a positive ratio for all that
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.signal << " / " << row.reference);
        RawSample raw = Nerio2Sample(0, row.signal, row.reference);
        CalibratedSample out;
        CalibrateNerioSample(raw, cal, out);
        EXPECT_NEAR(out.Attenuation[0], row.attenuation, 1e-6);
        EXPECT_FLOAT_EQ(out.Attenuation[1], 1.38629436f); // channel 1 is undisturbed
    }
}

TEST_F(NerioCalibration, PressureFactorAtTheBreakPoints)
{
    CalibrationDataClass cal;
    MakePlainNerio2(cal);
    const struct {
        float pressure;
        float attenuation; // 2 ln(2 pf)
    } rows[] = {
        {0, 1.38629436f},    // pf 1
        {1000, 1.38629436f}, // at P1: pf 1
        {1500, 1.83258146f}, // halfway: pf 1.25
        {2000, 2.19722458f}, // at P2: pf 1.5
        {3000, 2.19722458f}, // beyond: 1.5 x a flat polynomial
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pressure);
        RawSample raw = Nerio2Sample(row.pressure, 1100, 2200);
        CalibratedSample out;
        CalibrateNerioSample(raw, cal, out);
        EXPECT_FLOAT_EQ(out.Depth, row.pressure);
        EXPECT_FLOAT_EQ(out.Attenuation[0], row.attenuation);
    }
}

TEST_F(NerioCalibration, ChannelsThatCannotBeComputedAfterAGoodSample)
{
    CalibrationDataClass cal;
    MakeNerio4(cal);
    RawSample raw{};
    raw.DeviceType = DeviceNerio4;
    raw.Pressure = 1500;
    raw.Temp = 18.5f;
    raw.Signal = {30000, 25000, 20000, 12000};
    raw.Reference = {40000, 38000, 36000, 30000};
    CalibratedSample out;
    CalibrateNerioSample(raw, cal, out);
    ASSERT_FLOAT_EQ(out.Attenuation[3], 4.00257635f);

    // Channel 0: no path length; 1: a temperature factor below 0 (ln of a
    // negative number); 2: a reference below its zero; channel 3 is still
    // computed after them.
    cal.SetKL(0, 0);
    cal.SetKkT(1, 0, -1);
    cal.SetKR0(2, 50000);
    raw.Time = 0;
    CalibrateNerioSample(raw, cal, out);
    EXPECT_EQ(out.Attenuation[0], NerioNotComputedAttenuation);
    EXPECT_EQ(out.Attenuation[1], NerioNotComputedAttenuation);
    EXPECT_EQ(out.Attenuation[2], NerioNotComputedAttenuation);
    EXPECT_FLOAT_EQ(out.Attenuation[3], 4.00257635f);
    EXPECT_EQ(out.Time, 25569); // the sensor's epoch, even without a clock
}

TEST_F(NerioCalibration, ChannelCountComesFromTheCalibration)
{
    // A Fathra-2 sample with a Nerio-4 calibration: four channels, the last
    // two from whatever the sample holds there.
    CalibrationDataClass cal;
    MakeNerio4(cal);
    RawSample raw{};
    raw.DeviceType = DeviceFathra2;
    raw.Signal = {30000, 25000};
    raw.Reference = {40000, 38000};
    CalibratedSample out = PrefilledSample();
    CalibrateNerioSample(raw, cal, out);
    EXPECT_NE(out.Attenuation[1], -7);
    EXPECT_EQ(out.Attenuation[2], NerioNotComputedAttenuation);
    EXPECT_EQ(out.Attenuation[3], NerioNotComputedAttenuation);
    EXPECT_EQ(out.Attenuation[4], -7);
}

} // namespace
