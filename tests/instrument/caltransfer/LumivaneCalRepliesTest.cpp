// A Lumivane's global, channel-calibration and channel-configuration
// replies, parsed into the window's calibration.

#include "instrument/caltransfer/LumivaneCalReplies.h"
#include "ReplyFixture.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "support/DeviceTypePrinting.h"
#include "util/DateUtils.h"

#include <gtest/gtest.h>

namespace {

// Feeds replies, as lists of lines, to the dispatcher and inspects what arrives in the calibration
// of the window's record. A reply counts as received once its closing line is there: the
// calibration time, the fifth gain or ChRep. Until then the received flag stays false, and the
// tests dispatch the same lines again with the rest added. Two tests call the parsers of single
// lines directly.
class LumivaneCalRepliesTest : public ReplyFixture<1> {
protected:
    void SetUp() override
    {
        ReplyFixture::SetUp();
        MarkConnected(Slot, DeviceLumivane6);
        // Starts with another model than the LV4 of the global reply, so that the test can see the
        // reply change it.
        EnsureCalibration(record()).DeviceType = DeviceLumivane6;
    }

    // Needs a calibration in the record. A test that resets it must first dispatch a reply that
    // creates one.
    CalibrationDataClass& cal() { return *record().Calibration; }
};

TEST_F(LumivaneCalRepliesTest, TheGlobalReplyIsParsedOnceItsCalTimeLineArrives)
{
    const QStringList head{"Model: LV4",
                           "S/N: LV190342",
                           "Config: F",
                           "ID: Harbour test",
                           "Firmware version 2.10",
                           "Maximum Depth: 200",
                           "Depth Offset: -3.5",
                           "Depth Coefficient: .0125",
                           "Cal Temp: 21.4"};
    Dispatch("gcf", head);
    EXPECT_FALSE(record().GCFReceived);
    // The serial number's line has already come, but nothing is stored from a reply that lacks its
    // end.
    EXPECT_EQ(cal().SerialNum, "");
    EXPECT_EQ(cal().MaxDepth, 0);

    Dispatch("gcf", head + QStringList{"Cal Time: 08/14/15 12:00:00"});
    EXPECT_TRUE(record().GCFReceived);
    EXPECT_EQ(record().PendingCommand, "");
    EXPECT_EQ(cal().DeviceType, DeviceLumivane4);
    EXPECT_EQ(cal().SerialNum, "LV190342");
    EXPECT_EQ(cal().ConfigStr, "F");
    EXPECT_EQ(cal().Label, "Harbour test");
    // The version loses its trailing zero: 2.10 is kept as 2.1.
    EXPECT_EQ(record().Instrument.Firmware, "2.1");
    EXPECT_FLOAT_EQ(cal().MaxDepth, 200);
    EXPECT_FLOAT_EQ(cal().DepthOff, -3.5f);
    EXPECT_FLOAT_EQ(cal().DepthCal, 0.0125f);
    EXPECT_FLOAT_EQ(cal().bCalTemp, 21.4f);
    EXPECT_DOUBLE_EQ(cal().CalTime, DateSerial(2015, 8, 14) + TimeSerial(12, 0, 0));
}

TEST_F(LumivaneCalRepliesTest, TheGlobalReplyCreatesTheCalibrationAndTakesCalTimeAsSeconds)
{
    record().Calibration.reset();
    // The number counts seconds from the start of 1970: 1439553600 / 86400 is 16661.5 days, which
    // is noon on 14 August 2015, with no shift for a time zone.
    Dispatch("GCF", {"Cal Time: 1439553600"});
    // Stops here if no calibration was created, since cal() would dereference a null pointer.
    ASSERT_TRUE(record().Calibration);
    EXPECT_DOUBLE_EQ(cal().CalTime, DateSerial(2015, 8, 14) + TimeSerial(12, 0, 0));
}

TEST_F(LumivaneCalRepliesTest, ModelNamesOfTheGlobalReply)
{
    // Short names are spelled out whatever their case, and an unknown model is passed on as
    // written. Without the space after the colon the line names no model.
    const std::pair<const char*, const char*> cases[] = {
        {"model: lv6", "Lumivane-6"},
        {"Model: LV2", "Lumivane-2"},
        {"model: fathra-2", "Fathra-2"},
        {"model: nerio-6", "Nerio-6"},
        {"model: c-corvo", "c-Corvo"},
        {"model: Gizmo 9", "Gizmo 9"},
        {"model:lv6", ""},
        {"no model here", ""},
    };
    for (const auto& [line, model] : cases)
        EXPECT_EQ(ModelFromGcfLine(line), model) << line;
}

TEST_F(LumivaneCalRepliesTest, TheChannelReplyCompletesWithItsFifthGainLine)
{
    const QStringList head{"Channel 2 (bb(532))", "' mu: 0.012",  "' muRho: 0.35", "' Rnom: 1.5",
                           "' Roo: 3.25",         "' kbb: 1.142", "' kc: 4",       "' kSigma0: .1",
                           "' kSigma1: .0345",    "' kSigma2: 0", "' Kt: -.0012",  "' G1: 1 : 10 : 100 : 0"};
    Dispatch("ccl", head);
    EXPECT_FALSE(record().CCLReceived);

    Dispatch("ccl", head + QStringList{"' G2: 10.04 : -2 : 3 : 4", "' G3:  1.25 : 120 : 118 : 7",
                                       "' G4: 1002.5 : 300 : 7 : 0", "' G5: 9987.12 : -1 : 0 : 0"});
    EXPECT_TRUE(record().CCLReceived);
    EXPECT_EQ(record().PendingCommand, "");
    // The reply counts channels from 1 and the calibration from 0, so "Channel 2" is index 1
    // throughout.
    EXPECT_EQ(Window(Slot).ReadOut.CclChannel, 1);
    EXPECT_EQ(cal().name(1), "bb(532)");
    // No line of the reply gives the wavelength on its own; it comes from the number inside the
    // channel's name.
    EXPECT_EQ(cal().lambda(1), 532);
    EXPECT_DOUBLE_EQ(cal().MuRho(1), 0.35);
    EXPECT_DOUBLE_EQ(cal().RNominal(1), 1.5);
    // The single Roo value 3.25 is split on storing: 3 is the offset and .25 the sigma exponent.
    EXPECT_DOUBLE_EQ(cal().ROutOff(1), 3);
    EXPECT_DOUBLE_EQ(cal().SigmaExp(1), 0.25);
    EXPECT_DOUBLE_EQ(cal().beta2bb(1), 1.142);
    EXPECT_DOUBLE_EQ(cal().bb2c(1), 4);
    EXPECT_DOUBLE_EQ(cal().Sigma(1, 1), 0.0345);
    EXPECT_DOUBLE_EQ(cal().bTempCoeff(1), -0.0012);
    // A gain line holds the gain, then the dark, nominal and Fl offsets, in that order.
    EXPECT_DOUBLE_EQ(cal().gain(1, 3), 1.25);
    EXPECT_EQ(cal().DarkOffset(1, 3), 120);
    EXPECT_EQ(cal().NomOffset(1, 3), 118);
    EXPECT_EQ(cal().FlOffset(1, 3), 7);
    EXPECT_EQ(cal().DarkOffset(1, 2), -2);
}

TEST_F(LumivaneCalRepliesTest, CoefficientLinesGoToTheirOwnProperty)
{
    cal().SetMu(0, 0, 0.5);
    // Remembered because "kSigmaExp" begins like "kSigma0": a key matched too loosely would change
    // this value. "muRho" and "mu" are checked against each other for the same reason.
    const double sigma0 = cal().Sigma(0, 0);
    ParseCalCoefficientLine("' muRho: 0.35", 0, cal());
    EXPECT_DOUBLE_EQ(cal().MuRho(0), 0.35);
    EXPECT_DOUBLE_EQ(cal().Mu(0), 0.5);
    ParseCalCoefficientLine("' mu: 0.012", 0, cal());
    EXPECT_DOUBLE_EQ(cal().Mu(0), 0.012);
    ParseCalCoefficientLine("' kSigmaExp: 0.3", 0, cal());
    EXPECT_DOUBLE_EQ(cal().SigmaExp(0), 0.3);
    EXPECT_DOUBLE_EQ(cal().Sigma(0, 0), sigma0);
    ParseCalCoefficientLine("' KT: 7", 0, cal()); // the keys are case-sensitive
    EXPECT_DOUBLE_EQ(cal().bTempCoeff(0), 0);
    ParseCalCoefficientLine("nothing known", 0, cal());
}

TEST_F(LumivaneCalRepliesTest, AChannelOrGainOutsideTheCalibrationStopsTheParseAndNeverCompletes)
{
    // The G5 line would complete a valid channel's reply. Repeating the dispatch shows that the
    // command stays pending however often the reply is looked at.
    for (int tick = 0; tick < 3; ++tick) {
        Dispatch("CCL", {"Channel 14", "' mu: 0.5", "' G5: 1 : 2 : 3 : 4"});
        EXPECT_FALSE(record().CCLReceived);
        EXPECT_EQ(record().PendingCommand, "CCL");
    }
    // The lines before a bad gain number stay in the calibration.
    Dispatch("CCL", {"Channel 3 (bb(650))", "' mu: 0.5", "' G6: 1 : 2 : 3 : 4", "' G5: 1 : 2 : 3 : 4"});
    // The parse ended at G6, so the valid G5 line behind it was not reached.
    EXPECT_FALSE(record().CCLReceived);
    EXPECT_DOUBLE_EQ(cal().Mu(2), 0.5);
    EXPECT_EQ(cal().name(2), "bb(650)");
    // A line with nothing between the quote and the colon is passed over, and the parse goes on to
    // G5. The "G" without a number further down stops it instead.
    Dispatch("CCL", {"Channel 3", "': 1 : 2", "' G5: 1 : 2 : 3 : 4"});
    EXPECT_TRUE(record().CCLReceived);
    // The reply above set the flag, so it is cleared for the next expectation to show anything.
    record().CCLReceived = false;
    Dispatch("CCL", {"Channel 3", "' G:5", "' G5: 1 : 2 : 3 : 4"}); // no gain number before the ":"
    EXPECT_FALSE(record().CCLReceived);
}

TEST_F(LumivaneCalRepliesTest, TheConfigurationReplyCompletesWithItsChRepLine)
{
    Dispatch("CCF", {"Channel 7 (fl(470))", "' deltaLambda: 10", "' ChEx: 6"});
    EXPECT_FALSE(record().CCFReceived);
    // Lines after ChRep do not keep the reply from completing.
    Dispatch("CCF", {"Channel 7 (fl(470))", "' deltaLambda: 10", "' ChEx: 6", "' ChRep: 2", "' other: 9"});
    EXPECT_TRUE(record().CCFReceived);
    EXPECT_EQ(Window(Slot).ReadOut.CcfChannel, 6);
    EXPECT_EQ(cal().name(6), "fl(470)");
    // The name runs from the first "(" to the ")" that matches it, so "(fl(470))" gives "fl(470)"
    // and "(bb) (x)" gives "bb". Without a match it runs to the end of the line.
    Dispatch("CCF", {"Channel 8 (unclosed (name", "' ChRep: 3"});
    EXPECT_EQ(cal().name(7), "unclosed (name");
    Dispatch("CCF", {"Channel 8 (bb) (x)", "' ChRep: 3"});
    EXPECT_EQ(cal().name(7), "bb");
    // Read only after the two replies for channel 8, which must leave index 6 as it was.
    EXPECT_EQ(cal().bDeltaLambda(6), 10);
    EXPECT_EQ(cal().ChEx(6), 6);
    EXPECT_EQ(cal().ChRep(6), 2);
}

} // namespace
