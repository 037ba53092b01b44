// The calibration viewer without its window: what the boxes show, what they
// write back, and what confirming does to the calibration the viewer was given.

#include "calview/CalViewerModel.h"
#include "calview/CalViewerLayout.h"

#include "CalviewFixtures.h"
#include "calview/CalendarTexts.h"
#include "support/TestProcessingParams.h"
#include "util/DateUtils.h"
#include "util/PathUtils.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Each call loads the fixture anew, so a test can set values on its calibration without touching
// another's. The pointer is shared with the viewer, which is how a test sees what confirming
// wrote: the viewer writes to the same object the test still holds.
std::shared_ptr<CalibrationDataClass> SharedFixture(const QString& name)
{
    return std::make_shared<CalibrationDataClass>(LoadCalFixture(name));
}

// Calls Initialise before handing the viewer over, since the tests read and type into the boxes
// straight away. A value meant to show when the viewer opens has to be set on the source before
// this call; a later change to the source reaches the boxes through Reload.
CalViewerModel Opened(const std::shared_ptr<CalibrationDataClass>& source)
{
    CalViewerModel viewer(source);
    viewer.Initialise();
    return viewer;
}

TEST(CalViewerModelTest, BoxesShowTheCalibrationInTheirForms)
{
    const auto source = SharedFixture("lumivane6.cal");
    // Channels count from zero here, so this is the second channel. Its zero mu rho is the value
    // the box words as "unknown", while the first channel keeps its 0.98 and shows the number.
    source->SetMuRho(1, 0);
    CalViewerModel viewer = Opened(source);
    const QMap<QString, QString>& boxes = viewer.boxes;
    EXPECT_EQ(boxes["FileBox"], "lumivane6.cal");
    EXPECT_EQ(boxes["PathBox"], GetFolder(CalFixturePath("lumivane6.cal")));
    // The blank before 200 belongs to the text: MaxDepthText keeps the place of the sign, which a
    // negative depth fills with its minus.
    EXPECT_EQ(boxes["MaxDepthBox"], " 200 m");
    EXPECT_EQ(boxes["ModelBox"], "Lumivane-6");
    EXPECT_EQ(boxes["CommentBox"], "Deck unit, spare head");
    EXPECT_EQ(boxes["ChanNameBox"], "bb(470)");
    EXPECT_EQ(boxes["bLambdaBox"], "470");
    EXPECT_EQ(boxes["GainBox_1"], "10.0412");
    EXPECT_EQ(boxes["MuBox"], "0.00421");
    EXPECT_EQ(boxes["MuRhoBox"], "0.98");
    EXPECT_EQ(boxes["bCalTempBox"], "21.4");
    EXPECT_EQ(boxes["OffsetBox_0"], "10");
    EXPECT_EQ(boxes["OffsetBox_4"], "-1");
    EXPECT_EQ(boxes["CalTimeBox"], CalTimeText(source->CalTime));

    // Fills the channel's boxes anew for the second channel: its name changes from bb(470) to
    // bb(532), and the mu rho of zero set above comes into view.
    viewer.ChangeChannel(1);
    EXPECT_EQ(viewer.boxes["ChanNameBox"], "bb(532)");
    EXPECT_EQ(viewer.boxes["MuRhoBox"], "unknown");

    EXPECT_EQ(MaxDepthText(0), "unknown");
    EXPECT_EQ(MaxDepthText(12.3f), " 12.3 m");
    EXPECT_EQ(MaxDepthText(-0.5f), "-.5 m");
}

TEST(CalViewerModelTest, ACalibrationFromASensorNamesItsModel)
{
    // A calibration built in memory has no file name, so the texts fall back on the device type
    // for the caption and leave the path empty.
    auto source = std::make_shared<CalibrationDataClass>();
    source->DeviceType = DeviceLumivane6;
    CalViewerModel viewer = Opened(source);
    const CalSourceTexts texts = viewer.ShowCalSource();
    EXPECT_EQ(texts.caption, "Calibration Loaded from Lumivane-6");
    EXPECT_EQ(texts.file, "Loaded from Instrument");
    EXPECT_EQ(texts.path, QString());
    EXPECT_EQ(viewer.boxes["FileBox"], "Loaded from Instrument");
    // Editing is a mark on the shared source itself, not on the viewer's working copy, so whoever
    // else holds the calibration sees it. It is set while the viewer is open, and Unload takes it
    // off again.
    EXPECT_TRUE(source->Editing);
    viewer.Unload();
    EXPECT_FALSE(source->Editing);
}

