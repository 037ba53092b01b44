// Clear, Merge, Compare and Copy: the parts of a calibration.

#include "calibration/CalibrationDataClass.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// With every bit set, this mask selects all parts at once. Compare then answers with the bits of
// those that differ.
constexpr int32_t AllParts = -1;
// Merge has no rule for these five parts, so asking for them leaves their values as they were.
// Compare does report differences in them.
constexpr int32_t PartsThatMergeNothing =
    CalPartConfiguration | CalPartTempCoeff | CalPartAttenuation | CalPartReference | CalPartComment;

// A Lumivane-6 calibration with something other than the default in every
// part, links included.
void FillLumivane6(CalibrationDataClass& cal)
{
    // The device type is set before the gains because Setgain depends on it: on a Lumivane-6 a
    // shared receiver's gain is passed on to its virtual channel. The loop's writes to channel 1
    // therefore reach channel 7 as well, until the last round gives channel 7 gains of its own, 8
    // and 19.5.
    cal.DeviceType = DeviceLumivane6;
    cal.SerialNum = QStringLiteral("LV6-0042");
    cal.Label = QStringLiteral("Bay survey");
    cal.ConfigStr = QStringLiteral("T");
    cal.Comment = QStringLiteral("recalibrated");
    cal.MaxDepth = 600;
    cal.CalTime = 45000.5;
    cal.bCalTemp = 19.5f;
    cal.DepthCal = 0.0125f;
    cal.DepthOff = -1.5f;
    cal.kp1 = 1.25f;
    cal.TP0 = 42;
    cal.kD2 = -0.5f;
    cal.SetChEx(1, 1);
    // ChRep holds the served channel plus one, with 0 for no link, so 8 makes channel 1 the shared
    // receiver of virtual channel 7.
    cal.SetChRep(1, 8);
    cal.SetChEx(7, 2);
    for (int chan = 0; chan < 8; ++chan) {
        cal.SetbDeltaLambda(chan, 20);
        cal.Setgain(chan, 1, 1 + chan);
        cal.Setgain(chan, 2, 12.5 + chan);
        // The second argument becomes the channel's MuGain, the setting whose gain a gain merge
        // divides by. With 2 here, channel 3 is divided by its own gain of 15.5.
        cal.SetMu(chan, 2, 0.001 * (chan + 1));
        cal.SetMuRho(chan, 0.9);
        cal.SetSigma(chan, 1, 0.4);
        cal.SetSigma(chan, 2, 0.02);
        cal.SetSigmaExp(chan, 0.05);
        cal.SetRNominal(chan, 2000 + chan);
        cal.SetROutOff(chan, 12);
        cal.SetbTempCoeff(chan, 0.003);
        // Each kind of offset gets its own gain setting and value, so a mix-up between the three
        // tables would show in the checks.
        cal.SetDarkOffset(chan, 3, 7);
        cal.SetNomOffset(chan, 4, -3);
        cal.SetFlOffset(chan, 5, 11);
    }
    cal.SetKLambda(0, 650);
    cal.SetKChi(0, 2, 1.5f);
    cal.SetKDepthCoeff(0, 4, 0.25f);
    cal.SetKTempCoeff(0, 0, 1);
    cal.SetKkT(0, 0, 2);
    // Whatever the writes above did to the mask of changed parts, callers start from an empty one.
    cal.Changed = 0;
}

} // namespace

