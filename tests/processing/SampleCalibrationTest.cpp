/*
 * Checks how CalibrateSample chooses between the Lumivane, Corvo and Nerio formulas by the device
 * type in the sample, and what it leaves alone. One calibration serves samples of several types,
 * and a record prefilled with -7 shows which fields a routine wrote. The later tests go through
 * DecodeAndCalibrateLine, where a line that gives no sample or a sensor that is not known must
 * leave the record as it was.
 */
#include "SampleCalibrationTestSupport.h"

#include "calibration/CalibrationDataClass.h"
#include "processing/SampleCalibration.h"
#include "support/DeviceTypePrinting.h"

#include <gtest/gtest.h>

using namespace calibtest;

namespace {

class SampleCalibrationDispatch : public ProcessingParamsTest {
protected:
    void SetUp() override
    {
        // Installs the shared processing parameters before anything is calibrated; without this
        // call the test would run with the program's own.
        ProcessingParamsTest::SetUp();
        // This type stays fixed while the samples change theirs, so a choice made from the
        // calibration would fail the family test.
        cal.DeviceType = DeviceLumivane4;
        cal.SetMu(0, 1, 1e-4);
        cal.Setlambda(0, 470);
        cal.SetKTempCoeff(0, 0, 1);
        cal.SetTrPure(0, 1000);
        cal.SetKPath(0, 0.25f);
    }

    static RawSample Sample(DeviceType deviceType)
    {
        RawSample raw{};
        raw.DeviceType = deviceType;
        raw.Time = 1000;
        raw.Voltage = 12;
        raw.Gain.fill(1);
        // A count other than 0 is used as it stands, so the Lumivane formulas do not work it out
        // again from Signal and Reference.
        raw.Snorm.fill(100);
        raw.Signal.fill(100);
        raw.Reference.fill(200);
        raw.Trans = 500;
        return raw;
    }

    CalibrationDataClass cal;
};

TEST_F(SampleCalibrationDispatch, FamilyFollowsTheSample)
{
    const struct {
        DeviceType type;
        const char* family;
    } rows[] = {
        {DeviceLumivane6, "Lumivane"}, {DeviceLumivane4, "Lumivane"}, {DeviceLumivane2, "Lumivane"},
        {DeviceACorvo, "Corvo"},       {DeviceCCorvo, "Corvo"},       {DeviceXCorvo, "Corvo"},
        {DeviceFathra2, "Nerio"},      {DeviceNerio2, "Nerio"},       {DeviceNerio4, "Nerio"},
        {DeviceNerio6, "Nerio"},       {DeviceNerio8, "Nerio"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        RawSample raw = Sample(row.type);
        CalibratedSample out = PrefilledSample();
        ASSERT_TRUE(CalibrateSample(raw, cal, out));
        const std::string family = row.family;
        // Only the Lumivane counts from 1970 without a voltage; the Corvo
        // counts from 1980.
        EXPECT_EQ(out.Voltage == 12, family != "Lumivane");
        // 1000 s is about 0.0116 day: counted from 1970 the time is 25569.0116, from 1980 it is
        // 29221.0116, so only the later epoch passes 29221.
        EXPECT_EQ(out.Time > 29221, family == "Corvo");
        EXPECT_EQ(out.beta[0] != -7, family != "Nerio");
        EXPECT_EQ(out.Tr != -7, family == "Corvo");
    }
}

TEST_F(SampleCalibrationDispatch, DeviceOfNoFamilyWritesNothing)
{
    for (const DeviceType type :
         {DeviceUnknown, DeviceUnmatched, DeviceTypeFromCode(-1), DeviceTypeFromCode(1000)}) {
        SCOPED_TRACE(DeviceTypeCode(type));
        RawSample raw = Sample(type);
        // CalibrateSample can write to the sample, as when it fills in a missing Snorm, so a
        // refused sample is compared with a copy too.
        const RawSample before = raw;
        CalibratedSample out = PrefilledSample();
        EXPECT_FALSE(CalibrateSample(raw, cal, out));
        EXPECT_EQ(out, PrefilledSample());
        EXPECT_EQ(raw, before);
    }
}

TEST_F(SampleCalibrationDispatch, EachFamilyKeepsTheOthersFields)
{
    // A Fathra/Nerio sample after a Lumivane sample in the same record.
    RawSample lumivane = Sample(DeviceLumivane4);
    CalibratedSample out;
    ASSERT_TRUE(CalibrateSample(lumivane, cal, out));
    const CalibratedSample afterLumivane = out;
    // Makes sure the first sample left a computed channel, so that the comparisons below do not
    // merely match untouched defaults.
    ASSERT_TRUE(afterLumivane.ChannelValid[0]);

    CalibrationDataClass nerio;
    nerio.DeviceType = DeviceNerio2;
    RawSample sample = Sample(DeviceNerio2);
    ASSERT_TRUE(CalibrateSample(sample, nerio, out));
    EXPECT_EQ(out.bb, afterLumivane.bb);
    EXPECT_EQ(out.beta, afterLumivane.beta);
    EXPECT_EQ(out.ChannelValid, afterLumivane.ChannelValid);
    EXPECT_EQ(out.SigmaFactor, afterLumivane.SigmaFactor);
    EXPECT_EQ(out.Attenuation[0], NerioNotComputedAttenuation);
}

TEST_F(SampleCalibrationDispatch, LinesWithoutASampleLeaveTheRecord)
{
    const QString lines[] = {
        QStringLiteral("*D5F5E10000FA013880BB807D00100FF3802580190129D834C1F409B0046"), // checksum one off
        QStringLiteral("*D5F5E10000FA0"),                                               // cut short
        QStringLiteral("*I7B0FA0120C3A983A9849"), // auxiliary values only
        QStringLiteral("Sampling stopped"),
        QString(),
    };
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        // A new record for each line keeps a partial write from one line out of the next check.
        CalibratedSample out = PrefilledSample();
        EXPECT_FALSE(DecodeAndCalibrateLine(line, cal, out, DeviceLumivane4));
        EXPECT_EQ(out, PrefilledSample());
    }
}

TEST_F(SampleCalibrationDispatch, LineOfAnUnknownSensor)
{
    // A decimal Fathra/Nerio line decodes for any window, but a window that
    // does not know its sensor has nothing to calibrate it with.
    const QString line = QStringLiteral("1600000000,1000,900,2000,1900,1500,1850,1900,2000");
    CalibratedSample out = PrefilledSample();
    EXPECT_FALSE(DecodeAndCalibrateLine(line, cal, out, DeviceUnknown));
    EXPECT_EQ(out, PrefilledSample());
    // The same line succeeds once the sensor is known, which shows that the refusal above came
    // from the device type and not from the decoding.
    EXPECT_TRUE(DecodeAndCalibrateLine(line, cal, out, DeviceNerio2));
}

} // namespace
