// Properties of a calibration and their side effects.

#include "calibration/CalibrationDataClass.h"

#include "optics/ProcessingParams.h"
#include "optics/PureWater.h"
#include "support/FakeUserServices.h"
#include "util/ConversionUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Sigma parameters that need no table file, restored after each test.
class CalibrationProperties : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = CurrentSigmaParams;
        // Starts from default parameters, so a field not set below cannot bring in a value from
        // whichever test ran before.
        CurrentSigmaParams = SigmaParams{};
        CurrentSigmaParams.aStarValue = 0.04;
        CurrentSigmaParams.bbTildeValue = 0.02;
        CurrentSigmaParams.gammay = 0.014;
        CurrentSigmaParams.gammad = 0.011;
        CurrentSigmaParams.C = 1;
        CurrentSigmaParams.ad400 = 0.1;
    }
    // CurrentSigmaParams is global and outlives the test; tests outside this fixture would
    // otherwise compute with the values set here.
    void TearDown() override { CurrentSigmaParams = m_saved; }

    CalibrationDataClass cal;

private:
    SigmaParams m_saved;
};

TEST(CalibrationDataClass, NewObjectHoldsTheDefaultsOfAClearedCalibration)
{
    const auto cal = std::make_shared<CalibrationDataClass>();
    EXPECT_EQ(cal->DeviceType, DeviceUnknown);
    EXPECT_EQ(cal->SourceFile(), QString());
    EXPECT_EQ(cal->SavedFile(), QString());
    EXPECT_EQ(cal->Changed, 0);
    EXPECT_FALSE(cal->Editing);
    EXPECT_FALSE(cal->HasOffsets());
    for (int chan = 0; chan < CalibrationDataClass::NumCalChannels; ++chan) {
        SCOPED_TRACE(chan);
        // Gain settings count from 1 and the array from 0, hence g - 1. Each default gain is ten
        // times the one before.
        const double gains[] = {1, 10, 100, 1000, 10000};
        for (int g = 1; g <= 5; ++g)
            EXPECT_EQ(cal->gain(chan, g), gains[g - 1]);
        EXPECT_EQ(cal->MuGain(chan), 1);
        EXPECT_EQ(cal->Sigma(chan, 0), 1);
        EXPECT_EQ(cal->Sigma(chan, 1), 0);
        EXPECT_EQ(cal->Sigma(chan, 2), 0);
        EXPECT_EQ(cal->RNominal(chan), 1);
        EXPECT_EQ(cal->bbTilde(chan), 0.015);
        EXPECT_EQ(cal->a(chan), 0);
        EXPECT_EQ(cal->lambda(chan), 0);
        EXPECT_FALSE(cal->UseSigmaExp(chan));
        EXPECT_FALSE(cal->IsSharedReceiver(chan));
        EXPECT_EQ(cal->KTempNormCoeff(chan), 0);
    }
}

TEST(CalibrationDataClass, AWriteThroughOneHolderIsSeenByTheOther)
{
    const auto windowCal = std::make_shared<CalibrationDataClass>();
    // Copies the pointer, not the calibration. Two windows holding it this way need no notice to
    // see the same values.
    const std::shared_ptr<CalibrationDataClass> viewerCal = windowCal;
    viewerCal->SetMuRho(2, 0.75);
    viewerCal->Comment = QStringLiteral("edited");
    EXPECT_EQ(windowCal->MuRho(2), 0.75);
    EXPECT_EQ(windowCal->Comment, QStringLiteral("edited"));
}

TEST_F(CalibrationProperties, NameSetsTheWavelengthAndTheSigmaModelOfChannelsZeroToSeven)
{
    cal.Setname(0, QStringLiteral("bb(470)"));
    EXPECT_EQ(cal.name(0), QStringLiteral("bb(470)"));
    EXPECT_EQ(cal.lambda(0), 470);
    // The value passes through single precision on its way in: 0.02 as a single is off by about
    // 4.5e-10, far more than EXPECT_DOUBLE_EQ allows, so the expectation needs the cast.
    EXPECT_DOUBLE_EQ(cal.bbTilde(0), static_cast<float>(0.02));
    EXPECT_DOUBLE_EQ(cal.a(0), CalcSigmaAbsorption(CurrentSigmaParams, 470, false));
    EXPECT_GT(cal.a(0), 0);

    // Channels from 8 on carry no sigma model.
    cal.Setname(8, QStringLiteral("Fl 532"));
    // The wavelength is still taken from the name; only the two model values below stay at their
    // defaults of 0 and 0.015.
    EXPECT_EQ(cal.lambda(8), 532);
    EXPECT_EQ(cal.a(8), 0);
    EXPECT_EQ(cal.bbTilde(8), 0.015);

    // A name without a number: no wavelength, and the channel keeps its model.
    const double a0 = cal.a(0);
    cal.Setname(0, QStringLiteral("spare"));
    EXPECT_EQ(cal.lambda(0), 0);
    EXPECT_EQ(cal.a(0), a0);
    EXPECT_DOUBLE_EQ(cal.bbTilde(0), static_cast<float>(0.02));
}

