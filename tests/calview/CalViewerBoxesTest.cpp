// The calibration viewer's boxes, each with its whole row: the caption
// beside it, its form, what an edit of it changes, whether it is written
// back, which merges of the calibration dialog write it anew and whether it
// is relative to the gain setting, whether it follows the receiver's gains,
// and what it takes on a Corvo. Each row is checked as stated and by typing
// into the box and confirming, on a Lumivane-6's second channel and on a
// Lumivane-2's third, a fluorescence channel whose gains follow the second's.

#include "calview/CalViewerBoxes.h"

#include "CalviewFixtures.h"
#include "calview/CalTypedValues.h"
#include "calview/CalViewerModel.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

struct BoxRow {
    const char* name;
    const char* caption;
    CalBoxForm form;
    int32_t part; // what an edit changes; 0: never edited
    bool wholeCalibration;
    bool stored;
    int32_t mergedBy;                  // the merges that write the value anew; 0: none
    bool relative;                     // relative to the gain setting the channel's gains are
    bool followsReceiver;              // worked out from the followed channel's, and takes nothing there
    std::optional<CalBoxBounds> corvo; // what the box takes on a Corvo, when narrower
};

constexpr CalBoxForm Text = CalBoxForm::Text;
constexpr CalBoxForm Real = CalBoxForm::Real;
constexpr CalBoxForm Single = CalBoxForm::Single;
constexpr CalBoxForm Whole16 = CalBoxForm::Whole16;
constexpr CalBoxForm Whole32 = CalBoxForm::Whole32;
constexpr CalBoxForm RealOrUnknown = CalBoxForm::RealOrUnknown;
constexpr bool Whole = true;
constexpr bool Channel = false;
constexpr bool Stored = true;
constexpr bool Shown = false;
constexpr int32_t NoMerge = 0;
constexpr bool Relative = true;
constexpr bool Fixed = false;
constexpr bool Follows = true;
constexpr bool Own = false;
constexpr std::optional<CalBoxBounds> Full; // what its form takes

