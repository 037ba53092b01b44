#include "SampleCalibrationTestSupport.h"

#include "calibration/CalibrationDataClass.h"
#include "processing/LineDecoder.h"
#include "processing/SampleCalibration.h"

#include <gtest/gtest.h>

using namespace calibtest;

namespace {

struct ChannelSetup {
    int16_t lambda;
    double mu, rNominal, bTempCoeff, beta2bb;
    double sigma0, sigma1, sigma2, sigmaExp;
};

void SetUpChannel(CalibrationDataClass& cal, int chan, const ChannelSetup& setup)
{
    cal.Setlambda(chan, setup.lambda);
    cal.SetMu(chan, 1, setup.mu);
    cal.SetRNominal(chan, setup.rNominal);
    cal.SetbTempCoeff(chan, setup.bTempCoeff);
    cal.Setbeta2bb(chan, setup.beta2bb);
    cal.SetSigma(chan, 0, setup.sigma0);
    cal.SetSigma(chan, 1, setup.sigma1);
    cal.SetSigma(chan, 2, setup.sigma2);
    cal.SetSigmaExp(chan, setup.sigmaExp);
}

// Six backscattering channels (polynomial and exponential sigma forms, a
// channel factor of 3.5 used as it stands) and two fluorescence channels:
// channel 6 shares the receiver of channel 3, which channel 1 excites; channel
// 7 shares the receiver of channel 5, which has no excitation link.
void MakeLumivane6(CalibrationDataClass& cal)
{
    cal.DeviceType = DeviceLumivane6;
    cal.DepthCal = 0.0125f;
    cal.DepthOff = 0.75f;
    cal.bCalTemp = 20;
    const ChannelSetup channels[] = {
        {470, 2.5e-5, 8000, 0.002, 1.1, 1.0, 0.5, 0.1, 0}, {532, 3.0e-5, 8000, -0.001, 1.08, 1.02, 0.3, 0, 0},
        {595, 1.8e-5, 6000, 0, 3.5, 0.98, 0, 0, 0.35},     {650, 2.2e-5, 7000, 0.001, 0.9, 1.0, 0.8, -0.2, 0},
        {700, 2.0e-5, 8000, 0, 1.1, 1, 0, 0, 0},           {850, 1.5e-5, 8000, 0.003, 1.1, 1.0, 0.4, 0, 0},
        {695, 4.0e-4, 5000, 0.01, 0.5, 1.0, 0.1, 0, 0},    {680, 5.0e-4, 5000, 0, 0.25, 0.95, 0, 0, 0.2},
    };
    for (int chan = 0; chan < 8; ++chan)
        SetUpChannel(cal, chan, channels[chan]);
    cal.Setgain(1, 2, 9.87);
    cal.Setgain(3, 5, 9.9505);
    cal.Setgain(6, 4, 1003.25);
    cal.Setgain(7, 4, 998);
    cal.SetChEx(3, 2);
    cal.SetChEx(6, 4);
    cal.SetChEx(7, 6);
}

// Time 1600000000 s; normalised counts 4000 5000 3000 2000 256 -200 600 400;
// gain digits 1 2 9 D 8 3 4 C; depth 8000; temperature byte 155 (21 C).
const QString Lumivane6Line = QStringLiteral("*D5F5E10000FA013880BB807D00100FF3802580190129D834C1F409B0045");

struct ChannelExpectation {
    int chan;
    bool valid;
    double beta, bb, sigmaFactor, betaSigma, bbSigma;
};

void ExpectChannels(const CalibratedSample& out, std::initializer_list<ChannelExpectation> rows)
{
    for (const ChannelExpectation& row : rows) {
        SCOPED_TRACE(row.chan);
        EXPECT_EQ(out.ChannelValid[row.chan], row.valid);
        EXPECT_CLOSE(out.beta[row.chan], row.beta);
        EXPECT_CLOSE(out.bb[row.chan], row.bb);
        EXPECT_CLOSE(out.SigmaFactor[row.chan], row.sigmaFactor);
        EXPECT_CLOSE(out.betaSigma[row.chan], row.betaSigma);
        EXPECT_CLOSE(out.bbSigma[row.chan], row.bbSigma);
    }
}

class LumivaneCalibration : public ProcessingParamsTest {
protected:
    void SetUp() override
    {
        ProcessingParamsTest::SetUp();
        CurrentBbPrefs = TestBbPrefs(true);
        MakeLumivane6(cal);
    }