TEST(CalViewerModelTest, BoxesReadBackOnlyWhatTheirFieldsHold)
{
    // An empty value means the text is refused. That is kept apart from 0, which is what a blank
    // box and "unknown" read as.
    struct Case {
        CalBoxForm form;
        const char* text;
        std::optional<double> value;
    };
    // Whole forms round first, halves to the even neighbour, and check the range afterwards: 2.5
    // gives 2 and 32767.4 still fits as 32767. A number must fill the text to its end, so "1.5x"
    // is refused rather than read as 1.5. The word "unknown" is a number for RealOrUnknown alone;
    // the plain Real form refuses it.
    const Case cases[] = {
        {CalBoxForm::Real, "1.5", 1.5},
        {CalBoxForm::Real, "abc", std::nullopt},
        {CalBoxForm::Real, "", 0},
        {CalBoxForm::Real, "  ", 0},
        {CalBoxForm::Real, "1.5x", std::nullopt},
        {CalBoxForm::Real, "1e300", 1e300},
        {CalBoxForm::Real, "1e999", std::nullopt},
        {CalBoxForm::Real, "inf", std::nullopt},
        {CalBoxForm::Real, "nan", std::nullopt},
        {CalBoxForm::RealOrUnknown, "unknown", 0},
        {CalBoxForm::Real, "unknown", std::nullopt},
        {CalBoxForm::Single, "1e38", 1e38},
        {CalBoxForm::Single, "1e39", std::nullopt},
        {CalBoxForm::Whole16, "-32768", -32768},
        {CalBoxForm::Whole16, "32767.4", 32767},
        {CalBoxForm::Whole16, "32767.5", std::nullopt}, // rounds to the even 32768
        {CalBoxForm::Whole16, "40000", std::nullopt},
        {CalBoxForm::Whole16, "2.5", 2},
        {CalBoxForm::Whole16, "abc", std::nullopt},
        {CalBoxForm::Whole16, "12O", std::nullopt}, // a letter O
        {CalBoxForm::Whole16, "40000abc", std::nullopt},
        {CalBoxForm::Whole32, "1234567", 1234567},
        {CalBoxForm::Whole32, "3e9", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The comparison is exact, which also shows that a Single box is checked against the range
        // of a float but read as a double: 1e38 narrowed to a float would no longer equal 1e38.
        EXPECT_EQ(ReadCalBox(c.form, c.text), c.value);
    }
}

// A Corvo's boxes take only what its calibration image holds; other models'
// take what the field holds. The refusal names the text and the range.
TEST(CalViewerModelTest, ACorvosBoxesTakeWhatItsImageHolds)
{
    // An empty refusal means there is nothing to tell the user. The value is empty both for a
    // refused text and for a box that holds no number, so it takes both fields to tell the two
    // apart.
    struct Case {
        DeviceType type;
        const char* box;
        const char* text;
        std::optional<double> value;
        const char* refusal;
    };
    // The same text can pass or fail by model and by box: 200 is fine for a Lumivane-4's first
    // offset, where a Corvo stops at 127, and a Corvo's third offset takes 30000 because the
    // narrow bounds cover the first two offsets. A whole-number box names its range even when the
    // text is no number at all, whereas a real box such as GainBox_0 has no range to name.
    const Case cases[] = {
        {DeviceACorvo, "OffsetBox_0", "-128", -128, ""},
        {DeviceACorvo, "OffsetBox_0", "128", std::nullopt,
         "128 is out of range: this box takes -128 to 127."},
        {DeviceCCorvo, "OffsetBox_1", "-129", std::nullopt,
         "-129 is out of range: this box takes -128 to 127."},
        {DeviceACorvo, "OffsetBox_2", "30000", 30000, ""},
        {DeviceACorvo, "OffsetBox_0", "12O", std::nullopt,
         "12O is not a number: this box takes -128 to 127."},
        {DeviceLumivane4, "OffsetBox_0", "200", 200, ""},
        {DeviceLumivane4, "OffsetBox_0", "40000", std::nullopt,
         "40000 is out of range: this box takes -32768 to 32767."},
        {DeviceACorvo, "TrPure_box", "8388607", 8388607, ""},
        {DeviceACorvo, "TrPure_box", "-1", std::nullopt, "-1 is out of range: this box takes 0 to 8388607."},
        {DeviceACorvo, "TrPure_box", "3000000000", std::nullopt,
         "3000000000 is out of range: this box takes 0 to 8388607."},
        {DeviceLumivane6, "TrPure_box", "3000000000", std::nullopt,
         "3000000000 is out of range: this box takes -2147483648 to 2147483647."},
        {DeviceACorvo, "TrNought_box", "-8388609", std::nullopt,
         "-8388609 is out of range: this box takes -8388608 to 8388607."},
        {DeviceACorvo, "TrAir_box", "9000000", 9000000, ""}, // not in the image
        {DeviceACorvo, "KDepth_Thresh_Box", "65536", std::nullopt,
         "65536 is out of range: this box takes 0 to 65535."},
        {DeviceACorvo, "GainBox_0", "1.5O", std::nullopt, "1.5O is not a number."},
        {DeviceACorvo, "MuRhoBox", "unknown", 0, ""},
        {DeviceACorvo, "CommentBox", "12O", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        // Skips the reading for the row with neither a refusal nor a value, the comment box: it
        // holds text, so "12O" has no number to compare and must merely raise no refusal. The
        // "unknown" row is still read, because an optional holding 0 counts as having a value.
        if (*c.refusal || c.value) {
            EXPECT_EQ(ReadCalBoxFor(c.box, c.type, c.text), c.value);
        }
        EXPECT_EQ(CalBoxRefusalFor(c.box, c.type, c.text), c.refusal);
    }
}

// A reload (the calibration dialog's merge) shows the source afresh but
// keeps a text its box refuses, still refused.
TEST(CalViewerModelTest, AReloadKeepsWhatItsBoxRefuses)
{
    const auto source = SharedFixture("acorvo.cal");
    CalViewerModel viewer = Opened(source);
    // 40000 is outside the -128 to 127 this Corvo box takes, while the 2.5 typed next is a text
    // its box accepts. The two must fare differently in the reload: the refused text stays for the
    // user to mend, the accepted one gives way to the source's value.
    viewer.boxes["OffsetBox_0"] = "40000";
    viewer.boxes["DepthCal_box"] = "2.5";
    // Changes the source behind the viewer's back, as a merge would. The dark offset is given by
    // channel from zero and gain from one, so (0, 1) is the value that OffsetBox_0 shows.
    source->DepthCal = 3;
    source->SetDarkOffset(0, 1, 7);
    viewer.Reload();
    EXPECT_EQ(viewer.boxes["OffsetBox_0"], "40000");
    EXPECT_EQ(viewer.boxes["DepthCal_box"], "3");
    // Confirming with the refused text still in its box must leave the field alone. The expected 7
    // is the value merged into the source, not the -3 the fixture holds, so the reload has to
    // renew the working copy even where the box keeps its old text.
    viewer.SaveChangesToSourceCal(NowDayNumber());
    EXPECT_EQ(source->DarkOffset(0, 1), 7);
}

TEST(CalViewerModelTest, StoringRoundsRealsToSixDigitsAndKeepsWholeNumbers)
{
    const auto source = SharedFixture("acorvo.cal");
    // Gains count from one in the calibration and from zero in the box names, so gain 2 is the one
    // GainBox_1 shows. Its nine digits are more than the box can show.
    source->Setgain(0, 2, 10.1234567);
    source->SetTrPure(0, 1234567);
    CalViewerModel viewer = Opened(source);
    EXPECT_EQ(viewer.boxes["GainBox_1"], "10.1235");
    // Nothing was typed, yet confirming writes back what the stored boxes show, so the gain loses
    // its hidden digits and becomes 10.1235. The seven digits of TrPure survive because whole
    // numbers are shown in full.
    viewer.SaveChangesToSourceCal(NowDayNumber());
    EXPECT_DOUBLE_EQ(source->gain(0, 2), 10.1235);
    EXPECT_EQ(source->TrPure(0), 1234567);

    // Text that is not a number, and a number the field cannot hold, are
    // refused: the fields keep their values.
    viewer.boxes["TrAir_box"] = "lots";
    viewer.boxes["OffsetBox_0"] = "40000";
    viewer.boxes["AttnCalTemp_box"] = "1e39";
    viewer.SaveChangesToSourceCal(NowDayNumber());
    // Compared with a fixture loaded afresh, since the source has been through two confirmations
    // by now and can't serve as its own reference.
    EXPECT_EQ(source->TrAir(0), LoadCalFixture("acorvo.cal").TrAir(0));
    EXPECT_EQ(source->DarkOffset(0, 1), -3);
    EXPECT_EQ(source->KCalTemp(0), LoadCalFixture("acorvo.cal").KCalTemp(0));
}

TEST(CalViewerModelTest, ConfirmingStampsTheTimeUnlessOnlyTheCommentChanged)
{
    // The changed field is the exact value expected in source->Changed, not bits to look for among
    // others. The stamped field tells whether the calibration time must move.
    struct Case {
        const char* what;
        const char* box;
        const char* text;
        int32_t changed;
        bool stamped;
    };
    // The last row types the 1 that gain 1 already has, so nothing counts as changed, neither the
    // marks nor the time.
    const Case cases[] = {
        {"comment", "CommentBox", "Moved to the bench", CalPartComment, false},
        {"gain 1", "GainBox_0", "2", CalPartGain, true},
        {"nothing", "GainBox_0", "1", 0x20, false}, // the source's own bits stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto source = SharedFixture("lumivane4.cal");
        // Set before the viewer opens, as for a calibration that arrives already marked. A
        // confirmation without an edit must not clear these bits.
        source->Changed = 0x20;
        const double calTime = source->CalTime;
        CalViewerModel viewer = Opened(source);
        viewer.boxes[c.box] = c.text;
        // Taken just before confirming, so that the stamp can be checked to lie between this
        // moment and the one after, without knowing the exact time.
        const double before = NowDayNumber();
        viewer.SaveChangesToSourceCal(NowDayNumber());
        EXPECT_EQ(source->Changed, c.changed);
        if (c.stamped) {
            EXPECT_GE(source->CalTime, before);
            EXPECT_LE(source->CalTime, NowDayNumber());
            EXPECT_EQ(viewer.boxes["CalTimeBox"], CalTimeText(source->CalTime));
        } else {
            EXPECT_EQ(source->CalTime, calTime);
        }
    }
}

// bb/beta, the third sigma coefficient and the transmission counts are
// edits like any other: each alone counts as a change, stamps the time and
// marks the part it belongs with.
TEST(CalViewerModelTest, EveryEditableValueCountsAsAChange)
{
    struct Case {
        const char* fixture;
        const char* box;
        const char* text;
        int32_t part;
    };
    // The texts are written the way the boxes show such values, because the last check compares
    // the text shown after confirming with the one typed; "1.250" would be stored correctly and
    // still fail it.
    const Case cases[] = {
        {"acorvo.cal", "Beta2bbBox", "1.25", CalPartAttenuation},
        {"acorvo.cal", "SigmaBox_2", "0.05", CalPartPolySigma},
        {"acorvo.cal", "TrNought_box", "1235", CalPartAttenuation},
        {"acorvo.cal", "TrPure_box", "3456790", CalPartAttenuation},
        {"acorvo.cal", "TrAir_box", "17", CalPartAttenuation},
        {"lumivane4.cal", "Beta2bbBox", "1.25", CalPartAttenuation},
        {"lumivane4.cal", "SigmaBox_2", "0.05", CalPartPolySigma},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.box);
        const auto source = SharedFixture(c.fixture);
        const double calTime = source->CalTime;
        CalViewerModel viewer = Opened(source);
        viewer.boxes[c.box] = c.text;
        // The part is known to the viewer as soon as the text is in the box. The source gets its
        // mark later, when the edit is confirmed.
        EXPECT_EQ(viewer.localChanged(), c.part);
        // The time to stamp is passed in, so a made-up one, a day after the old, can be checked
        // for equality without reading the clock.
        viewer.SaveChangesToSourceCal(calTime + 1);
        EXPECT_EQ(source->Changed, c.part);
        EXPECT_EQ(source->CalTime, calTime + 1);
        // Reads the texts from the source rather than from the viewer's boxes, which would show
        // the typed text whether or not it had been stored.
        EXPECT_EQ(CalViewerTexts(*source, 0, DarkOffsets)[c.box], c.text);
    }
}

// The change check compares what was typed with what was loaded, exactly:
// changes the comparison of calibrations would call too small to count are
// edits all the same, stamp the time and mark their part. A value with more
// digits than its box shows, left as it was, is no edit.
TEST(CalViewerModelTest, AnEditCountsHoweverSmall)
{
    struct Case {
        const char* box;
        const char* text;
        int channel;
        int32_t part;
    };
    // The edits differ from the loaded values by as little as 0.0000001, on the 0.03 set below.
    // The same mu box marks CalPartFlMu here because channel 6 is a fluorescence channel. The last
    // two rows type the loaded number again: "0.980" is a different text from "0.98" but the same
    // value, so it is no edit.
    const Case cases[] = {
        {"GainBox_0", "1.0001", 0, CalPartGain},
        {"MuRhoBox", "0.9801", 0, CalPartMu},
        {"bCalTempBox", "21.402", 0, CalPartTempCoeff},
        {"DepthOffset_box", "-3.5001", 0, CalPartDepth},
        {"MuBox", "0.0300001", 6, CalPartFlMu},
        {"GainBox_0", "1", 0, 0},
        {"MuRhoBox", "0.980", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        const auto source = SharedFixture("lumivane6.cal");
        source->Setgain(2, 2, 10.1234567); // shown rounded, never touched
        source->SetMu(6, 0, 0.03);
        const double calTime = source->CalTime;
        CalViewerModel viewer = Opened(source);
        // Passes through the channel with the long gain, because leaving a channel stores its
        // boxes. The box there shows 10.1235 for 10.1234567, and that rounding must not be taken
        // for something the user typed.
        viewer.ChangeChannel(2);
        viewer.ChangeChannel(c.channel);
        viewer.boxes[c.box] = c.text;
        EXPECT_EQ(viewer.localChanged(), c.part);
        viewer.SaveChangesToSourceCal(calTime + 1);
        EXPECT_EQ(source->Changed, c.part);
        EXPECT_EQ(source->CalTime, c.part != 0 ? calTime + 1 : calTime);
    }
}

// A value typed back to what its box showed before the user typed into it
// is typed no more, however the viewer was worked in between: another
// channel or offset kind shown and this one again (the box then shows the
// first typing), or a look at what is typed. Typed to another value, it is
// typed still. Confirming then marks only what is typed, and stamps the
// time only for it.
TEST(CalViewerModelTest, AValueTypedBackIsNoLongerTyped)
{
    // What happens between the two typings. Each way makes the viewer read the boxes, a point at
    // which the first typing could wrongly become the value that later typing is compared with.
    enum Between { Look, OtherChannel, OtherKind };
    struct Case {
        const char* what;
        const char* file;
        const char* box;
        const char* first; // typed on channel 1 over what the box showed
        Between between;
        int backOn; // the channel shown when typing again
        const char* back;
        int32_t part;      // typed in the end; 0: nothing
        const char* after; // the box shows, confirmed
    };
    // The calibration temperature belongs to the whole calibration, so it can be typed back while
    // another channel is shown. The "99.870" row is compared as a number, so it counts as typed
    // back, and the box shows "99.87" once confirmed.
    const Case cases[] = {
        {"gain 3 back after another channel", "lumivane4.cal", "GainBox_2", "123", OtherChannel, 0, "99.87",
         0, "99.87"},
        {"gain 3 back with another zero", "lumivane4.cal", "GainBox_2", "123", OtherChannel, 0, "99.870", 0,
         "99.87"},
        {"gain 3 to another value", "lumivane4.cal", "GainBox_2", "123", OtherChannel, 0, "99.88",
         CalPartGain, "99.88"},
        {"gain 3 back after a look", "lumivane4.cal", "GainBox_2", "123", Look, 0, "99.87", 0, "99.87"},
        {"the calibration temperature back on another channel", "lumivane4.cal", "bCalTempBox", "25",
         OtherChannel, 1, "20", 0, "20"},
        {"the comment back after another channel", "lumivane6.cal", "CommentBox", "Moved", OtherChannel, 0,
         "Deck unit, spare head", 0, "Deck unit, spare head"},
        {"a dark offset back after the nominal ones", "lumivane6.cal", "OffsetBox_0", "17", OtherKind, 0,
         "10", 0, "10"},
        {"a dark offset to another value", "lumivane6.cal", "OffsetBox_0", "17", OtherKind, 0, "11",
         CalPartOffset, "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto source = SharedFixture(c.file);
        const double calTime = source->CalTime;
        CalViewerModel viewer = Opened(source);
        viewer.boxes[c.box] = c.first;
        if (c.between == Look) {
            ASSERT_EQ(viewer.TypedValues().size(), 1u);
        } else if (c.between == OtherChannel) {
            viewer.ChangeChannel(1);
        } else {
            // Selecting the nominal offsets stores the 17 among the dark ones, and selecting the
            // dark ones again brings it back into the box.
            viewer.SelectOffsetKind(NominalOffsets);
            viewer.SelectOffsetKind(DarkOffsets);
        }
        viewer.ChangeChannel(c.backOn);
        // The box must still show the first typing, for example 123. This makes the next step a
        // real test: 99.87 now differs from what the box shows and equals only what it showed at
        // the start.
        EXPECT_EQ(viewer.boxes[c.box], c.first);
        viewer.boxes[c.box] = c.back;
        // At most one value is ever typed in a case, so the count alone tells whether typing it
        // back has cancelled it.
        EXPECT_EQ(viewer.TypedValues().size(), c.part != 0 ? 1u : 0u);
        EXPECT_EQ(viewer.localChanged(), c.part);
        viewer.SaveChangesToSourceCal(calTime + 1);
        EXPECT_EQ(source->Changed, c.part);
        EXPECT_EQ(source->CalTime, c.part != 0 ? calTime + 1 : calTime);
        EXPECT_EQ(CalViewerTexts(*source, c.backOn, DarkOffsets)[c.box], c.after);
    }
}

TEST(CalViewerModelTest, ChangesCollectOverConfirmationsAndUntilTheNextCopy)
{
    const auto source = SharedFixture("lumivane4.cal");
    CalViewerModel viewer = Opened(source);
    viewer.boxes["GainBox_0"] = "2";
    // Typing marks the part in the viewer at once, while the source keeps its gain of 1 until the
    // confirmation below.
    EXPECT_EQ(viewer.localChanged(), CalPartGain);
    EXPECT_EQ(source->gain(0, 1), 1); // not before the user confirms
    viewer.SaveChangesToSourceCal(NowDayNumber());
    viewer.boxes["DepthCal_box"] = "3";
    viewer.SaveChangesToSourceCal(NowDayNumber());
    // The second confirmation adds the depth to the gain already marked; it doesn't replace it.
    // The viewer's own account likewise outlives both confirmations, until CopySrcCal takes a
    // fresh copy of the source and starts it again from nothing.
    EXPECT_EQ(source->Changed, CalPartGain | CalPartDepth);
    EXPECT_EQ(viewer.localChanged(), CalPartGain | CalPartDepth);
    viewer.CopySrcCal();
    EXPECT_EQ(viewer.localChanged(), 0);
}

TEST(CalViewerModelTest, MuRhoUnknownReadsBackAsZero)
{
    const auto source = SharedFixture("lumivane4.cal");
    source->SetMuRho(0, 0);
    CalViewerModel viewer = Opened(source);
    // The box shows a word, and confirming reads it back like any stored box. It must come back as
    // the same 0, or an untouched box would count as an edit and mark the calibration changed.
    EXPECT_EQ(viewer.boxes["MuRhoBox"], "unknown");
    viewer.SaveChangesToSourceCal(NowDayNumber());
    EXPECT_EQ(source->MuRho(0), 0);
    EXPECT_EQ(source->Changed, 0);
}

TEST(CalViewerModelTest, OffsetKindsAndACalibrationWithoutOffsets)
{
    const auto source = SharedFixture("lumivane4.cal");
    // The checks below rest on the fixture having no offsets at all: its boxes are then blank, not
    // "0".
    ASSERT_FALSE(source->HasOffsets());
    CalViewerModel viewer = Opened(source);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(viewer.boxes[OffsetBoxName(i)], QString());
    // One offset typed gives the calibration offsets. Leaving the channel stores the row, where
    // the blank boxes read as 0, so on coming back OffsetBox_0 shows "0" beside the typed 17.
    viewer.boxes["OffsetBox_2"] = "17";
    viewer.ChangeChannel(1);
    viewer.ChangeChannel(0);
    EXPECT_EQ(viewer.boxes["OffsetBox_2"], "17");
    EXPECT_EQ(viewer.boxes["OffsetBox_0"], "0");

    // Switching kinds stores what the boxes show into the kind shown so far.
    viewer.SelectOffsetKind(NominalOffsets);
    // The dark 17 must not show through here: each kind keeps its own values, and the nominal
    // offset of this gain is still 0.
    EXPECT_EQ(viewer.boxes["OffsetBox_2"], "0");
    viewer.boxes["OffsetBox_2"] = "-5";
    viewer.SelectOffsetKind(DarkOffsets);
    EXPECT_EQ(viewer.boxes["OffsetBox_2"], "17");
    viewer.SaveChangesToSourceCal(NowDayNumber());
    // Both kinds arrive from one confirmation, though only the dark offsets were in the boxes at
    // that moment. Dark and nominal offsets share a single part, so one mark stands for the two
    // edits.
    EXPECT_EQ(source->DarkOffset(0, 3), 17);
    EXPECT_EQ(source->NomOffset(0, 3), -5);
    EXPECT_EQ(source->Changed, CalPartOffset);
}

TEST(CalViewerModelTest, AGainTheCalibrationCannotCoupleDoesNotStopTheRest)
{
    const auto source = SharedFixture("lumivane6.cal");
    int receiver = -1;
    // Asks the calibration which channel others take their gains from, instead of fixing its
    // number here, and stops at the first one found. The assertion after the loop keeps the test
    // from running on channel -1.
    for (int chan = 0; chan < 8 && receiver < 0; ++chan) {
        if (source->IsReceiverForVirtualChannel(chan) != 0)
            receiver = chan;
    }
    ASSERT_GE(receiver, 0);
    CalViewerModel viewer = Opened(source);
    viewer.ChangeChannel(receiver);
    // A zero gain on a channel that another's gains are worked out from. It must be stored all the
    // same, and the trouble it causes must not end the confirmation before the depth coefficient,
    // a later box, is written.
    viewer.boxes["GainBox_0"] = "0";
    viewer.boxes["DepthCal_box"] = "5";
    viewer.SaveChangesToSourceCal(NowDayNumber());
    EXPECT_EQ(source->gain(receiver, 1), 0);
    EXPECT_EQ(source->DepthCal, 5);
}

TEST(CalViewerModelTest, UpdatingSigmasDropsWhatWasTypedInTheBoxes)
{
    const ScopedTestProcessingParams params; // pure water left out of the sigma factor
    const auto source = SharedFixture("lumivane4.cal");
    // Sets the second channel's Sigma k2, counted from zero here, to the 20 used in the worked
    // figure further down.
    source->SetSigma(1, 1, 20);
    CalViewerModel viewer = Opened(source);
    const QString sigma = viewer.boxes["SigmaBox_0"];
    // Typed on the channel shown and not yet stored by a change of channel, so UpdateSigmas fills
    // the boxes over both texts: the gain is back at 1 and Sigma k1 at what it showed before.
    viewer.boxes["SigmaBox_0"] = "123";
    viewer.boxes["GainBox_0"] = "7";
    viewer.UpdateSigmas();
    EXPECT_EQ(viewer.boxes["GainBox_0"], "1");
    EXPECT_EQ(viewer.boxes["SigmaBox_0"], sigma);

    // A Sigma k1 typed on another channel and stored gives way to the one
    // worked out; what else was typed and stored stays typed.
    viewer.ChangeChannel(1);
    viewer.boxes["SigmaBox_0"] = "0.5";
    viewer.boxes["DepthCal_box"] = "3";
    // Changing the channel stores the 0.5 and the 3 in the working copy, which puts them beyond
    // the mere refilling of the boxes that dropped the earlier texts.
    viewer.ChangeChannel(0);
    viewer.UpdateSigmas();
    const std::vector<CalTypedValue> typed = viewer.TypedValues();
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].value.box, "DepthCal_box");
    // Channel 2 (532 nm, Sigma2 20, Sigma3 0) at pure water: kbb = 0.8 x bbw
    // with bbw = 8.03 x 0.000112 x (525 / 532)^4.32 = 0.000849, so Sigma k1 =
    // 1 - 20 x 0.000680 = 0.98641, 0.986 to three decimals (the file holds .998).
    EXPECT_DOUBLE_EQ(viewer.WorkCal().Sigma(1, 0), 0.986);
    // Worked out on every channel, which a confirmation tells.
    const std::vector<CalEditableValue> workedOut = viewer.PendingValues().workedOut;
    // One entry for each of the Lumivane-4's four channels, in channel order. They are kept apart
    // from the typed values, where the depth coefficient stands alone, so a worked-out sigma isn't
    // taken for something the user typed.
    ASSERT_EQ(workedOut.size(), 4u);
    for (int chan = 0; chan < 4; ++chan) {
        EXPECT_EQ(workedOut[size_t(chan)].box, "SigmaBox_0");
        EXPECT_EQ(workedOut[size_t(chan)].chan, chan);
    }
}

// A text its box refuses has no value: nothing is typed until it is
// mended, so nothing is asked about or recorded for it.
TEST(CalViewerModelTest, ARefusedTextIsNotTyped)
{
    struct Case {
        const char* file;
        const char* box;
        const char* text;
        int32_t typedPart; // 0: nothing typed
    };
    // Texts are refused for different reasons: a letter O in the number, a number too large for a
    // double, and numbers outside the Corvo's bounds for that box. The last two rows put an
    // acceptable text into the same kinds of box and show that it does count.
    const Case cases[] = {
        {"lumivane4.cal", "GainBox_2", "12O", 0},
        {"lumivane4.cal", "GainBox_2", "1e400", 0},
        {"acorvo.cal", "OffsetBox_0", "40000", 0},
        {"acorvo.cal", "TrPure_box", "-1", 0},
        {"lumivane4.cal", "GainBox_2", "123", CalPartGain},
        {"acorvo.cal", "OffsetBox_0", "99", CalPartOffset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.box + " " + c.text);
        CalViewerModel viewer = Opened(SharedFixture(c.file));
        viewer.boxes[c.box] = c.text;
        const std::vector<CalTypedValue> typed = viewer.TypedValues();
        // Must stop the case when it fails, since the checks below read the first entry.
        ASSERT_EQ(typed.size(), c.typedPart ? 1u : 0u);
        EXPECT_EQ(viewer.localChanged(), c.typedPart);
        if (!typed.empty()) {
            EXPECT_EQ(typed[0].value.box, c.box);
            EXPECT_EQ(TypedValueText(typed[0]), c.text);
        }
    }
}

// The gains of a channel that follows another's are worked out from that
// channel's: what is put into their boxes is neither stored nor typed, and
// the boxes show the worked-out gains again.
TEST(CalViewerModelTest, AFollowersGainsAreNeitherStoredNorTyped)
{
    struct Case {
        const char* file;
        int chan;
        int followed;
        const char* gain3; // as worked out from the followed channel
    };
    // Channels count from zero. Channel 6 follows channel 3, whose own gain 3 is the 10.0034 of
    // the last row, and shows ten times that, 100.034. The last row is the counter-case: a channel
    // that follows none, marked by -1, keeps what is typed.
    const Case cases[] = {
        {"lumivane6.cal", 6, 3, "100.034"},
        {"lumivane6.cal", 7, 1, "100.34"},
        {"lumivane2.cal", 2, 1, "100.34"},
        {"lumivane6.cal", 3, -1, "10.0034"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " channel " + std::to_string(c.chan));
        CalViewerModel viewer = Opened(SharedFixture(c.file));
        viewer.ChangeChannel(c.chan);
        EXPECT_EQ(viewer.FollowedChannel(), c.followed);
        EXPECT_EQ(viewer.boxes["GainBox_2"], c.gain3);
        viewer.boxes["GainBox_2"] = "123";
        // The boxes are stored on leaving a channel and filled again on returning, so the trip to
        // the first channel and back shows what the viewer really kept of the 123.
        viewer.ChangeChannel(0);
        viewer.ChangeChannel(c.chan);
        const bool follows = c.followed >= 0;
        EXPECT_EQ(viewer.boxes["GainBox_2"], follows ? QString(c.gain3) : QStringLiteral("123"));
        EXPECT_EQ(viewer.TypedValues().size(), follows ? 0u : 1u);
    }
}

TEST(CalViewerModelTest, TheChannelBoxCountsFromOne)
{
    // The channel is an index from zero, while the text and its correction count from one as the
    // user sees them. An empty correction means the box may keep its text.
    struct Case {
        const char* text;
        DeviceType type;
        int channel;
        const char* corrected;
    };
    // Out-of-range numbers go to the nearest channel: 12 on a four-channel Lumivane-4 gives index
    // 3 and puts "4" in the box. Text that is no number goes to the first. 2.5 rounds to the even
    // 2, index 1, and the box is left as typed. For the unknown device and the Nerio-4 the first
    // channel is chosen whatever the number, without correcting the text.
    const Case cases[] = {
        {"0", DeviceLumivane4, 0, "1"},    {"-3", DeviceLumivane4, 0, "1"}, {"abc", DeviceLumivane4, 0, "1"},
        {"12", DeviceLumivane4, 3, "4"},   {"3", DeviceLumivane4, 2, ""},   {"2.5", DeviceLumivane4, 1, ""},
        {"1e99", DeviceLumivane6, 7, "8"}, {"5", DeviceUnknown, 0, ""},     {"3", DeviceNerio4, 0, ""},
        {"0", DeviceACorvo, 0, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ChannelBoxChoice choice = ChooseChannelFromBox(c.text, c.type);
        EXPECT_EQ(choice.channel, c.channel);
        EXPECT_EQ(choice.correctedText, c.corrected);
    }
    EXPECT_EQ(StepChannelBoxText("3", 1), "4");
    // Stepping uses the number the text begins with and returns a whole one: 2.6 less one comes
    // out as 2, and the unit is dropped. Text without a number counts as 0. The result isn't held
    // to the channel range, so -1 can appear; ChooseChannelFromBox is what brings such a text back
    // to "1".
    EXPECT_EQ(StepChannelBoxText("2.6 nm", -1), "2");
    EXPECT_EQ(StepChannelBoxText("abc", -1), "-1");
}

TEST(CalViewerModelTest, TheLayoutFollowsTheModel)
{
    struct Case {
        DeviceType type;
        std::array<bool, 5> tabs;
        const char* backscatter;
        bool selector;
        std::array<bool, 3> options;
        bool depthCoefficients, absorption;
    };
    // The Nerio-4 is the one model here with the fifth tab, and it loses the second to fourth. The
    // channel selector and the offset options go with the Lumivanes, the third option with the
    // Lumivane-6 alone. Both Corvos have depth coefficients, but just the first has absorption. An
    // unknown device gets the Corvos' tabs without either extra.
    const Case cases[] = {
        {DeviceLumivane6, {1, 1, 1, 0, 0}, "Backscatter/fluor.", true, {1, 1, 1}, false, false},
        {DeviceLumivane4, {1, 1, 1, 0, 0}, "Backscattering", true, {1, 1, 0}, false, false},
        {DeviceLumivane2, {1, 1, 1, 0, 0}, "Backscatter/fluor.", true, {1, 1, 0}, false, false},
        {DeviceACorvo, {1, 1, 1, 1, 0}, "Backscattering", false, {0, 0, 0}, true, true},
        {DeviceCCorvo, {1, 1, 1, 1, 0}, "Backscattering", false, {0, 0, 0}, true, false},
        {DeviceNerio4, {1, 0, 0, 0, 1}, "Backscattering", false, {0, 0, 0}, false, false},
        {DeviceUnknown, {1, 1, 1, 1, 0}, "Backscattering", false, {0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DeviceTypeName(c.type).toStdString());
        const CalViewerLayout layout = CalViewerLayoutOf(c.type);
        EXPECT_EQ(layout.tabShown, c.tabs);
        EXPECT_EQ(layout.backscatterCaption, c.backscatter);
        EXPECT_EQ(layout.channelSelector, c.selector);
        EXPECT_EQ(layout.offsetOptions, c.options);
        EXPECT_EQ(layout.depthCoefficients, c.depthCoefficients);
        EXPECT_EQ(layout.absorption, c.absorption);
    }
    // Indices count from zero, so these are the last two of the Lumivane-6's eight channels and
    // the third of the Lumivane-2. The Lumivane-4's last channel is an ordinary one, in line with
    // its caption, which doesn't mention fluorescence.
    EXPECT_TRUE(IsFluorescenceChannel(DeviceLumivane6, 6));
    EXPECT_TRUE(IsFluorescenceChannel(DeviceLumivane6, 7));
    EXPECT_FALSE(IsFluorescenceChannel(DeviceLumivane6, 5));
    EXPECT_TRUE(IsFluorescenceChannel(DeviceLumivane2, 2));
    EXPECT_FALSE(IsFluorescenceChannel(DeviceLumivane4, 3));
}

} // namespace
