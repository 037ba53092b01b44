// What "Apply" of the sampling options sends each family, and what it
// refuses to send: the dialog's own rules on top of the sensor's texts (the
// period floor, the time-share question and order, the fluorescence lines,
// the nonvolatile texts, boxes that hold no usable number), and how the
// boxes show the settings the sensor reported.

#include "instdialogs/SampleOptionsApply.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/InstrumentRecord.h"
#include "instrument/WindowContext.h"
#include "support/FakeSerialLink.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"

#include <gtest/gtest.h>

namespace {

// Feeds PlanSampleApply with a sensor record and the box texts, and compares the plan it returns
// with the exact commands expected. Small builders make the records and a usable set of boxes, and
// each case changes only what it is about. A plan is either Ready with its texts, a question about
// time-sharing, or the name of a bad box; the last two carry no texts. Planning sends nothing
// itself: QueueSampleApply is the separate step that moves a plan's texts to the window's outgoing
// text.
InstrumentRecord Sensor(DeviceType type, const QString& config = QString(), const QString& firmware = "1.90")
{
    InstrumentRecord record;
    record.Instrument.DeviceType = type;
    record.Instrument.Config = config;
    record.Instrument.Firmware = firmware;
    return record;
}

// The two wavelengths name the channels in the commands: 470 gives "fl470,..." and 700 gives
// "fl700,...". A wavelength of 0 means that the channel gets no line, whatever its option says.
InstrumentRecord Lumivane6(int16_t lambda6 = 470, int16_t lambda7 = 700)
{
    InstrumentRecord record = Sensor(DeviceLumivane6);
    EnsureCalibration(record).Setlambda(6, lambda6);
    EnsureCalibration(record).Setlambda(7, lambda7);
    return record;
}

// The boxes as the dialog shows a freshly read sensor.
SampleOptionsEntry Boxes(const QString& period = "1")
{
    SampleOptionsEntry entry;
    entry.period = period;
    entry.startDelay = "0";
    entry.burstLength = "10";
    entry.burstInterval = "60";
    entry.warmup = "2";
    // Unlike the warm-up, the total may be empty: a Lumivane is then sent 0 as the last value, and
    // a Nerio nothing after its last comma.
    entry.totalDuration = "";
    entry.operateTime = "6";
    return entry;
}

TEST(SampleOptionsApplyTest, EachFamilyGetsItsTextsInItsOrder)
{
    SampleOptionsEntry bbOnly = Boxes();
    bbOnly.fl1 = bbOnly.fl2 = FlModeBbOnly;
    bbOnly.nonvolatile = true;
    SampleOptionsEntry oneUnknown = Boxes(".5");
    oneUnknown.fl1 = FlModeFlOnly;
    SampleOptionsEntry timeShareSlow = Boxes("2");
    // Time-share moves LOG ahead of the fl lines even at 2 s, where no question is needed; with
    // the other modes the fl lines come first.
    timeShareSlow.fl2 = FlModeTimeShare;
    SampleOptionsEntry floor = Boxes("0.05");
    SampleOptionsEntry nerio = Boxes("0.05");
    // Burst mode is the fourth value of the Nerio's LOG line: 1 here, and 0 in the decimal comma
    // test, where it is off.
    nerio.burstMode = true;
    nerio.nonvolatile = true;
    SampleOptionsEntry shutter = Boxes();
    shutter.shutterEnabled = true;
    shutter.shutterAutomatic = true;
    // The direction goes out as CCW with firmware 1.81. With firmware "beta" the shorter form is
    // used, which has one flag fewer and nothing after its last comma, so the direction is not
    // sent.
    shutter.clockwise = false;
    shutter.operateTime = "6.5";
    shutter.totalDuration = "48";
    // Burst mode stays off, so the Corvo gets "BURST,0" and neither the burst length nor the
    // interval. Each of its settings is a text of its own, while a Lumivane's fl, LOG and shutter
    // lines are joined in one.
    SampleOptionsEntry corvoOff = Boxes("2");
    corvoOff.hexFormat = true;

    // The texts are compared as a list, so both their order and the way commands are grouped
    // count. periodShown is what the period box should be changed to, and is empty when the period
    // went out as typed.
    const struct {
        const char* name;
        InstrumentRecord record;
        SampleOptionsEntry entry;
        QStringList texts;
        QString periodShown;
    } cases[] = {
        {"bb only on both channels, nonvolatile",
         Lumivane6(),
         bbOnly,
         {"fl470,0\rfl700,0\rLOG, 1,0,0,0,0,2,10,60,0\r", "STORELOG\r", "STOREFL\r"},
         ""},
        {"a channel with no option selected gets no line",
         Lumivane6(),
         oneUnknown,
         {"fl470,1\rLOG, .5,0,0,0,0,2,10,60,0\r"},
         ""},
        {"time-share at a long period: LOG ahead of the fl lines",
         Lumivane6(),
         timeShareSlow,
         {"LOG, 2,0,0,0,0,2,10,60,0\rfl700,2\r"},
         ""},
        {"a second channel without wavelength",
         Lumivane6(470, 0),
         bbOnly,
         {"fl470,0\rLOG, 1,0,0,0,0,2,10,60,0\r", "STORELOG\r", "STOREFL\r"},
         ""},
        {"0.05 s is raised to 0.1 s", Sensor(DeviceLumivane2), floor, {"LOG, .1,0,0,0,0,2,10,60,0\r"}, "0.1"},
        {"Nerio: the period as the box shows it after the floor",
         Sensor(DeviceNerio4),
         nerio,
         {"LOG,.1,0,0,1,2,10,60,\r", "STORELOG\r"},
         "0.1"},
        {"shutter, firmware 1.81",
         Sensor(DeviceLumivane2, "T1", "1.81"),
         shutter,
         {"LOG, 1,0,0,0,0,2,10,60,48\rshutter,1,1,6.5,CCW\r"},
         ""},
        {"shutter, firmware that is not a number counts as older",
         Sensor(DeviceLumivane2, "T1", "beta"),
         shutter,
         {"LOG, 1,0,0,0,0,2,10,60,48\rshutter,1,6.5,\r"},
         ""},
        {"Corvo with burst mode off",
         Sensor(DeviceCCorvo),
         corvoOff,
         {"PERIOD,2\r", "STARTDELAY,0\r", "BURST,0\r", "DATAFORMAT,H\r"},
         ""},
        {"a family without sampling settings", Sensor(DeviceUnknown), Boxes(), {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SampleApplyPlan plan = PlanSampleApply(c.record, c.entry);
        // A family without sampling settings is Ready too, with an empty list: having nothing to
        // send is no error.
        EXPECT_EQ(plan.status, SampleApplyStatus::Ready) << plan.message.toStdString();
        EXPECT_EQ(plan.texts, c.texts);
        EXPECT_EQ(plan.periodShown, c.periodShown);
    }
}

TEST(SampleOptionsApplyTest, TimeShareBelowPointThreeAsksFirstAndYesPutsTheLongerPeriodAhead)
{
    const InstrumentRecord record = Lumivane6();
    SampleOptionsEntry entry = Boxes("0.2");
    entry.fl1 = FlModeTimeShare;
    entry.fl2 = FlModeBbOnly;

    // Called without the third argument, the question is still unanswered. 0.2 s with time-share
    // on one channel is enough to ask it.
    const SampleApplyPlan asked = PlanSampleApply(record, entry);
    EXPECT_EQ(asked.status, SampleApplyStatus::AskTimeShare);
    EXPECT_TRUE(asked.texts.isEmpty()); // Cancel: nothing goes out

    const SampleApplyPlan yes = PlanSampleApply(record, entry, true);
    EXPECT_EQ(yes.status, SampleApplyStatus::Ready);
    // Yes raises 0.2 to .3, and LOG goes first so that the sensor has the longer period before
    // "fl470,2" turns time-share on. The other channel's line also moves behind LOG, though it has
    // no time-share itself.
    EXPECT_EQ(yes.texts, QStringList{"LOG, .3,0,0,0,0,2,10,60,0\rfl470,2\rfl700,0\r"});
    EXPECT_EQ(yes.periodShown, "0.3");

    // Without time-share the same period needs no question.
    entry.fl1 = FlModeFlOnly;
    EXPECT_EQ(PlanSampleApply(record, entry).status, SampleApplyStatus::Ready);
}

TEST(SampleOptionsApplyTest, NumbersTypedWithADecimalCommaGoOutWithAPoint)
{
    // The locale stays set for the whole test, because the boxes are read by its rules: "1,5"
    // becomes 1.5 and "2,25" becomes 2.25. A comma left in a command would split one value into
    // two.
    ScopedLocale comma(DecimalCommaLocale());
    SampleOptionsEntry entry = Boxes("1,5");
    entry.startDelay = "0,5";
    entry.burstInterval = "2,25";
    EXPECT_EQ(PlanSampleApply(Sensor(DeviceLumivane2), entry).texts,
              QStringList{"LOG, 1.5,.5,0,0,0,2,10,2.25,0\r"});
    EXPECT_EQ(PlanSampleApply(Sensor(DeviceNerio4), entry).texts, QStringList{"LOG,1.5,.5,0,0,2,10,2.25,\r"});
    entry.period = "0,05";
    // The raised period appears in two forms: "0,1" for the box, as the user writes numbers, and
    // ".1" in the command.
    EXPECT_EQ(PlanSampleApply(Sensor(DeviceCCorvo), entry).periodShown, "0,1");
    EXPECT_EQ(PlanSampleApply(Sensor(DeviceCCorvo), entry).texts.value(0), "PERIOD,.1\r");
}

TEST(SampleOptionsApplyTest, ABoxThatHoldsNoNumberItsSettingTakesIsNamedAndNothingIsSent)
{
    const struct {
        const char* name;
        InstrumentRecord record;
        // A pointer to member picks the one box to spoil. The others keep their usable values, so
        // the plan can only fail on that one.
        QString SampleOptionsEntry::*box;
        QString text;
        QString badBox;
        QString message;
    } cases[] = {
        {"period beyond single precision", Sensor(DeviceLumivane2), &SampleOptionsEntry::period, "1e39",
         "RateBox_1", "Sample Period: \"1e39\" is not a number the sensor can take."},
        {"Nerio period beyond single precision", Sensor(DeviceNerio4), &SampleOptionsEntry::period, "-1e39",
         "RateBox_1", "Sample Period: \"-1e39\" is not a number the sensor can take."},
        {"delay beyond 32 bits", Sensor(DeviceLumivane2), &SampleOptionsEntry::startDelay, "3000000000",
         "DelayBox", "Start Delay: \"3000000000\" is not a number the sensor can take."},
        {"negative delay", Sensor(DeviceLumivane6), &SampleOptionsEntry::startDelay, "-5", "DelayBox",
         "Start Delay: \"-5\" is not a number the sensor can take."},
        {"negative period", Sensor(DeviceNerio4), &SampleOptionsEntry::period, "-0.5", "RateBox_1",
         "Sample Period: \"-0.5\" is not a number the sensor can take."},
        {"negative Corvo period", Sensor(DeviceACorvo), &SampleOptionsEntry::period, "-2", "RateBox_1",
         "Sample Period: \"-2\" is not a number the sensor can take."},
        {"text", Sensor(DeviceNerio4), &SampleOptionsEntry::burstLength, "ten", "BurstLengthBox",
         "Burst length: \"ten\" is not a number the sensor can take."},
        {"empty warm-up", Sensor(DeviceLumivane2), &SampleOptionsEntry::warmup, "", "WarmupBox",
         "Burst Warmup: \"\" is not a number the sensor can take."},
        {"operate time of a shutter", Sensor(DeviceLumivane2, "T1"), &SampleOptionsEntry::operateTime, "x",
         "ShutterTimeBox", "Operate Time: \"x\" is not a number the sensor can take."},
        {"Corvo burst interval beyond 32 bits", Sensor(DeviceCCorvo), &SampleOptionsEntry::burstInterval,
         "1e12", "BurstCycleBox", "Burst interval: \"1e12\" is not a number the sensor can take."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SampleOptionsEntry entry = Boxes();
        // A Corvo's burst boxes are read only in burst mode, so without this its 1e12 interval
        // would be passed over and the plan would be Ready.
        entry.burstMode = true;
        entry.*c.box = c.text;
        const SampleApplyPlan plan = PlanSampleApply(c.record, entry, true);
        EXPECT_EQ(plan.status, SampleApplyStatus::BadBox);
        EXPECT_EQ(plan.badBox, c.badBox);
        EXPECT_EQ(plan.message, c.message);
        // One bad box holds back the whole plan, so a sensor is never left with half of the new
        // settings.
        EXPECT_TRUE(plan.texts.isEmpty());
        EXPECT_TRUE(plan.periodShown.isEmpty());
    }
    // Boxes a family does not write are not looked at: a Corvo's total
    // duration, or its burst values while burst mode is off.
    SampleOptionsEntry corvo = Boxes();
    corvo.totalDuration = "x";
    corvo.burstLength = "x";
    EXPECT_EQ(PlanSampleApply(Sensor(DeviceCCorvo), corvo).status, SampleApplyStatus::Ready);
}

TEST(SampleOptionsApplyTest, QueuedPlanAppendsItsTextsAndEmptiesTheResponse)
{
    ScopedFakeSerialLinks links;
    WindowContext& window = Window(2);
    ResetWindow(window.Slot());
    // A command already waiting must stay in front of the plan's texts, not be replaced by them.
    window.OutgoingText = "ID\r";
    window.Record.ResponseText = "old answers";
    SampleApplyPlan plan;
    plan.texts = QStringList{"PERIOD,2\r", "BURST,0\r"};
    // The old response text is dropped with the queueing, so answers read afterwards belong to the
    // new commands.
    plan.clearResponse = true;
    QueueSampleApply(window, plan);
    EXPECT_EQ(window.OutgoingText, "ID\rPERIOD,2\rBURST,0\r");
    EXPECT_EQ(window.Record.ResponseText, "");

    // The plan still holds its texts, so the status alone must keep them from being queued a
    // second time.
    plan.status = SampleApplyStatus::AskTimeShare;
    QueueSampleApply(window, plan);
    EXPECT_EQ(window.OutgoingText, "ID\rPERIOD,2\rBURST,0\r");
    ResetWindow(window.Slot());
}

} // namespace
