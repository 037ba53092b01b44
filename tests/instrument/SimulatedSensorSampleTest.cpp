// The samples the simulated sensor answers a sample request with come from its
// target model and read back through the program's own decoders, so the
// calibration procedures' tests can compute what the procedures must find.

#include "calibration/CalibrationDataClass.h"
#include "processing/LineDecoder.h"
#include "processing/LineTypes.h"
#include "processing/RawSample.h"
#include "support/DeviceTypePrinting.h"
#include "support/SimulatedSensorConversation.h"
#include "util/InstUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One sample request, decoded as the program decodes the sensor's reply.
struct Reply {
    QString line;
    RawSample sample;
    bool decoded = false;
};

// Sends the request the family understands: "C" for a Lumivane, an empty command, which is a lone
// carriage return, for the others. The terminator is cut off before decoding. The check on it is
// an EXPECT because an ASSERT cannot be used in a function that returns a value; callers look at
// decoded themselves.
Reply RequestSample(SensorConversation& sensor)
{
    Reply reply;
    const QString text = QString::fromLatin1(sensor.Answer(IsLumivane(sensor.DeviceType()) ? "C" : ""));
    EXPECT_TRUE(text.endsWith("\r\n")) << text.toStdString();
    reply.line = text.chopped(2);
    reply.decoded = DecodeDataLine(reply.line, sensor.DeviceType(), reply.sample);
    return reply;
}

// A Corvo is tested on index 0 alone, whatever NumChannels would give for it.
int Channels(DeviceType type)
{
    return IsCorvo(type) ? 1 : NumChannels(type);
}

// Every channel and gain gets levels of its own, so a count taken from the wrong channel or gain
// shows up as a wrong number. The expected counts are then worked out from the target model and
// compared with what the decoder reads.
TEST(SimulatedSensorSampleTest, ASampleHoldsTheTargetsCountsAtEachChannelsGain)
{
    struct Case {
        DeviceType type;
        QStringList commands; // gains, and a Lumivane-6's fluorescence off
        LineType lineType;
    };
    // The command for channel 0 comes first because it sets all channels; the later ones then
    // change single channels, counted from one. The Lumivane-6 ends with gain 4 at index 2, gain 5
    // at index 7 and gain 2 elsewhere. Its fluorescence is switched off since it would add to some
    // of the signals.
    const Case cases[] = {
        {DeviceLumivane6, {"gain,0,2", "gain,3,4", "gain,8,5", "fl,0"}, LineLumivaneDec},
        {DeviceLumivane4, {"gain,0,1", "gain,4,3"}, LineLumivaneDec},
        {DeviceLumivane2, {"gain,0,5", "gain,2,2"}, LineLumivaneDec},
        {DeviceACorvo, {"gain4"}, LineStarA},
        {DeviceCCorvo, {"gain1"}, LineStarC},
        {DeviceXCorvo, {"gain3"}, LineCorvoDecShort},
    };
    for (const Case& c : cases) {
        SensorConversation sensor(c.type);
        SimulatedTarget& target = sensor.Target();
        // Without noise the counts can be compared exactly.
        target.SetNoise(0);
        target.SetDistance(3.5);
        for (int channel = 0; channel < Channels(c.type); ++channel) {
            target.SetCurve(channel, {1000, 2, 10});
            for (int gain = 1; gain <= 5; ++gain) {
                // At index 2 and gain 3, for example, the factor is 1.2 * 4 = 4.8, the dark signal
                // 50 + 20 + 3 = 73 and the background 30 + 2 + 3 = 35.
                target.SetGainFactor(channel, gain, (1 + 0.1 * channel) * std::pow(2, gain - 1));
                target.SetDarkLevels(channel, gain, 50 + 10 * channel + gain, 30 + channel + gain);
            }
            target.SetReference(channel, 20000 + 100 * channel, 900 + channel);
        }
        for (const QString& command : c.commands)
            sensor.Answer(command);

        const Reply reply = RequestSample(sensor);
        ASSERT_TRUE(reply.decoded) << c.type << " " << reply.line.toStdString();
        EXPECT_EQ(GetLineType(reply.line), c.lineType) << reply.line.toStdString();
        EXPECT_EQ(IdentifyInstrumentFromLine(reply.line), c.type);
        const RawSample& s = reply.sample;
        for (int channel = 0; channel < Channels(c.type); ++channel) {
            const size_t i = size_t(channel);
            // Taken from the sensor, so the expectation follows whichever gain the commands left
            // on this channel.
            const int gain = sensor.Gain(channel);
            // The gain factor scales the response only; the dark signal is added afterwards,
            // unscaled. The sum is rounded because the sensor sends whole counts.
            const double expected =
                target.GainFactor(channel, gain) * target.Response(channel, 3.5) + 50 + 10 * channel + gain;
            EXPECT_EQ(s.Gain[i], gain) << c.type << " channel " << channel;
            EXPECT_EQ(s.Signal[i], std::lround(expected)) << c.type << " channel " << channel;
            if (IsLumivane(c.type)) {
                EXPECT_EQ(s.SignalDark[i], 30 + channel + gain) << c.type << " channel " << channel;
                EXPECT_EQ(s.Reference[i], 20000 + 100 * channel);
                EXPECT_EQ(s.ReferenceDark[i], 900 + channel);
                // Net signal over net reference. The cast to double keeps the division from being
                // one of whole numbers.
                EXPECT_FLOAT_EQ(s.Ratio[i], float(double(s.Signal[i] - s.SignalDark[i]) /
                                                  (s.Reference[i] - s.ReferenceDark[i])));
            } else {
                // A Corvo's record yields no background count, so its ratio is the raw signal
                // itself.
                EXPECT_EQ(s.SignalDark[i], 0) << c.type;
                EXPECT_FLOAT_EQ(s.Ratio[i], float(s.Signal[i])) << c.type;
            }
        }
        EXPECT_FLOAT_EQ(s.Temp, 20) << c.type;
        // The channels a model lacks carry nothing.
        for (size_t i = size_t(Channels(c.type)); i < 8 && IsLumivane(c.type); ++i)
            EXPECT_EQ(s.Signal[i] + s.Reference[i] + s.Gain[i], 0) << c.type << " channel " << i;
    }
}