TEST(CalibrationClear, ResetsEveryFieldButTheEditingFlag)
{
    CalibrationDataClass cal;
    FillLumivane6(cal);
    // Compare does not look at offsets with index 0, so a leftover here shows only in the direct
    // read after Clear.
    cal.SetDarkOffset(3, 0, 9);
    cal.Editing = true;
    cal.Changed = CalPartGain;

    cal.Clear();
    const CalibrationDataClass fresh;
    // Both objects now have an unknown device type, and Compare takes its channel ranges from the
    // type. A result of 0 therefore does not vouch for each channel, which is why the loop below
    // reads them all.
    EXPECT_EQ(cal.Compare(fresh, AllParts), 0);
    EXPECT_EQ(cal.Changed, 0);
    EXPECT_TRUE(cal.Editing);
    EXPECT_EQ(cal.DeviceType, DeviceUnknown);
    EXPECT_EQ(cal.CalTime, 0);
    EXPECT_EQ(cal.MaxDepth, 0);
    // What an earlier calibration could otherwise leave behind.
    EXPECT_EQ(cal.kp1, 0);
    EXPECT_EQ(cal.TP0, 0);
    EXPECT_EQ(cal.kD2, 0);
    EXPECT_EQ(cal.DarkOffset(3, 0), 0);
    EXPECT_FALSE(cal.IsSharedReceiver(1));
    EXPECT_FALSE(cal.IsVirtualChannel(7));
    EXPECT_EQ(cal.IsExcitationForChannel(0), 0);
    EXPECT_EQ(cal.KDepthCoeff(0, 4), 0);
    EXPECT_EQ(cal.KTempNormCoeff(0), 0);
    EXPECT_EQ(cal.KkT(0, 0), 0);
    EXPECT_EQ(cal.SourceFile(), QString());
    EXPECT_EQ(cal.SavedFile(), QString());
    // The loop also covers channel 12, which gain merges leave out. The default gains are the
    // decades 1, 10, 100, 1000 and 10000, so setting 2 must read 10 again.
    for (int chan = 0; chan < CalibrationDataClass::NumCalChannels; ++chan) {
        SCOPED_TRACE(chan);
        EXPECT_EQ(cal.gain(chan, 2), 10);
        EXPECT_EQ(cal.MuGain(chan), 1);
        EXPECT_EQ(cal.Sigma(chan, 0), 1);
        EXPECT_EQ(cal.RNominal(chan), 1);
        EXPECT_EQ(cal.bbTilde(chan), 0.015);
        EXPECT_FALSE(cal.UseSigmaExp(chan));
        EXPECT_EQ(cal.bDeltaLambda(chan), 0);
    }
}

// Merge records "[multiple sources]" as the source even if the mask is 0. Everything else, the
// Changed mask included, has to stay as it was.
TEST(CalibrationMerge, PartsWithoutMergeRulesChangeNothingButTheSource)
{
    CalibrationDataClass other;
    FillLumivane6(other);
    other.SetKLambda(0, 700);
    // The casts give the braced list a single element type; without one the range-for could not
    // deduce its initializer list.
    for (const int32_t parts :
         {0, int(CalPartComment), int(CalPartReference), int(CalPartAttenuation), int(CalPartTempCoeff),
          int(CalPartConfiguration), int(PartsThatMergeNothing)}) {
        SCOPED_TRACE(parts);
        CalibrationDataClass cal;
        cal.DeviceType = DeviceLumivane6;
        CalibrationDataClass before;
        // The snapshot has to be taken before the merge and held in a second object, because Merge
        // writes into cal itself.
        before.Copy(cal);
        cal.Merge(other, parts);
        EXPECT_EQ(cal.SourceFile(), QStringLiteral("[multiple sources]"));
        EXPECT_EQ(cal.Compare(before, AllParts), 0);
        EXPECT_EQ(cal.KLambda(0), 0);
        EXPECT_EQ(cal.Changed, 0);
    }
}

