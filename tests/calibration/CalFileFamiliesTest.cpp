// Hand-written calibration files of every sensor family: what they load to,
// and that the writer gives each of them back byte for byte.

#include "CalFileTestSupport.h"

#include "calibration/CalibrationDataClass.h"
#include "support/FakeUserServices.h"
#include "util/DateUtils.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Loads one fixture file per sensor type through LoadCalibration and compares the resulting
// calibration with values known to be in that file. The family tests check fields, channel names
// and the links between channels. The last two tests save each loaded calibration to a temporary
// directory and compare the bytes with the fixture, which covers reader and writer together. A
// change to a fixture's text therefore has to be matched in the expectations here, and must keep
// to the writer's layout.
const double Aug2015 = DateSerial(2015, 8, 14) + 0.5;
// Day numbers with the time as a fraction: 09:07:03 here, and noon for the 0.5 above. The
// comparisons allow 1e-9 of a day, less than a tenth of a millisecond.
const double Mar2015 = DateSerial(2015, 3, 5) + TimeSerial(9, 7, 3);

// The tests assert the returned pointer before they use it, so a fixture that fails to load ends
// the test instead of crashing the run.
std::shared_ptr<CalibrationDataClass> Fixture(const char* name)
{
    return LoadCalibration(CalFixture(QString::fromLatin1(name)));
}

} // namespace

TEST(CalFileFamilies, Lumivane6LoadsEightChannelsWithOffsetsAndLinks)
{
    const auto cal = Fixture("lumivane6.cal");
    ASSERT_TRUE(cal);
    EXPECT_EQ(cal->DeviceType, DeviceLumivane6);
    EXPECT_EQ(cal->SerialNum, QStringLiteral("LV120345"));
    EXPECT_EQ(cal->Label, QStringLiteral("Harbour test"));
    EXPECT_EQ(cal->ConfigStr, QStringLiteral("T"));
    EXPECT_EQ(cal->Comment, QStringLiteral("Deck unit, spare head"));
    EXPECT_FLOAT_EQ(cal->MaxDepth, 200);
    EXPECT_NEAR(cal->CalTime, Aug2015, 1e-9);
    EXPECT_FLOAT_EQ(cal->DepthCal, 0.0125f);
    EXPECT_FLOAT_EQ(cal->DepthOff, -3.5f);
    EXPECT_FLOAT_EQ(cal->bCalTemp, 21.4f);
    // Loading sets many fields but must not count as an edit by the user.
    EXPECT_EQ(cal->Changed, 0);

    EXPECT_EQ(cal->name(7), QStringLiteral("chl(532)"));
    EXPECT_EQ(cal->lambda(7), 532);
    EXPECT_DOUBLE_EQ(cal->gain(0, 2), 10.0412);
    EXPECT_DOUBLE_EQ(cal->gain(3, 1), 0.1);
    EXPECT_EQ(cal->MuGain(3), 2); // its gain setting 2 is the unit gain
    EXPECT_DOUBLE_EQ(cal->Mu(1), 0.00521);
    EXPECT_DOUBLE_EQ(cal->Sigma(1, 2), 0.0021);
    EXPECT_TRUE(cal->UseSigmaExp(2));
    EXPECT_DOUBLE_EQ(cal->RNominal(4), 0.97);
    EXPECT_DOUBLE_EQ(cal->beta2bb(5), 1.142);
    EXPECT_DOUBLE_EQ(cal->bTempCoeff(0), -0.0012);
    EXPECT_EQ(cal->DarkOffset(3, 4), 303);
    EXPECT_EQ(cal->NomOffset(6, 5), 12);
    EXPECT_EQ(cal->FlOffset(7, 5), -7);

    // Shared wavelengths 532 (channels 1 and 7) and 440 (3 and 6) give the usual links.
    EXPECT_TRUE(cal->IsSharedReceiver(1));
    // Despite its name, the function returns a number, one higher than the index of the channel
    // that shares the wavelength: channel 1 shares 532 with channel 7 and gives 8, channel 3
    // shares 440 with channel 6 and gives 7.
    EXPECT_EQ(cal->IsReceiverForVirtualChannel(1), 8);
    EXPECT_EQ(cal->IsReceiverForVirtualChannel(3), 7);
}