    // One channel of the Lumivane-6 calibration, from a normalised count.
    RawSample SnormSample(int16_t gain, int32_t snorm) const
    {
        RawSample raw{};
        raw.DeviceType = DeviceLumivane6;
        raw.Time = 1600000000;
        raw.Temp = 20;
        raw.Gain.fill(1);
        raw.Gain[0] = gain;
        raw.Snorm.fill(1000);
        raw.Snorm[0] = snorm;
        return raw;
    }

    CalibrationDataClass cal;
};

TEST_F(LumivaneCalibration, Lumivane6LineGivesTheHandComputedValues)
{
    CalibratedSample out = PrefilledSample();
    ASSERT_TRUE(DecodeAndCalibrateLine(Lumivane6Line, cal, out, DeviceLumivane6));

    EXPECT_FLOAT_EQ(out.Depth, 99.25f);
    EXPECT_FLOAT_EQ(out.Temp, 21.0f);
    EXPECT_DOUBLE_EQ(out.Time, 44087.518518518518);
    EXPECT_EQ(out.RelTime, 0);
    EXPECT_EQ(out.Voltage, -7); // a housekeeping line sets it, not the calibration
    ExpectChannels(out, {
                            {0, true, 1.2475049900199602e-05, 0.0001989137235796079, 0.98570806034775338,
                             1.2296757239867184e-05, 0.00019768145284615457},
                            {1, true, 1.9015976462784971e-06, 8.5412008047569543e-05, 1.0145908505616943,
                             1.9293435733638162e-06, 8.5600288002751768e-05},
                            {2, true, 9.0000000000000002e-06, 0.0001814519491745159, 0.97727462549240196,
                             8.7954716294316177e-06, 0.00018073609680868685},
                            {3, true, 6.310672680632554e-07, 5.8809382608160377e-05, 0.99412932784334429,
                             6.2736247902365971e-07, 5.8788431488210335e-05},
                            {4, false, 0, 0, NotComputedValue, 0, 0},
                            {5, true, -3.7387836490528419e-09, 8.6891450337134302e-06, 0.99892438550747953,
                             -3.7347621591755219e-09, 8.6891732280491851e-06},
                            // Fluorescence: factor and bbSigma from the linked channels,
                            // betaSigma from the channel's own factor.
                            {6, true, 4.7370797383750341e-08, 2.368539869187517e-08, 1.0043079808031519,
                             4.733882998714473e-08, 2.3787434934754766e-08},
                            {7, true, 4.0080160320641282e-08, 1.002004008016032e-08, 0.97343601411342728,
                             3.801995989293348e-08, 9.7538678768880494e-09},
                        });
    // Channels the sensor does not have are left alone.
    EXPECT_EQ(out.bb[8], -7);
    EXPECT_EQ(out.Attenuation[0], -7);
}

TEST_F(LumivaneCalibration, PureWaterAbsorptionInTheAttenuationArgument)
{
    CurrentSigmaParams.includePurewater = true;
    CalibratedSample out;
    ASSERT_TRUE(DecodeAndCalibrateLine(Lumivane6Line, cal, out, DeviceLumivane6));
    ExpectChannels(out, {
                            {0, true, 1.2475049900199602e-05, 0.0001989137235796079, 1.0103094147970482,
                             1.2603660364234633e-05, 0.00019980262732133269},
                            {1, true, 1.9015976462784971e-06, 8.5412008047569543e-05, 1.0346216016997576,
                             1.9674340025811479e-06, 8.585875912103802e-05},
                            {2, true, 9.0000000000000002e-06, 0.0001814519491745159, 1.0412486126054148,
                             9.3712375134487337e-06, 0.00018275127513334155},
                            {3, true, 6.310672680632554e-07, 5.8809382608160377e-05, 1.2503448268939701,
                             7.8905169404500169e-07, 5.9702764701796696e-05},
                            {5, true, -3.7387836490528419e-09, 8.6891450337134302e-06, 1.8001210178511835,
                             -6.7302630278583636e-09, 8.6684694906580262e-06},
                            {6, true, 4.7370797383750341e-08, 2.368539869187517e-08, 1.1373802211565163,
                             5.0020673993773822e-08, 2.6939304002345244e-08},
                            {7, true, 4.0080160320641282e-08, 1.002004008016032e-08, 1.3700212991314511,
                             4.1790963630172004e-08, 1.3727668327970451e-08},
                        });
}

// Counter 123456 (hundredths of a second), channels 0 to 2 with raw counts
// (dark offset 37 on channel 0 at gain 1; channel 2 gives 252.5, rounded to
// the even 252), gains 1 2 3, temperature field 147 (19.4 C), depth 1234.
const QString Lumivane2DecimalLine = QStringLiteral("123456,21000,1000,41000,1000,15500,500,30500,500,1101,"
                                                    "1000,3000,1000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                                                    "0,0,0,0,0,0,0,0,0,0,1,2,3,0,0,0,0,0,147,1234,120,125,0");

TEST_F(LumivaneCalibration, Lumivane2DecimalLineGivesTheHandComputedValues)
{
    CurrentBbPrefs = TestBbPrefs(false);
    CalibrationDataClass lv2;
    lv2.DeviceType = DeviceLumivane2;
    lv2.DepthCal = 0.02f;
    lv2.DepthOff = -1.5f;
    lv2.bCalTemp = 18;
    SetUpChannel(lv2, 0, {470, 2e-5, 8000, 0.001, 1.1, 1.0, 0.6, 0, 0});
    SetUpChannel(lv2, 1, {700, 2.6e-5, 8000, 0, 1.08, 1.01, 0, 0, 0.25});
    SetUpChannel(lv2, 2, {695, 3e-3, 5000, 0.005, 2.5, 1.0, 0.2, 0, 0});
    lv2.SetDarkOffset(0, 1, 37);

    RawSample raw{};
    ASSERT_TRUE(DecodeDataLine(Lumivane2DecimalLine, DeviceLumivane2, raw));
    CalibratedSample out = PrefilledSample();
    ASSERT_TRUE(CalibrateSample(raw, lv2, out));

    EXPECT_EQ(raw.Snorm[0], 3993);
    EXPECT_EQ(raw.Snorm[1], 4000);
    EXPECT_EQ(raw.Snorm[2], 252);
    EXPECT_EQ(out.Time, 0);
    EXPECT_DOUBLE_EQ(out.RelTime, 0.014288888888888887);
    EXPECT_FLOAT_EQ(out.Depth, 26.18f);
    EXPECT_FLOAT_EQ(out.Temp, 19.4f);
    ExpectChannels(out, {
                            {0, true, 9.9685440421436956e-06, 0.00019148530554957688, 0.98263163586751123,
                             9.7954067393489922e-06, 0.00019031042756978422},
                            {1, true, 1.2999999999999998e-06, 3.0978095310274512e-05, 1.008555205238675,
                             1.3111217668102774e-06, 3.1053568818606436e-05},
                            // bbSigma: bb x the square roots of the factors of channels 0 and 1.
                            {2, true, 1.5014895758330329e-06, 3.7537239395825823e-06, 0.9986702267247034,
                             1.4994929351219538e-06, 3.7368661201655523e-06},
                        });
    EXPECT_EQ(out.bb[3], -7);
}

TEST_F(LumivaneCalibration, GainCodes)
{
    // Channel 0: mu 2.5e-5, count 1000, nominal 8000, gains 1, 10, ... 10000;
    // beta = 3.125e-6 / gain.
    const struct {
        int16_t code;
        double gain; // 0: the channel is invalid
    } rows[] = {{1, 1}, {2, 10}, {5, 10000}, {9, 1},  {10, 10}, {13, 10000}, {0, 0},   {6, 0},
                {7, 0}, {8, 0},  {14, 0},    {15, 0}, {-3, 0},  {-7, 0},     {-11, 0}, {16, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        RawSample raw = SnormSample(row.code, 1000);
        CalibratedSample out = PrefilledSample();
        CalibrateLVSample(raw, cal, out);
        EXPECT_EQ(out.ChannelValid[0], row.gain != 0);
        EXPECT_CLOSE(out.beta[0], row.gain != 0 ? 3.125e-6 / row.gain : 0.0);
        if (row.gain == 0) {
            EXPECT_EQ(out.bb[0], 0);
            EXPECT_EQ(out.betaSigma[0], 0);
            EXPECT_EQ(out.bbSigma[0], 0);
            EXPECT_EQ(out.SigmaFactor[0], NotComputedValue);
        }
        EXPECT_TRUE(out.ChannelValid[1]); // the other channels are still calibrated
    }
}

TEST_F(LumivaneCalibration, SampleThatCannotBeComputedAfterAGoodOne)
{
    CalibratedSample out;
    ASSERT_TRUE(DecodeAndCalibrateLine(Lumivane6Line, cal, out, DeviceLumivane6));
    ASSERT_TRUE(out.ChannelValid[1] && out.ChannelValid[3]);

    // Channels 0, 6, 7: no gain setting (0, 14, and 16, which no gain digit
    // can hold); 1: a zero calibration gain; 2: no nominal reference (beta
    // would be infinite); 3 and 5: a temperature correction that divides by
    // zero; 4: beta 1e38, whose bb (x 2 pi 1.1) is beyond single precision.
    cal.Setgain(1, 2, 0);
    cal.SetRNominal(2, 0);
    cal.SetbTempCoeff(3, -1);
    cal.SetbTempCoeff(5, -1);
    cal.SetMu(4, 1, 8e38);
    RawSample raw = SnormSample(0, 4000);
    raw.Temp = 21;
    raw.Gain = {0, 2, 1, 1, 1, 1, 14, 16};
    raw.Time = 0;
    raw.RelTime = 0.25;

    CalibrateLVSample(raw, cal, out);
    EXPECT_EQ(out.Time, 0);
    EXPECT_EQ(out.RelTime, 0.25);
    EXPECT_FLOAT_EQ(out.Depth, -0.75f);
    // A channel that measured nothing shows 0; one whose values cannot be
    // worked out shows the marker in them, never a 0 that reads as clear
    // water, and keeps a beta that was worked out.
    constexpr double N = NotComputedValue;
    ExpectChannels(out, {
                            {0, false, 0, 0, N, 0, 0},
                            {1, false, 0, 0, N, 0, 0},
                            {2, false, N, N, N, N, N},
                            {3, false, N, N, N, N, N},
                            {4, false, 8e38 * 1000 / 8000, N, N, N, N},
                            {5, false, N, N, N, N, N},
                            {6, false, 0, 0, N, 0, 0},
                            {7, false, 0, 0, N, 0, 0},
                        });
}

TEST_F(LumivaneCalibration, RecordWithItsOwnSnormIsNotRecomputed)
{
    RawSample raw = SnormSample(1, 1000);
    raw.Signal[0] = 5000;
    raw.Reference[0] = 2000;
    CalibratedSample out;
    CalibrateLVSample(raw, cal, out);
    EXPECT_EQ(raw.Snorm[0], 1000);
    EXPECT_CLOSE(out.beta[0], 3.125e-6);
}

TEST_F(LumivaneCalibration, SnormThatCannotBeComputedStaysZero)
{
    RawSample raw = SnormSample(1, 0);
    raw.Signal[0] = 5000;
    raw.Reference[0] = 300;
    raw.ReferenceDark[0] = 300; // no reference light
    raw.Signal[1] = 5000;
    raw.Reference[1] = 1; // far beyond any count
    raw.Snorm[1] = 0;
    cal.SetRNominal(1, 1e300);
    CalibratedSample out;
    CalibrateLVSample(raw, cal, out);
    EXPECT_EQ(raw.Snorm[0], 0);
    EXPECT_EQ(raw.Snorm[1], 0);
    EXPECT_TRUE(out.ChannelValid[0]);
    EXPECT_EQ(out.beta[0], 0);
    EXPECT_EQ(out.beta[1], 0);
}

TEST_F(LumivaneCalibration, UnitSigmaLeavesBetaAndBbAsTheyAre)
{
    cal.SetSigma(0, 0, 1);
    cal.SetSigma(0, 1, 0);
    cal.SetSigma(0, 2, 0);
    RawSample raw = SnormSample(1, 1234);
    CalibratedSample out;
    CalibrateLVSample(raw, cal, out);
    EXPECT_EQ(out.SigmaFactor[0], 1);
    EXPECT_EQ(out.betaSigma[0], out.beta[0]);
    EXPECT_EQ(out.bbSigma[0], out.bb[0]);
}

TEST_F(LumivaneCalibration, SigmaValuesThatCannotBeComputedAreMarked)
{
    // Channel 2 (exponential form): the exponential overflows. Channel 0: a
    // finite factor and product, but a bb beyond single precision.
    cal.SetSigmaExp(2, 1e6);
    cal.SetSigma(0, 0, 1e300);
    RawSample raw = SnormSample(1, 30000);
    raw.Snorm[2] = 300000;
    CalibratedSample out;
    CalibrateLVSample(raw, cal, out);
    EXPECT_TRUE(out.ChannelValid[2]);
    EXPECT_EQ(out.SigmaFactor[2], NotComputedValue);
    EXPECT_EQ(out.betaSigma[2], NotComputedValue);
    EXPECT_EQ(out.bbSigma[2], NotComputedValue);
    EXPECT_CLOSE(out.betaSigma[0], out.beta[0] * out.SigmaFactor[0]);
    EXPECT_EQ(out.bbSigma[0], NotComputedValue);

    // A missing bTilde leaves no attenuation argument on any channel, whatever
    // the form of the correction; beta and bb are still there.
    CurrentSigmaParams.bbTildeValue = 0;
    cal.Setlambda(0, 470);
    cal.SetSigma(0, 0, 1);
    CalibratedSample without;
    CalibrateLVSample(raw, cal, without);
    for (int chan = 0; chan < 8; ++chan) {
        SCOPED_TRACE(chan);
        EXPECT_TRUE(without.ChannelValid[chan]);
        EXPECT_EQ(without.beta[chan], out.beta[chan]);
        EXPECT_EQ(without.SigmaFactor[chan], NotComputedValue);
        EXPECT_EQ(without.betaSigma[chan], NotComputedValue);
        EXPECT_EQ(without.bbSigma[chan], NotComputedValue);
    }
}

TEST_F(LumivaneCalibration, Lumivane6FluorescenceLinks)
{
    CalibratedSample linked;
    ASSERT_TRUE(DecodeAndCalibrateLine(Lumivane6Line, cal, linked, DeviceLumivane6));

    // Without links the loop's values stand: factor and bbSigma from the
    // channel's own sigma correction.
    cal.SetChEx(6, 0);
    cal.SetChEx(7, 12); // a channel this sensor does not have
    CalibratedSample unlinked;
    ASSERT_TRUE(DecodeAndCalibrateLine(Lumivane6Line, cal, unlinked, DeviceLumivane6));
    EXPECT_CLOSE(unlinked.SigmaFactor[6], 0.999325166592687);
    EXPECT_CLOSE(unlinked.bbSigma[6], 8.2662380009423941e-05);
    EXPECT_CLOSE(unlinked.SigmaFactor[7], 0.94859799932869027);
    EXPECT_CLOSE(unlinked.bbSigma[7], 0.00011898679076693952);
    EXPECT_EQ(unlinked.betaSigma[6], linked.betaSigma[6]);

    // The excitation channel 1 without a gain: the mean cannot be formed.
    cal.SetChEx(6, 4);
    const QString noGainOnChannel1 =
        QStringLiteral("*D5F5E10000FA013880BB807D00100FF3802580190109D834C1F409B0043");
    CalibratedSample noExcitation;
    ASSERT_TRUE(DecodeAndCalibrateLine(noGainOnChannel1, cal, noExcitation, DeviceLumivane6));
    EXPECT_FALSE(noExcitation.ChannelValid[1]);
    EXPECT_EQ(noExcitation.SigmaFactor[6], NotComputedValue);
    EXPECT_EQ(noExcitation.bbSigma[6], NotComputedValue);
}

TEST_F(LumivaneCalibration, Lumivane2FluorescenceFollowsItsBackscatteringChannels)
{
    CalibrationDataClass lv2;
    lv2.DeviceType = DeviceLumivane2;
    for (int chan = 0; chan < 3; ++chan)
        SetUpChannel(lv2, chan, {int16_t(470 + 100 * chan), 2e-5, 8000, 0, 1.1, 1.0, 0.5, 0, 0});
    RawSample raw{};
    raw.DeviceType = DeviceLumivane2;
    raw.Time = 1;
    raw.Snorm = {4000, 4000, 4000};
    raw.Gain = {1, 1, 0}; // the fluorescence channel without a gain setting
    CalibratedSample out;
    CalibrateLVSample(raw, lv2, out);
    EXPECT_FALSE(out.ChannelValid[2]);
    EXPECT_EQ(out.bbSigma[2], 0);

    raw.Gain = {0, 1, 1}; // a backscattering channel without one
    CalibrateLVSample(raw, lv2, out);
    EXPECT_TRUE(out.ChannelValid[2]);
    EXPECT_EQ(out.bbSigma[2], NotComputedValue);

    // The fluorescence channel's own bb cannot be worked out (a temperature
    // correction of 1 - (21 - 20) = 0): neither can its corrected value,
    // though both factors are there.
    lv2.bCalTemp = 20;
    lv2.SetbTempCoeff(2, -1);
    raw.Temp = 21;
    raw.Gain = {1, 1, 1};
    CalibrateLVSample(raw, lv2, out);
    EXPECT_TRUE(out.ChannelValid[0] && out.ChannelValid[1]);
    EXPECT_FALSE(out.ChannelValid[2]);
    EXPECT_EQ(out.bb[2], NotComputedValue);
    EXPECT_EQ(out.bbSigma[2], NotComputedValue);
}

TEST_F(LumivaneCalibration, TimeWithAndWithoutClock)
{
    RawSample raw = SnormSample(1, 1000);
    raw.Time = 0;
    raw.RelTime = 0.125;
    CalibratedSample out;
    CalibrateLVSample(raw, cal, out);
    EXPECT_EQ(out.Time, 0);
    EXPECT_EQ(out.RelTime, 0.125);

    // The counter of the sample before does not belong to this one.
    raw.Time = 86400;
    CalibrateLVSample(raw, cal, out);
    EXPECT_DOUBLE_EQ(out.Time, 25570);
    EXPECT_EQ(out.RelTime, 0);
}

TEST_F(LumivaneCalibration, CalibrationOfAnotherFamilyComputesItsChannelCount)
{
    // A Fathra/Nerio calibration has no optical channels: only depth,
    // temperature and time are written.
    CalibrationDataClass nerio;
    nerio.DeviceType = DeviceNerio4;
    nerio.DepthCal = 2;
    RawSample raw = SnormSample(1, 1000);
    raw.Pressure = 3;
    CalibratedSample out = PrefilledSample();
    CalibrateLVSample(raw, nerio, out);
    EXPECT_EQ(out.Depth, 6);
    EXPECT_EQ(out.beta[0], -7);
    EXPECT_TRUE(out.ChannelValid[0]);
    EXPECT_EQ(out.SigmaFactor[0], -7);
}

} // namespace