// Merge divides each gain of the other calibration by that calibration's gain at the receiving
// object's MuGain. If that divisor is 0, all five gains of the channel become 1. No device type is
// set here, yet channels 3 and 4 are still merged.
TEST(CalibrationMerge, GainsAreMadeRelativeToTheOwnMuGainSetting)
{
    CalibrationDataClass other;
    const double gains[] = {0.5, 4, 40, 400, 4000};
    for (int g = 1; g <= 5; ++g) {
        other.Setgain(3, g, gains[g - 1]);
        other.Setgain(4, g, g == 2 ? 0 : 7);
        other.Setgain(12, g, 3);
    }
    CalibrationDataClass cal;
    // Only the receiving side gets mu setting 2; the other keeps the default 1. This tells the two
    // possible divisors apart: dividing by gain 2 gives 0.5 / 4 = 0.125 and 40 / 4 = 10, while
    // dividing by gain 1 would give 1 and 80.
    cal.SetMu(3, 2, 1);
    cal.SetMu(4, 2, 1);
    ASSERT_EQ(cal.MuGain(3), 2);

    cal.Merge(other, CalPartGain);
    const double expected[] = {0.125, 1, 10, 100, 1000};
    for (int g = 1; g <= 5; ++g) {
        SCOPED_TRACE(g);
        EXPECT_DOUBLE_EQ(cal.gain(3, g), expected[g - 1]);
        EXPECT_EQ(cal.gain(4, g), 1) << "a zero gain at the mu setting gives 1";
        // Channel 0 still has mu setting 1 and the other side's gain there is 1, so the division
        // leaves its gains unchanged.
        EXPECT_EQ(cal.gain(0, g), other.gain(0, g));
    }
    EXPECT_EQ(cal.gain(12, 1), 1) << "channel 12 takes no part";
}

// Taking over mu also takes over the gain setting it belongs to, and the gains are then expressed
// relative to that setting although the mask does not ask for gains. With the defaults, setting 2
// has gain 10, so gain 1 becomes 1 / 10 = 0.1 and gain 5 becomes 10000 / 10 = 1000.
TEST(CalibrationMerge, MuMovesWithTheGainSettingItWasMeasuredAt)
{
    CalibrationDataClass other;
    other.DeviceType = DeviceLumivane2;
    other.SetMu(0, 2, 0.0042);
    other.SetMuRho(0, 0.95);
    other.SetMu(2, 2, 0.7);
    other.bCalTemp = 21.5f;
    CalibrationDataClass cal;
    cal.DeviceType = DeviceLumivane2;

    cal.Merge(other, CalPartMu);
    EXPECT_EQ(cal.Mu(0), 0.0042);
    EXPECT_EQ(cal.MuRho(0), 0.95);
    EXPECT_EQ(cal.MuGain(0), 2);
    EXPECT_DOUBLE_EQ(cal.gain(0, 1), 0.1);
    EXPECT_DOUBLE_EQ(cal.gain(0, 5), 1000);
    EXPECT_EQ(cal.bCalTemp, 21.5f);
    EXPECT_EQ(cal.Mu(2), 0) << "channel 2 of a Lumivane-2 is a fluorescence channel";

    CalibrationDataClass fluorescence;
    fluorescence.DeviceType = DeviceLumivane2;
    // The fluorescence part moves the mu of channel 2 alone and leaves the calibration temperature
    // behind; that temperature travels with CalPartMu.
    fluorescence.Merge(other, CalPartFlMu);
    EXPECT_EQ(fluorescence.Mu(2), 0.7);
    EXPECT_EQ(fluorescence.Mu(0), 0);
    EXPECT_EQ(fluorescence.bCalTemp, 0);
}

