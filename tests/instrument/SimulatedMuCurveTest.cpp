// The mu procedure's tests compute the mu and sigma exponent the procedure
// must find from the simulated target's curve; these tests hold the sensor's
// records and the closed forms to the curve it actually sends.

#include "processing/LineDecoder.h"
#include "processing/LineTypes.h"
#include "processing/RawSample.h"
#include "support/DeviceTypePrinting.h"
#include "support/SimulatedSensorConversation.h"
#include "util/InstUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The weighted area above the flat level that the mu evaluation integrates,
// summed finely over the curve the target answers with, with the
// attenuation exp(-k u/100) when k is not 0.
double SummedArea(const SimulatedTarget& target, int channel, double fromCm, double k)
{
    constexpr double step = 1e-4;
    const double s = target.Separation();
    const double flat = target.Response(channel, 20);
    const auto term = [&](double d) {
        const double u = std::sqrt(4 * d * d + s * s);
        return (target.Response(channel, d) - flat) * u / (2 * d) * std::exp(-k * u / 100);
    };
    double sum = 0;
    for (double d = std::max(fromCm, step); d < 15; d += step)
        sum += (term(d) + term(d + step)) / 2 * step;
    return sum;
}

TEST(SimulatedMuCurveTest, TheAreaAndSigmaExponentAreThoseOfTheCurveTheTargetAnswersWith)
{
    struct Case {
        DeviceType type;
        int channel;
        SimulatedTarget::Curve curve;
        int gain;
    };
    const Case cases[] = {
        {DeviceLumivane6, 0, {9000, 2, 10}, 2},
        {DeviceLumivane6, 5, {6000, 1.2, 30}, 1},
        {DeviceLumivane4, 3, {12000, 3, 0}, 2},
        {DeviceACorvo, 0, {8000, 2.5, 50}, 2},
    };
    for (const Case& c : cases) {
        SimulatedTarget target(c.type);
        target.SetCurve(c.channel, c.curve);
        target.SetGainFactor(c.channel, c.gain, 2.5);
        target.SetReference(c.channel, 25000, 1000);
        // A Lumivane plots net signal over net reference, a Corvo its counts.
        const double scale = 2.5 / (IsLumivane(c.type) ? 24000 : 1);
        for (const double from : {0.0, 2.5, 2.54, 9.0}) {
            EXPECT_NEAR(target.MuCurveArea(c.channel, c.gain, from) / scale,
                        SummedArea(target, c.channel, from, 0), 1e-5 * SummedArea(target, c.channel, 0, 0))
                << c.type << " channel " << c.channel << " from " << from;
        }
        EXPECT_EQ(target.MuCurveArea(c.channel, c.gain, 15), 0);
        const double k = 3;
        const double summed =
            std::log(SummedArea(target, c.channel, 0, 0) / SummedArea(target, c.channel, 0, k)) / k;
        EXPECT_NEAR(target.SigmaExponent(c.channel, k), summed, 1e-5 * summed) << c.type;
    }
}

TEST(SimulatedMuCurveTest, AStepsDistanceBeforeTheSampleRecordReadsBackWithTheRecord)
{
    struct Case {
        DeviceType type;
        const char*
            setUp; // what the procedure sets first: a Corvo's data format, a Lumivane-6's fluorescence off
        LineType plain;
        LineType withDistance;
    };
    const Case cases[] = {
        {DeviceLumivane6, "fl,0", LineLumivaneDec, LineLumivaneDecDistance},
        {DeviceLumivane4, "", LineLumivaneDec, LineLumivaneDecDistance},
        {DeviceLumivane2, "", LineLumivaneDec, LineLumivaneDecDistance},
        {DeviceACorvo, "dataformat,d", LineCorvoDecShort, LineCorvoDecDistance},
        {DeviceCCorvo, "dataformat,d", LineCorvoDecShort, LineCorvoDecDistance},
        {DeviceXCorvo, "", LineCorvoDecShort, LineCorvoDecDistance},
    };
    for (const Case& c : cases) {
        SensorConversation sensor(c.type);
        sensor.Answer(c.setUp);
        sensor.Answer(IsLumivane(c.type) ? "gain,0,2" : "gain2");
        sensor.Target().SetDistance(3.81);
        sensor.Target().SetTemperature(21.4);
        const QString record = QString::fromLatin1(sensor.Answer(IsLumivane(c.type) ? "C" : "")).chopped(2);
        const QString line = "0.0381," + record;
        EXPECT_EQ(GetLineType(record), c.plain) << c.type;
        EXPECT_EQ(GetLineType(line), c.withDistance) << c.type;

        RawSample plain, stepped;
        ASSERT_TRUE(DecodeDataLine(record, c.type, plain)) << c.type;
        ASSERT_TRUE(DecodeDataLine(line, c.type, stepped)) << c.type;
        EXPECT_FLOAT_EQ(stepped.Distance, 3.81f) << c.type;
        EXPECT_EQ(stepped.Signal, plain.Signal) << c.type;
        EXPECT_EQ(stepped.SignalDark, plain.SignalDark) << c.type;
        EXPECT_EQ(stepped.Ratio, plain.Ratio) << c.type;
        EXPECT_EQ(stepped.Gain[0], 2) << c.type;
        EXPECT_FLOAT_EQ(stepped.Temp, 21.4f) << c.type;
        // The target's response at gain 2 (factor 3, dark signal 50), within the noise.
        EXPECT_NEAR(stepped.Signal[0], 3 * sensor.Target().Response(0, 3.81) + 50, 5) << c.type;
    }
    // In hexadecimal format an a-Corvo answers with its "*A" record of the
    // same sample.
    SensorConversation corvo(DeviceACorvo);
    corvo.Target().SetTemperature(21.4);
    corvo.Answer("dataformat,d");
    corvo.Answer("dataformat,h");
    RawSample hex;
    const QString record = QString::fromLatin1(corvo.Answer("")).chopped(2);
    EXPECT_EQ(GetLineType(record), LineStarA);
    ASSERT_TRUE(DecodeDataLine(record, DeviceACorvo, hex));
    EXPECT_FLOAT_EQ(hex.Temp, 21.4f);
}

} // namespace