TEST_F(CalibrationProperties, NameWhoseNumberDoesNotFitKeepsTheWavelength)
{
    cal.Setname(1, QStringLiteral("bb(650)"));
    EXPECT_THROW(cal.Setname(1, QStringLiteral("bb(99999)")), ConversionError);
    // The name is stored before its number is converted, so after the exception the new name
    // stands beside the old wavelength. A caller that catches the error must expect this pair.
    EXPECT_EQ(cal.name(1), QStringLiteral("bb(99999)"));
    EXPECT_EQ(cal.lambda(1), 650);
}

TEST_F(CalibrationProperties, Bb2cKeepsTheWholePartAndReadsMuRhoFromTheFraction)
{
    struct Case {
        double written, bb2c, muRho;
    };
    // The fraction times ten becomes MuRho: 2.098 leaves 2 and 0.098 * 10 = 0.98, and -1.5 leaves
    // -1 and -0.5 * 10 = -5.
    const Case cases[] = {
        {2.098, 2, 0.98},  // older files: MuRho / 10 in the fraction
        {3.00005, 3, 0.5}, // fraction too small: MuRho untouched
        {-1.5, -1, -5},    // the fraction keeps its sign
        {7, 7, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // Set again for each row, so that 0.5 afterwards means the write left MuRho alone.
        cal.SetMuRho(4, 0.5);
        cal.Setbb2c(4, c.written);
        EXPECT_EQ(cal.bb2c(4), c.bb2c);
        EXPECT_DOUBLE_EQ(cal.MuRho(4), c.muRho);
    }
}

TEST_F(CalibrationProperties, ROutOffKeepsTheWholePartAndReadsSigmaExpFromTheFraction)
{
    // The exponent comes out as 0.05 although the fraction is -0.05, so the sign is dropped here,
    // where Setbb2c keeps it. The tolerance is needed because -12.05 minus its whole part is not
    // exactly -0.05.
    cal.SetROutOff(2, -12.05);
    EXPECT_EQ(cal.ROutOff(2), -12);
    EXPECT_NEAR(cal.SigmaExp(2), 0.05, 1e-12);
    EXPECT_TRUE(cal.UseSigmaExp(2));

    cal.SetROutOff(3, 40.00005);
    EXPECT_EQ(cal.ROutOff(3), 40);
    EXPECT_EQ(cal.SigmaExp(3), 0);
    EXPECT_FALSE(cal.UseSigmaExp(3));
}

TEST_F(CalibrationProperties, UseSigmaExpNeedsMoreThanTheThreshold)
{
    // The limit itself does not count: the comparison is strictly greater, so 0.0001 is off and
    // 0.00011 is on.
    cal.SetSigmaExp(0, 0.0001);
    EXPECT_FALSE(cal.UseSigmaExp(0));
    cal.SetSigmaExp(0, 0.00011);
    EXPECT_TRUE(cal.UseSigmaExp(0));
    cal.SetSigmaExp(0, -3);
    EXPECT_FALSE(cal.UseSigmaExp(0));
}

TEST_F(CalibrationProperties, GainIsRoundedToSixDecimals)
{
    cal.Setgain(0, 2, 3.14159265);
    EXPECT_DOUBLE_EQ(cal.gain(0, 2), 3.141593);
    cal.Setgain(0, 3, 99.9999996);
    EXPECT_DOUBLE_EQ(cal.gain(0, 3), 100);
}

TEST_F(CalibrationProperties, LumivaneTwoChannelTwoFollowsChannelOne)
{
    cal.DeviceType = DeviceLumivane2;
    cal.Setgain(1, 3, 123.4567891);
    EXPECT_DOUBLE_EQ(cal.gain(1, 3), 123.456789);
    // Writing channel 1 stores the same rounded gain for channel 2, without a call for that
    // channel.
    EXPECT_DOUBLE_EQ(cal.gain(2, 3), 123.456789);

    cal.Setgain(0, 3, 55);
    EXPECT_DOUBLE_EQ(cal.gain(2, 3), 123.456789);

    // Only a Lumivane-2 couples them.
    cal.DeviceType = DeviceLumivane4;
    cal.Setgain(1, 3, 7);
    // Channel 2 keeps the value it got while the types were coupled; changing the type neither
    // undoes nor repeats the copy.
    EXPECT_DOUBLE_EQ(cal.gain(2, 3), 123.456789);
}

TEST_F(CalibrationProperties, MuAtAnotherGainSettingRenormalisesTheGains)
{
    struct Case {
        const char* what;
        int calGain;
        double gain2;
        double expectedGain1;
        int expectedMuGain;
    };
    // Moving to setting 2 divides the gains by that setting's gain, so with gain 10 the first
    // becomes 1 / 10 = 0.1. A gain of 1 or 0 moves the setting without a division, and a setting
    // that is not valid or not new leaves both alone.
    const Case cases[] = {
        {"setting 2 with gain 10", 2, 10, 0.1, 2},
        {"setting 2 with gain exactly 1", 2, 1, 1, 2},
        {"setting 2 with gain 0", 2, 0, 1, 2},
        {"setting 3 is never a mu setting", 3, 10, 1, 1},
        {"setting 0 is never a mu setting", 0, 10, 1, 1},
        {"same setting as before", 1, 10, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalibrationDataClass fresh;
        // Has to come before SetMu, which divides by the gain it finds at that moment.
        fresh.Setgain(5, 2, c.gain2);
        fresh.SetMu(5, c.calGain, 0.0123);
        EXPECT_EQ(fresh.Mu(5), 0.0123);
        EXPECT_EQ(fresh.MuGain(5), c.expectedMuGain);
        EXPECT_DOUBLE_EQ(fresh.gain(5, 1), c.expectedGain1);
    }

    CalibrationDataClass divided;
    divided.SetMu(0, 2, 1.5);
    // The default gains 1, 10, 100, 1000 and 10000, each divided by the 10 of setting 2.
    const double expected[] = {0.1, 1, 10, 100, 1000};
    for (int g = 1; g <= 5; ++g)
        EXPECT_DOUBLE_EQ(divided.gain(0, g), expected[g - 1]);
}

TEST_F(CalibrationProperties, UpdateMuGainsPicksTheSettingWhoseGainIsOne)
{
    cal.Setgain(0, 1, 0.1); // gain 2 stays 10: neither is 1
    cal.SetMu(0, 2, 1);     // MuGain 2, gains now 0.01 and 1
    cal.Setgain(1, 1, 1);
    cal.Setgain(1, 2, 1); // both 1: setting 1 wins
    cal.SetMu(1, 2, 1);
    cal.Setgain(2, 1, 0.5);
    cal.Setgain(2, 2, 5); // neither: left as it was
    cal.SetMu(2, 2, 1);
    // SetMu moved channel 1 to setting 2 without touching its gains, because gain 2 was exactly 1.
    // This makes sure that UpdateMuGains has something to move back to setting 1.
    ASSERT_EQ(cal.MuGain(1), 2);

    cal.UpdateMuGains();
    EXPECT_EQ(cal.MuGain(0), 2);
    EXPECT_EQ(cal.MuGain(1), 1);
    EXPECT_EQ(cal.MuGain(2), 2);
}

TEST_F(CalibrationProperties, RNominalMarksTheCalibrationChangedOnlyWhenItChanges)
{
    // Writes the default value again, which must not count as a change.
    cal.SetRNominal(3, 1);
    EXPECT_EQ(cal.Changed, 0);
    cal.SetRNominal(3, 1.25);
    // The mark is -1 and not 1, so callers should test for non-zero.
    EXPECT_EQ(cal.Changed, -1);
    EXPECT_EQ(cal.RNominal(3), 1.25);

    // No other property marks it.
    cal.Changed = 0;
    cal.Setgain(3, 2, 12);
    cal.SetMu(3, 2, 4);
    cal.Setname(3, QStringLiteral("bb(532)"));
    cal.SetKkT(0, 1, 0.5);
    EXPECT_EQ(cal.Changed, 0);
}

TEST_F(CalibrationProperties, HasOffsetsLooksAtGainSettingsOneToFiveOnly)
{
    cal.SetDarkOffset(0, 0, 5);
    cal.SetNomOffset(4, 0, 5);
    cal.SetFlOffset(12, 0, 5);
    // Index 0 can be written without an error, so the three values are stored; they just do not
    // count as offsets.
    EXPECT_FALSE(cal.HasOffsets());
    cal.SetFlOffset(12, 5, -1);
    EXPECT_TRUE(cal.HasOffsets());
}

TEST_F(CalibrationProperties, IndexesOutsideTheirRangeRaiseAndStoreNothing)
{
    EXPECT_THROW(cal.gain(13, 1), std::out_of_range);
    EXPECT_THROW(cal.gain(-1, 1), std::out_of_range);
    // Gains start at setting 1, so 0 raises here, while index 0 of the dark offsets above is
    // accepted.
    EXPECT_THROW(cal.Setgain(0, 0, 2), std::out_of_range);
    EXPECT_THROW(cal.Setgain(0, 6, 2), std::out_of_range);
    EXPECT_THROW(cal.SetDarkOffset(0, 6, 2), std::out_of_range);
    EXPECT_THROW(cal.Sigma(0, 3), std::out_of_range);
    EXPECT_THROW(cal.SetMuRho(13, 1), std::out_of_range);
    EXPECT_THROW(cal.KChi(0, 5), std::out_of_range);
    EXPECT_THROW(cal.KP(0, 0), std::out_of_range);
    EXPECT_THROW(cal.SetKkT(0, 6, 1), std::out_of_range);
    EXPECT_THROW(cal.SetKLambda(13, 1), std::out_of_range);
    // The last valid elements next to the refused indexes still hold their defaults, so no write
    // spilled over.
    EXPECT_EQ(cal.gain(0, 5), 10000);
    EXPECT_EQ(cal.KkT(0, 5), 0);
}

TEST_F(CalibrationProperties, SigmaWriteWithABadIndexFailsWithAMessageAndStoresNothing)
{
    FakeUserServices user;
    EXPECT_TRUE(cal.SetSigma(0, 1, 0.25));
    for (const int i : {3, -1}) {
        // A bad index in this write comes back as a failed result, while the read Sigma(0, 3)
        // above raises. The caller has to look at the result, since nothing is thrown or shown.
        const OperationResult written = cal.SetSigma(0, i, 9);
        EXPECT_FALSE(written.ok) << i;
        EXPECT_EQ(written.message, QStringLiteral("Sigma array out of bounds.")) << i;
    }
    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_EQ(cal.Sigma(0, 0), 1);
    EXPECT_EQ(cal.Sigma(0, 1), 0.25);
    EXPECT_EQ(cal.Sigma(0, 2), 0);
}

// Pure water at 525 nm: bb 0.00089936, a 0.0417.
TEST_F(CalibrationProperties, UpdateSigmasUsesPureWaterAsTheParametersSay)
{
    cal.DeviceType = DeviceLumivane2;
    for (int chan = 0; chan < 4; ++chan) {
        cal.Setlambda(chan, 525);
        cal.SetSigma(chan, 1, 10);
        cal.SetSigma(chan, 2, 100);
    }
    // Gives channel 1 an exponent above the threshold, so it takes the exponential form while
    // channel 0 uses the polynomial of Sigma 1 and 2.
    cal.SetSigmaExp(1, 10);

    CurrentSigmaParams.includePurewater = true; // Kbb = 1.6 bbw + aw
    cal.UpdateSigmas();
    // Kbb is 1.6 * 0.00089936 + 0.0417 = 0.043139. The polynomial gives 1 - 10 * 0.043139 - 100 *
    // 0.043139^2 = 0.3825, which is held at three decimals as 0.383. For channel 1, exp(-10 *
    // 0.043139) = 0.6496 becomes 0.65.
    EXPECT_DOUBLE_EQ(cal.Sigma(0, 0), 0.383);
    EXPECT_DOUBLE_EQ(cal.Sigma(1, 0), 0.65);
    EXPECT_EQ(cal.Sigma(3, 0), 1) << "beyond the Lumivane-2's channels";

    CurrentSigmaParams.includePurewater = false; // Kbb = 0.8 bbw
    // Changing the parameters alone does not touch a calibration; its factors follow when the
    // update runs. Kbb is now 0.00071949, and both forms round to the same 0.993.
    cal.UpdateSigmas();
    EXPECT_DOUBLE_EQ(cal.Sigma(0, 0), 0.993);
    EXPECT_DOUBLE_EQ(cal.Sigma(1, 0), 0.993);
    // Older files hold the factor with pure water included, whatever is set.
    EXPECT_DOUBLE_EQ(cal.OldSigmaK1(0), 0.383);
    // Asking for the old factor computes it on the side and must leave the current one in place.
    EXPECT_DOUBLE_EQ(cal.Sigma(0, 0), 0.993);
}

TEST_F(CalibrationProperties, UpdateSigmasLeavesSensorsWithoutOpticalChannelsAlone)
{
    for (const DeviceType type : {DeviceNerio4, DeviceUnknown}) {
        CalibrationDataClass other;
        other.DeviceType = type;
        // The wavelength and Sigma 1 would give a factor below 1 on an optical sensor, so a 1
        // afterwards shows that the type stopped the update.
        other.Setlambda(0, 525);
        other.SetSigma(0, 1, 10);
        other.UpdateSigmas();
        EXPECT_EQ(other.Sigma(0, 0), 1);
    }
}

TEST_F(CalibrationProperties, CheckAndUpdateAllRefreshesEveryDerivedValue)
{
    cal.DeviceType = DeviceLumivane4;
    cal.Setlambda(0, 525);
    cal.SetSigma(0, 1, 10);
    cal.SetSigma(0, 2, 100);
    cal.Setgain(0, 1, 0.1);
    // Setgain does not move the mu setting by itself. Gain 2 is now exactly 1, and the full update
    // has to find that.
    cal.Setgain(0, 2, 1);
    CurrentSigmaParams.includePurewater = true;
    CurrentSigmaParams.bbTildeValue = 0.018;

    cal.CheckAndUpdateAll();
    EXPECT_EQ(cal.MuGain(0), 2);
    EXPECT_DOUBLE_EQ(cal.bbTilde(0), static_cast<float>(0.018));
    EXPECT_DOUBLE_EQ(cal.Sigma(0, 0), 0.383);
}

// Constants derived from a calibration elsewhere (the sample calibration's)
// are rebuilt when its revision moves: every kind of write must move it,
// reads must not, and an unchanged copy shares it.
TEST_F(CalibrationProperties, RevisionMovesWithEveryWriteOfTheChannelRecords)
{
    const CalibrationDataClass other;
    cal.DeviceType = DeviceLumivane6; // channels whose sigma factors the updates write
    // The writes run in this order on one calibration, so Clear stands after the two updates,
    // which count on the type set above. A new kind of write to the channel records belongs in
    // this list.
    const std::pair<const char*, std::function<void(CalibrationDataClass&)>> writes[] = {
        {"SetMu", [](CalibrationDataClass& c) { c.SetMu(2, 1, 0.5); }},
        {"Setgain", [](CalibrationDataClass& c) { c.Setgain(0, 3, 99); }},
        {"Setname", [](CalibrationDataClass& c) { c.Setname(1, QStringLiteral("bb(532)")); }},
        {"SetSigma", [](CalibrationDataClass& c) { c.SetSigma(0, 2, 0.25); }},
        {"SetSigmaExp", [](CalibrationDataClass& c) { c.SetSigmaExp(4, 0.3); }},
        {"SetDarkOffset", [](CalibrationDataClass& c) { c.SetDarkOffset(0, 2, 7); }},
        {"SetChEx", [](CalibrationDataClass& c) { c.SetChEx(6, 2); }},
        {"SetKTempCoeff", [](CalibrationDataClass& c) { c.SetKTempCoeff(0, 1, 0.5f); }},
        {"SetKkTauP", [](CalibrationDataClass& c) { c.SetKkTauP(3, 0, 2); }},
        {"SetKXS", [](CalibrationDataClass& c) { c.SetKXS(1, 0, 0.01f); }},
        {"UpdateSigmas", [](CalibrationDataClass& c) { c.UpdateSigmas(); }},
        {"CheckAndUpdateAll", [](CalibrationDataClass& c) { c.CheckAndUpdateAll(); }},
        {"Clear", [](CalibrationDataClass& c) { c.Clear(); }},
        {"Merge", [&](CalibrationDataClass& c) { c.Merge(other, CalPartPolySigma); }},
        {"Copy", [&](CalibrationDataClass& c) { c.Copy(other); }},
    };
    for (const auto& [name, write] : writes) {
        // Read again for each row, so every write is measured against the one before it. The check
        // asks for a different number, not a larger one.
        const uint64_t before = cal.Revision();
        write(cal);
        EXPECT_NE(cal.Revision(), before) << name;
    }

    const uint64_t now = cal.Revision();
    // The const reference makes sure that the calls below are reads and cannot pick a writing
    // overload.
    const CalibrationDataClass& reader = cal;
    (void)reader.Mu(2);
    (void)reader.gain(0, 3);
    (void)reader.KkTauP(3, 0);
    (void)reader.HasOffsets();
    EXPECT_EQ(cal.Revision(), now);

    const CalibrationDataClass copy(cal);
    EXPECT_EQ(copy.Revision(), cal.Revision());
    // Two new calibrations hold equal values but not the same revision, so constants kept under a
    // revision are not mistaken for those of another object. Only a copy shares the number, and
    // its values are the same.
    EXPECT_NE(CalibrationDataClass().Revision(), CalibrationDataClass().Revision());
}

} // namespace