TEST(CalibrationMerge, EachPartMovesItsOwnFields)
{
    CalibrationDataClass other;
    FillLumivane6(other);
    // Index 0 lies outside the gain settings 1 to 5 that an offset merge moves, so this 99 must
    // not arrive.
    other.SetDarkOffset(2, 0, 99);

    CalibrationDataClass sigma;
    // The two sigma parts are independent: the exponential one brings the exponent and switches
    // UseSigmaExp on, while the polynomial one brings the coefficients and leaves the switch off.
    sigma.Merge(other, CalPartExpSigma);
    EXPECT_EQ(sigma.SigmaExp(2), 0.05);
    EXPECT_TRUE(sigma.UseSigmaExp(2));
    EXPECT_EQ(sigma.Sigma(2, 1), 0);
    CalibrationDataClass poly;
    poly.Merge(other, CalPartPolySigma);
    EXPECT_EQ(poly.Sigma(2, 1), 0.4);
    EXPECT_EQ(poly.Sigma(2, 2), 0.02);
    EXPECT_FALSE(poly.UseSigmaExp(2));

    CalibrationDataClass offsets;
    offsets.Merge(other, CalPartOffset);
    EXPECT_EQ(offsets.DarkOffset(2, 3), 7);
    EXPECT_EQ(offsets.NomOffset(2, 4), -3);
    EXPECT_EQ(offsets.FlOffset(2, 5), 11);
    EXPECT_EQ(offsets.DarkOffset(2, 0), 0);

    CalibrationDataClass identity;
    // Both masks are merged in one call, so the MaxDepth check below does not tell which of the
    // two carries it.
    identity.Merge(other, CalPartIdentification | CalPartDepth);
    EXPECT_EQ(identity.DeviceType, DeviceLumivane6);
    EXPECT_EQ(identity.SerialNum, other.SerialNum);
    EXPECT_EQ(identity.ConfigStr, other.ConfigStr);
    EXPECT_EQ(identity.Label, other.Label);
    EXPECT_EQ(identity.MaxDepth, 600);
    EXPECT_EQ(identity.DepthCal, other.DepthCal);
    EXPECT_EQ(identity.DepthOff, other.DepthOff);
    EXPECT_EQ(identity.Comment, QString());
    EXPECT_EQ(identity.Mu(0), 0);
}

TEST(CalibrationMerge, MergingItselfKeepsTheValues)
{
    CalibrationDataClass cal;
    FillLumivane6(cal);
    CalibrationDataClass before;
    before.Copy(cal);
    // Source and target are the same object here, so Merge reads from the fields it is writing.
    // Gains are left out of the comparison because they do change: channel 3 has 15.5 at its mu
    // setting 2, which becomes 15.5 / 15.5 = 1.
    cal.Merge(cal, AllParts);
    EXPECT_EQ(cal.Compare(before, AllParts & ~CalPartGain), 0);
    EXPECT_DOUBLE_EQ(cal.gain(3, 2), 1) << "gains relative to the mu setting";
}

namespace {

// One row of the table below: change edits the own calibration first and the other one second,
// after both got deviceType. The mask in parts is what Compare is asked for, and expected is the
// mask it must return.
struct CompareCase {
    const char* what;
    DeviceType deviceType;
    int32_t parts;
    std::function<void(CalibrationDataClass&, CalibrationDataClass&)> change;
    int32_t expected;
};

} // namespace