// In the order the boxes are written back: the comment, the channel's
// values with the offsets after the gains, depth, attenuation, then the
// boxes only shown.
const std::vector<BoxRow>& Rows()
{
    static const std::vector<BoxRow> rows = {
        {"CommentBox", "Comment", Text, CalPartComment, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"GainBox_0", "Gain 1", Real, CalPartGain, Channel, Stored, CalPartGain, Relative, Follows, Full},
        {"GainBox_1", "Gain 2", Real, CalPartGain, Channel, Stored, CalPartGain, Relative, Follows, Full},
        {"GainBox_2", "Gain 3", Real, CalPartGain, Channel, Stored, CalPartGain, Relative, Follows, Full},
        {"GainBox_3", "Gain 4", Real, CalPartGain, Channel, Stored, CalPartGain, Relative, Follows, Full},
        {"GainBox_4", "Gain 5", Real, CalPartGain, Channel, Stored, CalPartGain, Relative, Follows, Full},
        {"OffsetBox_0", "Offset 1", Whole16, CalPartOffset, Channel, Stored, CalPartOffset, Fixed, Own,
         CalBoxBounds{-128, 127}},
        {"OffsetBox_1", "Offset 2", Whole16, CalPartOffset, Channel, Stored, CalPartOffset, Fixed, Own,
         CalBoxBounds{-128, 127}},
        {"OffsetBox_2", "Offset 3", Whole16, CalPartOffset, Channel, Stored, CalPartOffset, Fixed, Own, Full},
        {"OffsetBox_3", "Offset 4", Whole16, CalPartOffset, Channel, Stored, CalPartOffset, Fixed, Own, Full},
        {"OffsetBox_4", "Offset 5", Whole16, CalPartOffset, Channel, Stored, CalPartOffset, Fixed, Own, Full},
        {"RNomBox", "Nominal Ref", Real, CalPartReference, Channel, Stored, NoMerge, Fixed, Own, Full},
        {"MuBox", "Mu", Real, CalPartMu, Channel, Stored, CalPartMu, Relative, Own, Full},
        {"MuRhoBox", "Mu Rho", RealOrUnknown, CalPartMu, Channel, Stored, CalPartMu, Fixed, Own, Full},
        {"Beta2bbBox", "bb/Beta", Real, CalPartAttenuation, Channel, Stored, NoMerge, Fixed, Own, Full},
        {"SigmaExpBox", "Sigma kExp", Real, CalPartExpSigma, Channel, Stored, CalPartExpSigma, Fixed, Own,
         Full},
        {"SigmaBox_0", "*Sigma k1", Real, CalPartPolySigma, Channel, Stored, CalPartExpSigma, Fixed, Own,
         Full},
        {"SigmaBox_1", "Sigma k2", Real, CalPartPolySigma, Channel, Stored, CalPartPolySigma, Fixed, Own,
         Full},
        {"SigmaBox_2", "Sigma k3", Real, CalPartPolySigma, Channel, Stored, CalPartPolySigma, Fixed, Own,
         Full},
        {"bCalTempBox", "Cal Temp", Single, CalPartTempCoeff, Whole, Stored, CalPartMu, Fixed, Own, Full},
        {"bTempCoeffBox", "Temp Coeff", Real, CalPartTempCoeff, Channel, Stored, NoMerge, Fixed, Own, Full},
        {"DepthCal_box", "Depth Coefficient", Single, CalPartDepth, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"DepthOffset_box", "Depth Offset", Single, CalPartDepth, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"TrNought_box", "Trans Offset", Whole32, CalPartAttenuation, Whole, Stored, NoMerge, Fixed, Own,
         CalBoxBounds{-8388608, 8388607}},
        {"TrPure_box", "Trans Pure", Whole32, CalPartAttenuation, Whole, Stored, NoMerge, Fixed, Own,
         CalBoxBounds{0, 8388607}},
        {"TrAir_box", "Trans Air", Whole32, CalPartAttenuation, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"BetaPureBox", "Beta Pure", Single, CalPartAttenuation, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"PathLength_box", "Path Length", Single, CalPartConfiguration, Whole, Stored, NoMerge, Fixed, Own,
         Full},
        {"APureBox", "a Pure", Single, CalPartAttenuation, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"Chi_box_0", "Chi 0", Single, CalPartAttenuation, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"Chi_box_1", "Chi 1", Single, CalPartAttenuation, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"Chi_box_2", "Chi 2", Single, CalPartAttenuation, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"Chi_box_3", "Chi 3", Single, CalPartAttenuation, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"TempCo_box_8", "TempCoef1", Single, CalPartTempCoeff, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"TempCo_box_9", "TempCoef2", Single, CalPartTempCoeff, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"TempCo_box_10", "TempCoef3", Single, CalPartTempCoeff, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"TempCo_box_11", "TempCoef4", Single, CalPartTempCoeff, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"TempCo_box_12", "TempCoef5", Single, CalPartTempCoeff, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"TempCo_box_13", "TempCoef6", Single, CalPartTempCoeff, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"Lambda_box", "Lambda", Whole16, 0, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"DeltaLambda_box", "Delta Lambda", Whole16, 0, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"AttnCalTemp_box", "Cal Temp", Single, CalPartTempCoeff, Whole, Stored, NoMerge, Fixed, Own, Full},
        {"KDepth_Coeff_Box_0", "DepthCoef1", Single, CalPartAttenuation, Whole, Stored, NoMerge, Fixed, Own,
         Full},
        {"KDepth_Coeff_Box_1", "DepthCoef2", Single, CalPartAttenuation, Whole, Stored, NoMerge, Fixed, Own,
         Full},
        {"KDepth_Thresh_Box", "DepthThresh", Whole32, CalPartAttenuation, Whole, Stored, NoMerge, Fixed, Own,
         CalBoxBounds{0, 65535}},
        {"ModelBox", "Model", Text, 0, Whole, Shown, NoMerge, Fixed, Own, Full},
        {"LabelBox", "Label", Text, 0, Whole, Shown, NoMerge, Fixed, Own, Full},
        {"SerialBox", "Serial Number", Text, 0, Whole, Shown, NoMerge, Fixed, Own, Full},
        {"ConfigBox", "Configuration ID", Text, 0, Whole, Shown, NoMerge, Fixed, Own, Full},
        {"ChanNameBox", "Name", Text, 0, Channel, Shown, NoMerge, Fixed, Own, Full},
        {"bLambdaBox", "Lambda", Whole16, 0, Channel, Shown, NoMerge, Fixed, Own, Full},
    };
    return rows;
}