TEST(CalFileFamilies, Lumivane4And2LoadTheirChannels)
{
    const auto four = Fixture("lumivane4.cal");
    ASSERT_TRUE(four);
    EXPECT_EQ(four->DeviceType, DeviceLumivane4);
    EXPECT_FALSE(four->HasOffsets());
    EXPECT_FLOAT_EQ(four->MaxDepth, 0);
    EXPECT_NEAR(four->CalTime, Mar2015, 1e-9);
    EXPECT_EQ(four->lambda(3), 880);
    // Channels count from 0, so index 4 is the first one past this sensor's four and has to stay
    // without a name.
    EXPECT_EQ(four->name(4), QString());

    const auto two = Fixture("lumivane2.cal");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->DeviceType, DeviceLumivane2);
    // This name has no brackets around its wavelength, unlike the chl(532) of the six-channel
    // file; lambda must be 695 all the same.
    EXPECT_EQ(two->name(2), QStringLiteral("fl 695"));
    EXPECT_EQ(two->lambda(2), 695);
    // Channel 2 has the same five gains as channel 1, so a change to one channel's gain handling
    // must keep the two in step.
    for (int g = 1; g <= 5; ++g)
        EXPECT_DOUBLE_EQ(two->gain(2, g), two->gain(1, g)) << g;
    EXPECT_EQ(two->DarkOffset(2, 1), 3);
    EXPECT_EQ(two->NomOffset(2, 5), 18);
    EXPECT_FLOAT_EQ(two->bCalTemp, 19.75f);
}

TEST(CalFileFamilies, CorvoFilesLoadTheirScatteringAndAttenuationRecords)
{
    const auto c = Fixture("ccorvo.cal");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->DeviceType, DeviceCCorvo);
    EXPECT_EQ(c->SerialNum, QStringLiteral("CV1505042"));
    EXPECT_EQ(c->ConfigStr, QStringLiteral("40961"));
    // The file gives its date in two forms, and the test fixes which of them wins.
    EXPECT_NEAR(c->CalTime, Mar2015, 1e-9); // the bracketed date, not the 1980 seconds
    EXPECT_EQ(c->Comment, QStringLiteral("Bench check"));
    EXPECT_EQ(c->lambda(0), 650);
    EXPECT_EQ(c->bDeltaLambda(0), 20);
    EXPECT_DOUBLE_EQ(c->gain(0, 5), 9801);
    EXPECT_EQ(c->DarkOffset(0, 4), -250);
    EXPECT_DOUBLE_EQ(c->beta2bb(0), 1.076);
    EXPECT_FLOAT_EQ(c->bCalTemp, 22.5f);
    EXPECT_DOUBLE_EQ(c->MuRho(0), 0.98);
    EXPECT_EQ(c->KLambda(0), 532);
    EXPECT_EQ(c->KDeltaLambda(0), 10);
    EXPECT_EQ(c->TrNought(0), 1234);
    EXPECT_EQ(c->TrPure(0), 3456789);
    EXPECT_EQ(c->TrAir(0), 3600000);
    EXPECT_FLOAT_EQ(c->KCalTemp(0), 21.5f);
    EXPECT_FLOAT_EQ(c->KPath(0), 0.25f);
    EXPECT_FLOAT_EQ(c->KChi(0, 2), -0.00045f);
    EXPECT_FLOAT_EQ(c->betaPure(0), 0.000235f);
    EXPECT_FLOAT_EQ(c->KTempCoeff(0, 1), -0.00123f);
    EXPECT_FLOAT_EQ(c->KDepthCoeff(0, 1), -5e-05f);
    EXPECT_EQ(c->KDepthThresh(0, 0), 200);
    EXPECT_EQ(c->name(1), QStringLiteral("c(532)"));
    // Channels 1 and 2 both belong to the attenuation side, so they share its wavelength, 532,
    // while channel 0 has the scattering wavelength of 650.
    EXPECT_EQ(c->lambda(2), 532);

    const auto a = Fixture("acorvo.cal");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->DeviceType, DeviceACorvo);
    EXPECT_EQ(a->name(1), QStringLiteral("a(532)"));
    EXPECT_DOUBLE_EQ(a->MuRho(0), 1.012);
    EXPECT_EQ(a->Comment, QString());

    const auto x = Fixture("xcorvo.cal");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->DeviceType, DeviceXCorvo);
    EXPECT_EQ(x->name(0), QString()); // only the a- and c-Corvo get names
    EXPECT_EQ(x->Comment, QStringLiteral("Prototype"));
}