// Tolerances are decimal limits: a difference of exactly the limit is none.
TEST(CalibrationCompare, ReportsTheRequestedPartsThatDiffer)
{
    using Cal = CalibrationDataClass;
    // The rows come in pairs around a limit. MuRho may differ by 0.002, or by 0.005 on a
    // fluorescence channel, and a gain by 0.001. The gain limit is absolute: 10000 against
    // 10000.0011 is reported although the relative difference is tiny. Mu is compared to six
    // significant digits, and RNominal has no such slack. Other rows pin what Compare ignores,
    // such as Sigma 2, offsets at index 0 and channels the sensor lacks.
    const std::vector<CompareCase> cases = {
        {"MuRho 0.980 / 0.9815", DeviceLumivane2, CalPartMu,
         [](Cal& a, Cal& b) { a.SetMuRho(1, 0.980), b.SetMuRho(1, 0.9815); }, 0},
        {"MuRho 0.980 / 0.982", DeviceLumivane2, CalPartMu,
         [](Cal& a, Cal& b) { a.SetMuRho(1, 0.980), b.SetMuRho(1, 0.982); }, 0},
        {"MuRho 0.980 / 0.983", DeviceLumivane2, CalPartMu,
         [](Cal& a, Cal& b) { a.SetMuRho(1, 0.980), b.SetMuRho(1, 0.983); }, CalPartMu},
        {"fluorescence MuRho 0.980 / 0.984", DeviceLumivane2, CalPartMu | CalPartFlMu,
         [](Cal& a, Cal& b) { a.SetMuRho(2, 0.980), b.SetMuRho(2, 0.984); }, 0},
        {"fluorescence MuRho 0.980 / 0.985", DeviceLumivane2, CalPartFlMu,
         [](Cal& a, Cal& b) { a.SetMuRho(2, 0.980), b.SetMuRho(2, 0.985); }, 0},
        {"fluorescence MuRho 0.980 / 0.9851", DeviceLumivane2, CalPartMu | CalPartFlMu,
         [](Cal& a, Cal& b) { a.SetMuRho(2, 0.980), b.SetMuRho(2, 0.9851); }, CalPartFlMu},
        {"Mu equal to 6 digits", DeviceLumivane4, CalPartMu,
         [](Cal& a, Cal& b) { a.SetMu(3, 1, 0.0123456), b.SetMu(3, 1, 0.01234564); }, 0},
        {"Mu differs in the 6th digit", DeviceLumivane4, CalPartMu,
         [](Cal& a, Cal& b) { a.SetMu(3, 1, 0.0123456), b.SetMu(3, 1, 0.0123457); }, CalPartMu},
        {"Mu beyond the sensor's channels", DeviceLumivane4, CalPartMu | CalPartFlMu,
         [](Cal&, Cal& b) { b.SetMu(4, 1, 1); }, 0},
        {"gain 10 / 10.0005", DeviceLumivane2, CalPartGain, [](Cal&, Cal& b) { b.Setgain(0, 2, 10.0005); },
         0},
        {"gain 10 / 10.001", DeviceLumivane2, CalPartGain, [](Cal&, Cal& b) { b.Setgain(0, 2, 10.001); }, 0},
        {"gain 10 / 10.002", DeviceLumivane2, CalPartGain, [](Cal&, Cal& b) { b.Setgain(0, 2, 10.002); },
         CalPartGain},
        {"gain 10000 / 10000.0011", DeviceLumivane2, CalPartGain,
         [](Cal&, Cal& b) { b.Setgain(0, 5, 10000.0011); }, CalPartGain},
        {"only Sigma 2 differs", DeviceLumivane6, CalPartPolySigma, [](Cal&, Cal& b) { b.SetSigma(5, 2, 1); },
         0},
        {"Sigma 1 differs", DeviceLumivane6, CalPartPolySigma, [](Cal&, Cal& b) { b.SetSigma(5, 1, 0.5); },
         CalPartPolySigma},
        {"SigmaExp differs", DeviceLumivane6, CalPartExpSigma, [](Cal&, Cal& b) { b.SetSigmaExp(7, 0.5); },
         CalPartExpSigma},
        {"FlOffset on a Lumivane-2", DeviceLumivane2, CalPartOffset,
         [](Cal&, Cal& b) { b.SetFlOffset(0, 1, 4); }, 0},
        {"FlOffset on a Lumivane-6", DeviceLumivane6, CalPartOffset,
         [](Cal&, Cal& b) { b.SetFlOffset(0, 1, 4); }, CalPartOffset},
        {"NomOffset on a Lumivane-2", DeviceLumivane2, CalPartOffset,
         [](Cal&, Cal& b) { b.SetNomOffset(2, 5, 4); }, CalPartOffset},
        {"offset at index 0", DeviceLumivane2, CalPartOffset, [](Cal&, Cal& b) { b.SetDarkOffset(0, 0, 4); },
         0},
        {"RNominal", DeviceLumivane2, CalPartReference, [](Cal&, Cal& b) { b.SetRNominal(1, 1.0000001); },
         CalPartReference},
        {"ROutOff", DeviceCCorvo, CalPartReference, [](Cal&, Cal& b) { b.SetROutOff(0, 3); },
         CalPartReference},
        {"KChi of attenuation channel 0", DeviceCCorvo, CalPartAttenuation,
         [](Cal&, Cal& b) { b.SetKChi(0, 3, 0.5f); }, CalPartAttenuation},
        {"KChi of attenuation channel 1", DeviceCCorvo, CalPartAttenuation,
         [](Cal&, Cal& b) { b.SetKChi(1, 0, 0.5f); }, 0},
        {"KDepthThresh 0", DeviceCCorvo, CalPartAttenuation, [](Cal&, Cal& b) { b.SetKDepthThresh(0, 0, 5); },
         CalPartAttenuation},
        {"KDepthThresh 1", DeviceCCorvo, CalPartAttenuation, [](Cal&, Cal& b) { b.SetKDepthThresh(0, 1, 5); },
         0},
        {"betaPure", DeviceACorvo, CalPartAttenuation, [](Cal&, Cal& b) { b.SetbetaPure(0, 1e-6f); },
         CalPartAttenuation},
        {"only the comment differs, gains asked", DeviceLumivane6, CalPartGain,
         [](Cal&, Cal& b) { b.Comment = QStringLiteral("x"); }, 0},
        {"comment differs in case", DeviceLumivane6, AllParts,
         [](Cal& a, Cal& b) { a.Comment = QStringLiteral("Note"), b.Comment = QStringLiteral("note"); },
         CalPartComment},
        {"label", DeviceLumivane6, CalPartIdentification, [](Cal&, Cal& b) { b.Label = QStringLiteral("L"); },
         CalPartIdentification},
        {"maximum depth is no identification", DeviceLumivane6, CalPartIdentification,
         [](Cal&, Cal& b) { b.MaxDepth = 300; }, 0},
        {"DepthOff equal to 2 decimals", DeviceLumivane6, CalPartDepth,
         [](Cal& a, Cal& b) { a.DepthOff = 0.125f, b.DepthOff = 0.12f; }, 0},
        {"DepthOff differs in the 2nd decimal", DeviceLumivane6, CalPartDepth,
         [](Cal& a, Cal& b) { a.DepthOff = 1.0f, b.DepthOff = 1.006f; }, CalPartDepth},
        {"DepthCal to 6 digits", DeviceLumivane6, CalPartDepth,
         [](Cal& a, Cal& b) { a.DepthCal = 0.0123456f, b.DepthCal = 0.0123457f; }, CalPartDepth},
        {"bCalTemp equal to 1 decimal", DeviceLumivane6, CalPartTempCoeff,
         [](Cal& a, Cal& b) { a.bCalTemp = 20.0f, b.bCalTemp = 20.04f; }, 0},
        {"bCalTemp differs in the 1st decimal", DeviceLumivane6, CalPartTempCoeff,
         [](Cal& a, Cal& b) { a.bCalTemp = 20.0f, b.bCalTemp = 20.06f; }, CalPartTempCoeff},
        {"KCalTemp differs", DeviceCCorvo, CalPartTempCoeff, [](Cal&, Cal& b) { b.SetKCalTemp(0, 20.01f); },
         CalPartTempCoeff},
        {"KTempCoeff 6 differs", DeviceCCorvo, CalPartTempCoeff,
         [](Cal&, Cal& b) { b.SetKTempCoeff(0, 6, 1e-7f); }, CalPartTempCoeff},
        {"bTempCoeff", DeviceLumivane6, CalPartTempCoeff, [](Cal&, Cal& b) { b.SetbTempCoeff(7, 0.01); },
         CalPartTempCoeff},
        {"name", DeviceLumivane2, CalPartConfiguration,
         [](Cal&, Cal& b) { b.Setname(2, QStringLiteral("Chl")); }, CalPartConfiguration},
        {"name beyond the sensor's channels", DeviceLumivane2, CalPartConfiguration,
         [](Cal&, Cal& b) { b.Setname(3, QStringLiteral("Chl")); }, 0},
        {"KPath", DeviceXCorvo, CalPartConfiguration, [](Cal&, Cal& b) { b.SetKPath(0, 0.25f); },
         CalPartConfiguration},
        {"KLambda on a sensor without optical channels", DeviceNerio4, CalPartConfiguration,
         [](Cal&, Cal& b) { b.SetKLambda(0, 532); }, CalPartConfiguration},
        {"gains of a Nerio take no part", DeviceNerio4, AllParts, [](Cal&, Cal& b) { b.Setgain(0, 1, 3); },
         0},
        {"several parts at once", DeviceLumivane6, AllParts,
         [](Cal&, Cal& b) {
             b.Setgain(1, 1, 2);
             b.SerialNum = QStringLiteral("LV6-1");
             // Channel 6 of a Lumivane-6 is a fluorescence channel, so its mu is reported as
             // CalPartFlMu and not as CalPartMu.
             b.SetMu(6, 1, 0.5);
         },
         CalPartGain | CalPartIdentification | CalPartFlMu},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.what);
        CalibrationDataClass own;
        CalibrationDataClass other;
        // The types are set before the row's edit because some setters, Setgain among them, act
        // according to the device type at the time of the call.
        own.DeviceType = other.DeviceType = c.deviceType;
        c.change(own, other);
        EXPECT_EQ(own.Compare(other, c.parts), c.expected);
        // A calibration never differs from itself, whatever values the row has put into it.
        EXPECT_EQ(own.Compare(own, AllParts), 0);
    }
}