// A text the box takes, which none of the fixture's boxes shows.
QString TypedText(CalBoxForm form)
{
    switch (form) {
    case CalBoxForm::Text:
        return QStringLiteral("Typed at the bench");
    case CalBoxForm::Whole16:
    case CalBoxForm::Whole32:
        return QStringLiteral("-17");
    default:
        return QStringLiteral("12.5");
    }
}

// What typing a text into a box on a channel and confirming made.
struct Outcome {
    QString opened;      // what the box showed before
    int typed = 0;       // values the viewer saw typed
    int typedChan = -1;  // the channel of the value typed
    int32_t part = 0;    // the part of the value typed
    int32_t changed = 0; // the parts the viewer says were changed
    int32_t marked = 0;  // the parts marked changed in the calibration once confirmed
    QString shown;       // what the box shows of the calibration afterwards
};

Outcome TypeAndConfirm(const QString& fixture, int chan, const char* name, const QString& text)
{
    const auto source = std::make_shared<CalibrationDataClass>(LoadCalFixture(fixture));
    Outcome outcome;
    outcome.opened = CalViewerTexts(*source, chan, DarkOffsets).value(name);
    CalViewerModel viewer(source);
    viewer.Initialise();
    viewer.ChangeChannel(chan);
    viewer.boxes[name] = text;
    const std::vector<CalTypedValue> typed = viewer.TypedValues();
    outcome.typed = int(typed.size());
    if (!typed.empty()) {
        EXPECT_EQ(typed[0].value.box, QString::fromLatin1(name));
        outcome.typedChan = typed[0].value.chan;
        outcome.part = typed[0].value.part;
    }
    outcome.changed = viewer.localChanged();
    viewer.SaveChangesToSourceCal(source->CalTime + 1);
    outcome.marked = source->Changed;
    outcome.shown = CalViewerTexts(*source, chan, DarkOffsets).value(name);
    return outcome;
}

void ExpectOutcome(const Outcome& seen, const Outcome& expected)
{
    EXPECT_EQ(seen.typed, expected.typed);
    EXPECT_EQ(seen.typedChan, expected.typedChan);
    EXPECT_EQ(seen.part, expected.part);
    EXPECT_EQ(seen.changed, expected.changed);
    EXPECT_EQ(seen.marked, expected.marked);
    EXPECT_EQ(seen.shown, expected.shown);
}

TEST(CalViewerBoxesTest, EveryBoxHasItsWholeRow)
{
    ASSERT_EQ(CalViewerBoxes().size(), Rows().size());
    for (size_t i = 0; i < Rows().size(); ++i) {
        const BoxRow& row = Rows()[i];
        SCOPED_TRACE(row.name);
        const CalViewerBox& box = CalViewerBoxes()[i];
        ASSERT_EQ(box.name, QString::fromLatin1(row.name));
        EXPECT_EQ(box.caption, QString::fromLatin1(row.caption));
        EXPECT_EQ(box.form, row.form);
        EXPECT_EQ(box.editable, row.part != 0);
        EXPECT_EQ(box.part, row.part);
        EXPECT_EQ(box.wholeCalibration, row.wholeCalibration && row.part != 0);
        EXPECT_EQ(box.stored, row.stored);
        EXPECT_EQ(box.mergedBy, row.mergedBy);
        EXPECT_EQ(box.relativeToGainSetting, row.relative);
        EXPECT_EQ(box.followsReceiver, row.followsReceiver);
        EXPECT_EQ(IsOffsetBox(box), row.part == CalPartOffset);
        ASSERT_EQ(box.corvoBounds.has_value(), row.corvo.has_value());
        if (row.corvo) {
            EXPECT_EQ(box.corvoBounds->lowest, row.corvo->lowest);
            EXPECT_EQ(box.corvoBounds->highest, row.corvo->highest);
        }
        EXPECT_EQ(CalViewerBoxNamed(row.name), &box);
    }
    EXPECT_EQ(CalViewerBoxNamed(QStringLiteral("GainBox")), nullptr);
    EXPECT_EQ(CalViewerBoxNamed(QStringLiteral("FileBox")), nullptr);
}