TEST(SimulatedSensorSampleTest, CountsClipAtTheConvertersLimits)
{
    SensorConversation sensor(DeviceLumivane4);
    SimulatedTarget& target = sensor.Target();
    target.SetNoise(0);
    target.SetDistance(2); // near the curve's top
    // With a factor of 0.1 the response hardly lifts the dark signal of -40000: it would have to
    // exceed 72320 to bring the sum back above -32768. Index 0 keeps its own factor for gain 5 and
    // runs into the ceiling instead.
    target.SetGainFactor(1, 5, 0.1);
    target.SetDarkLevels(1, 5, -40000, 20);
    sensor.Answer("gain,0,5");
    const Reply reply = RequestSample(sensor);
    ASSERT_TRUE(reply.decoded);
    EXPECT_EQ(reply.sample.Signal[0], SimulatedTarget::CountCeiling);
    EXPECT_EQ(reply.sample.Signal[1], -32768);
    // The background is a separate count and is not touched by the clipping of the signal.
    EXPECT_EQ(reply.sample.SignalDark[1], 20);
}

TEST(SimulatedSensorSampleTest, NoiseFollowsItsSeedAndHasTheSpreadSetForTheGain)
{
    // Each call builds a fresh sensor, so two runs with the same seed start from the same state
    // and must agree sample by sample.
    const auto samples = [](uint64_t seed) {
        SensorConversation sensor(DeviceLumivane2);
        sensor.Target().SetSeed(seed);
        // The noise is cleared for all gains first and then set to 8 for gain 3 alone; the other
        // order would clear it again.
        sensor.Target().SetNoise(0);
        sensor.Target().SetNoise(3, 8);
        sensor.Answer("gain,0,1");
        sensor.Answer("gain,2,3");
        QList<RawSample> all;
        for (int i = 0; i < 400; ++i)
            all << RequestSample(sensor).sample;
        return all;
    };
    const QList<RawSample> first = samples(7);
    const QList<RawSample> again = samples(7);
    const QList<RawSample> other = samples(8);
    double sum = 0, sumSq = 0;
    bool differs = false;
    for (qsizetype i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i].Signal, again[i].Signal) << i;
        ASSERT_EQ(first[i].SignalDark, again[i].SignalDark) << i;
        // Two seeds may give the same count now and then, so one difference anywhere in the run is
        // enough.
        differs = differs || first[i].Signal[1] != other[i].Signal[1];
        // Channel 0 sits at gain 1 without noise; channel 1 at gain 3 with it.
        EXPECT_EQ(first[i].Signal[0], first[0].Signal[0]);
        EXPECT_EQ(first[i].Reference[0], 30000);
        const double x = first[i].SignalDark[1];
        sum += x;
        sumSq += x * x;
    }
    EXPECT_TRUE(differs);
    const double n = double(first.size());
    const double mean = sum / n;
    // The mean of 400 samples with spread 8 has a standard error of 8 / 20 = 0.4, so the tolerance
    // is nearly four of these.
    EXPECT_NEAR(mean, 35, 1.5); // the default background at gain 3
    // This is the sample standard deviation, with n - 1 as divisor. The seed is fixed, so the
    // result does not change from run to run.
    EXPECT_NEAR(std::sqrt((sumSq - n * mean * mean) / (n - 1)), 8, 0.8);
}