TEST(CalibrationCompare, ChannelRangesFollowTheOwnDeviceType)
{
    CalibrationDataClass lumivane6;
    CalibrationDataClass lumivane2;
    lumivane6.DeviceType = DeviceLumivane6;
    // The object starts as a Lumivane-6 for the write to channel 5 and becomes a Lumivane-2
    // afterwards. Changing DeviceType leaves the stored gains alone.
    lumivane2.DeviceType = DeviceLumivane6;
    lumivane2.Setgain(5, 3, 1);
    lumivane2.DeviceType = DeviceLumivane2;
    // The object Compare is called on decides the range. The Lumivane-6 looks at channel 5 and
    // finds 100 against 1; the Lumivane-2 does not reach that channel and reports only the
    // differing type.
    EXPECT_EQ(lumivane6.Compare(lumivane2, CalPartGain), CalPartGain);
    EXPECT_EQ(lumivane2.Compare(lumivane6, CalPartGain | CalPartIdentification), CalPartIdentification);
}

TEST(CalibrationCopy, CopiesEveryFieldAndKeepsTheHoldersState)
{
    CalibrationDataClass src;
    FillLumivane6(src);
    src.Merge(CalibrationDataClass(), 0); // a source path to copy
    src.ModificationTime = 45001;
    src.Changed = CalPartGain;
    CalibrationDataClass copy;
    // Changed and Editing belong to the object that holds the calibration, so they are given
    // values that differ from the source's and must outlast the copy.
    copy.Changed = CalPartComment;
    copy.Editing = true;

    copy.Copy(src);
    // Gains are excluded because channel 7 legitimately differs after the copy; the loop at the
    // end checks them one by one.
    EXPECT_EQ(copy.Compare(src, AllParts & ~CalPartGain), 0);
    EXPECT_EQ(copy.Changed, CalPartComment);
    EXPECT_TRUE(copy.Editing);
    EXPECT_EQ(copy.SourceFile(), QStringLiteral("[multiple sources]"));
    EXPECT_EQ(copy.SavedFile(), src.SavedFile());
    EXPECT_EQ(copy.CalTime, src.CalTime);
    EXPECT_EQ(copy.ModificationTime, 45001);
    EXPECT_EQ(copy.kp1, 1.25f);
    EXPECT_EQ(copy.TP0, 42);
    EXPECT_EQ(copy.kD2, -0.5f);
    EXPECT_TRUE(copy.IsSharedReceiver(1));
    EXPECT_TRUE(copy.IsVirtualChannel(7));
    EXPECT_EQ(copy.KDepthCoeff(0, 4), 0.25f);
    EXPECT_EQ(copy.KkT(0, 0), 1);
    for (int chan = 0; chan < 8; ++chan) {
        SCOPED_TRACE(chan);
        EXPECT_EQ(copy.MuGain(chan), src.MuGain(chan));
        EXPECT_EQ(copy.a(chan), src.a(chan));
        EXPECT_EQ(copy.bDeltaLambda(chan), 20);
    }
    // The primary channels' gains pass through the gain write again: rounded
    // to 6 decimals, and virtual channel 7 follows its shared receiver 1.
    for (int g = 1; g <= 5; ++g) {
        SCOPED_TRACE(g);
        for (int chan = 0; chan < 7; ++chan)
            EXPECT_NEAR(copy.gain(chan, g), src.gain(chan, g), 5e-7);
        // Channel 7 had its own gains in the source, but rewriting channel 1 replaces them with
        // channel 1's gains divided by its gain 1. At setting 2 that is 13.5 / 2 = 6.75 instead of
        // 19.5.
        const double coupled = src.gain(1, g) / copy.gain(1, 1);
        EXPECT_NEAR(copy.gain(7, g), coupled, 5e-7);
    }
}