// Typed on the second channel of a Lumivane-6 and confirmed: an editable box
// is typed into, as a value of the channel or of the whole calibration, and
// marks its part; a stored box writes what it holds back, a box only shown
// leaves the calibration as it was.
TEST(CalViewerBoxesTest, EveryBoxTypedOnAChannelOfItsOwn)
{
    for (const BoxRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        const QString text = TypedText(row.form);
        const Outcome seen = TypeAndConfirm(QStringLiteral("lumivane6.cal"), 1, row.name, text);
        ASSERT_NE(seen.opened, text);
        Outcome expected;
        if (row.part != 0) {
            expected.typed = 1;
            expected.typedChan = row.wholeCalibration ? 0 : 1;
            expected.part = row.part;
        }
        expected.changed = expected.marked = row.part;
        expected.shown = row.stored ? text : seen.opened;
        ExpectOutcome(seen, expected);
    }
}

// Typed on the third channel of a Lumivane-2, whose gains follow the
// second's: the boxes that follow the receiver take nothing and show the
// gains as they were, the others as on any channel. It is a fluorescence
// channel, whose mu values are a part of their own.
TEST(CalViewerBoxesTest, EveryBoxTypedOnAChannelWhoseGainsFollowAnother)
{
    for (const BoxRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        const QString text = TypedText(row.form);
        const Outcome seen = TypeAndConfirm(QStringLiteral("lumivane2.cal"), 2, row.name, text);
        ASSERT_NE(seen.opened, text);
        Outcome expected;
        if (row.part != 0 && !row.followsReceiver) {
            expected.typed = 1;
            expected.typedChan = row.wholeCalibration ? 0 : 2;
            expected.part = row.part == CalPartMu ? CalPartFlMu : row.part;
        }
        expected.changed = expected.marked = expected.part;
        expected.shown = row.stored && !row.followsReceiver ? text : seen.opened;
        ExpectOutcome(seen, expected);
    }
}

// The offset boxes show the offsets of the kind shown and store into them
// alone; without a kind they show and store nothing. Each way the viewer
// writes a box is taken: storing its text with the others, storing the text
// of the value, and writing the number of the value.
TEST(CalViewerBoxesTest, TheOffsetBoxesShowAndStoreTheOffsetsOfTheKindShown)
{
    // The second channel of the Lumivane-6 fixture; "-17" typed into Offset 4.
    const struct {
        CalOffsetKind kind;
        QStringList texts;
        std::optional<double> offset4;
        int dark4, nominal4, fl4; // the offsets of gain 4 afterwards
    } cases[] = {
        {DarkOffsets, {"11", "-3", "0", "301", "-1"}, 301, -17, 7, 0},
        {NominalOffsets, {"101", "0", "5", "7", "2"}, 7, 301, -17, 0},
        {FlOffsets, {"0", "1", "3", "0", "-1"}, 0, 301, 7, -17},
        {NoOffsetKind, {"", "", "", "", ""}, std::nullopt, 301, 7, 0},
    };
    const CalibrationDataClass fixture = LoadCalFixture(QStringLiteral("lumivane6.cal"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QMap<QString, QString> shown = CalViewerTexts(fixture, 1, c.kind);
        const QMap<QString, QString> offsets = OffsetTexts(fixture, 1, c.kind);
        ASSERT_EQ(offsets.size(), c.texts.size());
        for (int i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(shown.value(OffsetBoxName(i)), c.texts[i]) << i;
            EXPECT_EQ(offsets.value(OffsetBoxName(i)), c.texts[i]) << i;
        }
        const CalEditableValue value{OffsetBoxName(3), 1, c.kind, CalPartOffset};
        EXPECT_EQ(CalBoxNumber(fixture, value), c.offset4);
        EXPECT_EQ(CalBoxShownText(fixture, value), c.texts[3]);

        CalibrationDataClass stored, storedText, written;
        stored.Copy(fixture);
        storedText.Copy(fixture);
        written.Copy(fixture);
        StoreCalViewerTexts(stored, 1, c.kind, {{OffsetBoxName(3), QStringLiteral("-17")}});
        StoreCalBoxText(storedText, value, QStringLiteral("-17"));
        SetCalBoxNumber(written, value, -17);
        for (const CalibrationDataClass* after : {&stored, &storedText, &written}) {
            EXPECT_EQ(after->DarkOffset(1, 4), c.dark4);
            EXPECT_EQ(after->NomOffset(1, 4), c.nominal4);
            EXPECT_EQ(after->FlOffset(1, 4), c.fl4);
            EXPECT_EQ(after->DarkOffset(1, 3), 0);
            EXPECT_EQ(after->NomOffset(1, 3), 5);
            EXPECT_EQ(after->FlOffset(1, 3), 3);
        }
    }
}

} // namespace