TEST(CalFileFamilies, FathraAndNerioFilesLoadOneSectionPerWavelength)
{
    // Listed in channel order; a sensor with fewer channels uses the first entries only.
    const int waves[] = {412, 440, 488, 510, 532, 555, 650, 715};
    const struct {
        const char* file;
        DeviceType type;
        int channels;
        // A float, because the depth is compared exactly: 12.3 has no exact binary form, and the
        // double nearest to it differs from the float.
        float maxDepth;
    } cases[] = {
        {"fathra2.cal", DeviceFathra2, 2, 500}, {"nerio2.cal", DeviceNerio2, 2, 0},
        {"nerio4.cal", DeviceNerio4, 4, 12.3f}, {"nerio6.cal", DeviceNerio6, 6, 1000},
        {"nerio8.cal", DeviceNerio8, 8, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto cal = Fixture(c.file);
        ASSERT_TRUE(cal);
        EXPECT_EQ(cal->DeviceType, c.type);
        EXPECT_EQ(cal->MaxDepth, c.maxDepth);
        EXPECT_NEAR(cal->CalTime, Aug2015, 1e-9);
        EXPECT_FLOAT_EQ(cal->kp2, -1.5e-06f);
        EXPECT_EQ(cal->TP0, 21000);
        for (int chan = 0; chan < c.channels; ++chan) {
            EXPECT_EQ(cal->KLambda(chan), waves[chan]);
            EXPECT_EQ(cal->lambda(chan), waves[chan]); // from the name
            // Differs from channel to channel, so a section loaded into the wrong channel is
            // noticed.
            EXPECT_EQ(cal->KS0(chan), 1200 + chan);
            EXPECT_FLOAT_EQ(cal->KL(chan), 0.25f);
            // Looks at the next channel and wraps round at the end: with four channels, channel 3
            // is checked against channel 0. Without the remainder, the last channel would ask for
            // a partner the sensor does not have.
            EXPECT_FLOAT_EQ(cal->KXS(chan, (chan + 1) % c.channels), 0.0012f);
            EXPECT_FLOAT_EQ(cal->KXR(chan, chan), 0);
            EXPECT_FLOAT_EQ(cal->KP(chan, 2), 10.5f);
            EXPECT_DOUBLE_EQ(cal->KTau0(chan), 0.0021);
        }
        // The first channel past the sensor's last must be empty. With eight channels there is no
        // further one to look at, so the check is left out.
        if (c.channels < 8) {
            EXPECT_EQ(cal->KLambda(c.channels), 0);
        }
        EXPECT_DOUBLE_EQ(cal->KkT(0, 1), 0.03125);
        EXPECT_DOUBLE_EQ(cal->KkTauP(0, 0), 0.34375);
    }
}

// A file in the writer's own layout comes back unchanged: every section, key,
// order and number form of the three layouts.
TEST(CalFileFamilies, EveryLayoutWritesItsFixtureBackByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Collects what would be shown to the user; the list is printed if the check at the end finds
    // it not empty.
    FakeUserServices user;
    for (const char* name :
         {"lumivane6.cal", "lumivane4.cal", "lumivane2.cal", "acorvo.cal", "ccorvo.cal", "xcorvo.cal",
          "fathra2.cal", "nerio2.cal", "nerio4.cal", "nerio6.cal", "nerio8.cal"}) {
        SCOPED_TRACE(name);
        const auto cal = Fixture(name);
        ASSERT_TRUE(cal);
        const QString copy = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(cal->SaveCopyToFile(copy));
        const QByteArray expected = FileBytes(CalFixture(QString::fromLatin1(name)));
        const QByteArray written = FileBytes(copy);
        // Latin-1 turns each byte into one character, so this is still a comparison of all bytes,
        // but a failure prints readable text.
        EXPECT_EQ(QString::fromLatin1(written).toStdString(), QString::fromLatin1(expected).toStdString());
        // Saving a copy also makes the copy the calibration's saved file.
        EXPECT_EQ(cal->SavedFile(), copy);
    }
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
}

// Files travel between machines: a decimal-comma locale changes no byte.
TEST(CalFileFamilies, RegionalFormatsDoNotReachTheFile)
{
    // Set before the fixtures are loaded, so reading and writing both run under it. A writer that
    // followed the locale would put 0,0125 where the file has 0.0125.
    ScopedLocale comma(DecimalCommaLocale());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One file from each of the three layouts is enough here, since the test above covers every
    // fixture.
    for (const char* name : {"lumivane6.cal", "ccorvo.cal", "nerio4.cal"}) {
        SCOPED_TRACE(name);
        const auto cal = Fixture(name);
        ASSERT_TRUE(cal);
        // Checks the value itself as well: a reader that stopped at the point would give 0, and
        // the byte comparison alone would not say whether the reader or the writer was at fault.
        if (cal->DeviceType == DeviceLumivane6) {
            EXPECT_FLOAT_EQ(cal->DepthCal, 0.0125f);
        }
        const QString copy = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(cal->SaveCopyToFile(copy));
        EXPECT_EQ(FileBytes(copy), FileBytes(CalFixture(QString::fromLatin1(name))));
    }
}