TEST(SimulatedSensorSampleTest, TheResponseRisesFromTheFaceToItsPeakAndIsFlatFrom15Cm)
{
    SimulatedTarget target(DeviceLumivane6);
    // Channel 2 gets a peak of 5000 above a flat level of 40, while channel 0 keeps its default
    // curve, 9000 above 5.
    target.SetCurve(2, {5000, 3, 40});
    for (const int channel : {0, 2}) {
        const double peak = channel == 0 ? 9000 : 5000;
        const double flat = channel == 0 ? 5 : 40;
        EXPECT_EQ(target.Response(channel, 0), flat);
        double top = 0, topAt = 0, previous = flat;
        bool falling = false, risesAgain = false;
        // Scans from 0.01 to 20 cm, which goes well past the 15 cm where the curve must have
        // levelled out.
        for (int step = 1; step <= 2000; ++step) {
            const double cm = step * 0.01;
            const double r = target.Response(channel, cm);
            if (r > top) {
                top = r;
                topAt = cm;
            }
            // Any climb after an earlier drop means a second peak. Equal neighbours, as in the
            // flat tail, count as neither climb nor drop. The previous value may be replaced only
            // after both tests have used it.
            risesAgain = risesAgain || (falling && r > previous);
            falling = falling || r < previous;
            previous = r;
            if (cm >= 15) {
                // The comparison is exact: the curve has to reach the flat level there, not just
                // approach it.
                EXPECT_EQ(r, flat) << cm;
            }
        }
        EXPECT_NEAR(top, flat + peak, peak * 1e-4) << channel; // the scan's 0.1 mm misses the top
        EXPECT_GT(topAt, 1) << channel;
        EXPECT_LT(topAt, 3) << channel;
        EXPECT_FALSE(risesAgain) << channel;
    }
}

TEST(SimulatedSensorSampleTest, ACoveredFaceReadsEachChannelsDarkLevelsWhereverTheTargetIs)
{
    for (const DeviceType type : {DeviceLumivane4, DeviceACorvo}) {
        SensorConversation sensor(type);
        SimulatedTarget& target = sensor.Target();
        target.SetNoise(0);
        for (int channel = 0; channel < Channels(type); ++channel) {
            for (int gain = 1; gain <= 5; ++gain)
                target.SetDarkLevels(channel, gain, 200 + 30 * gain + channel, 100 + 7 * gain + channel);
        }
        target.SetCovered(true);
        for (int gain = 1; gain <= 5; ++gain) {
            sensor.Answer(IsLumivane(type) ? QString("gain,0,%1").arg(gain) : QString("gain%1").arg(gain));
            // Two distances, one near the peak and one far out, must give the same counts while
            // the face is covered. At gain 3, index 2 reads 200 + 90 + 2 = 292.
            for (const double cm : {1.5, 12.0}) {
                target.SetDistance(cm);
                const RawSample s = RequestSample(sensor).sample;
                for (int channel = 0; channel < Channels(type); ++channel) {
                    const size_t i = size_t(channel);
                    EXPECT_EQ(s.Signal[i], 200 + 30 * gain + channel) << type << " gain " << gain;
                    EXPECT_EQ(s.SignalDark[i], IsLumivane(type) ? 100 + 7 * gain + channel : 0) << type;
                }
            }
        }
        // The loops leave the sensor at gain 5 and the target at 12 cm, and the expectation below
        // relies on both. Changing the last value of either loop means changing it too.
        target.SetCovered(false);
        EXPECT_EQ(RequestSample(sensor).sample.Signal[0],
                  std::lround(target.GainFactor(0, 5) * target.Response(0, 12) + 200 + 30 * 5))
            << type;
    }
}

TEST(SimulatedSensorSampleTest, FluorescenceOnRaisesTheExcitationAndVirtualChannelsOfALumivane6)
{
    SensorConversation sensor(DeviceLumivane6);
    SimulatedTarget& target = sensor.Target();
    target.SetNoise(0);
    target.SetCovered(true);
    // Every channel gets a fluorescence level, also those that must not rise, so the zero
    // differences below prove that the level is ignored there. The levels belong to gain 2, which
    // the sensor is set to next.
    for (int channel = 0; channel < 8; ++channel)
        target.SetFluorescenceSignal(channel, 2, 40 + channel);
    sensor.Answer("gain,0,2");
    sensor.Answer("fl,0");
    const RawSample off = RequestSample(sensor).sample;
    sensor.Answer("fl,1");
    const RawSample on = RequestSample(sensor).sample;
    // The sensor's calibration links channels 1 and 3 to the receivers that
    // channels 7 and 8 share: 1 and 3 excite, 7 and 8 are virtual.
    const CalibrationDataClass& cal = sensor.Calibration().Calibration();
    for (int channel = 0; channel < 8; ++channel) {
        const size_t i = size_t(channel);
        // Indexes count from zero, so 0, 2, 6 and 7 are channels 1, 3, 7 and 8. The next line
        // holds this list to the sensor's own calibration.
        const bool fluoresces = channel == 0 || channel == 2 || channel == 6 || channel == 7;
        EXPECT_EQ(fluoresces, cal.IsVirtualChannel(channel) || cal.IsExcitationForChannel(channel) != 0);
        EXPECT_EQ(on.Signal[i] - off.Signal[i], fluoresces ? 40 + channel : 0) << "channel " << channel;
        EXPECT_EQ(on.SignalDark[i], off.SignalDark[i]) << "channel " << channel;
    }

    // On a Lumivane-4 the same command must leave the signals as they were.
    SensorConversation other(DeviceLumivane4);
    other.Target().SetNoise(0);
    const RawSample before = RequestSample(other).sample;
    other.Answer("fl,1");
    EXPECT_EQ(RequestSample(other).sample.Signal, before.Signal);
}

} // namespace