// Nothing of the calibration the object held before survives in the copy.
TEST(CalibrationCopy, LeavesNothingOfThePreviousCalibration)
{
    // The source below leaves these four values at their defaults, so a copy that carried over
    // only what the source had set would let the old ones survive.
    CalibrationDataClass corvo;
    corvo.DeviceType = DeviceCCorvo;
    corvo.SetKLambda(0, 650);
    corvo.SetKDepthCoeff(0, 1, 0.5f);
    corvo.Setname(9, QStringLiteral("old"));
    corvo.kp2 = 3;
    CalibrationDataClass lumivane;
    lumivane.DeviceType = DeviceLumivane6;

    corvo.Copy(lumivane);
    EXPECT_EQ(corvo.KLambda(0), 0);
    EXPECT_EQ(corvo.KDepthCoeff(0, 1), 0);
    EXPECT_EQ(corvo.name(9), QString());
    EXPECT_EQ(corvo.kp2, 0);
}

TEST(CalibrationCopy, LumivaneTwoCopyTakesChannelTwoGainsFromChannelOne)
{
    CalibrationDataClass src;
    src.DeviceType = DeviceLumivane2;
    src.Setgain(1, 2, 12.5);
    // On a Lumivane-2, channel 2 follows channel 1, so the type is switched for one write to plant
    // a differing 99. Copy writes channel 1's gains again under the Lumivane-2 type, and its 12.5
    // replaces the 99.
    src.DeviceType = DeviceLumivane4; // channel 2 gets gains of its own
    src.Setgain(2, 2, 99);
    src.DeviceType = DeviceLumivane2;

    CalibrationDataClass copy;
    copy.Copy(src);
    EXPECT_EQ(copy.gain(2, 2), 12.5);
    EXPECT_EQ(copy.gain(1, 2), 12.5);
}

TEST(CalibrationCopy, UncomputableCouplingKeepsTheCopiedGains)
{
    CalibrationDataClass src;
    src.DeviceType = DeviceLumivane6;
    src.SetChEx(1, 1);
    src.SetChRep(1, 8);
    src.Setgain(7, 2, 33);
    src.DeviceType = DeviceLumivane4; // no coupling while the receiver's gain 1 becomes 0
    src.Setgain(1, 1, 0);
    src.DeviceType = DeviceLumivane6;

    CalibrationDataClass copy;
    // Setgain raises std::domain_error when a shared receiver on a Lumivane-6 has 0 as gain 1,
    // since the coupling divides by it. Copy must not pass that on, and channel 7 keeps the copied
    // 33 in place of a quotient.
    EXPECT_NO_THROW(copy.Copy(src));
    EXPECT_EQ(copy.gain(7, 2), 33);
    EXPECT_EQ(copy.gain(1, 1), 0);
}

TEST(CalibrationCopy, CopyOfItselfChangesNothing)
{
    CalibrationDataClass cal;
    FillLumivane6(cal);
    CalibrationDataClass before;
    before.Copy(cal);
    // With one object as source and target, resetting the target before reading the source would
    // lose everything.
    cal.Copy(cal);
    EXPECT_EQ(cal.Compare(before, AllParts), 0);
    EXPECT_EQ(cal.SourceFile(), before.SourceFile());
}
