// The calibration viewer's boxes, each with its whole row: the caption
// beside it, its form, what an edit of it changes, whether it is written
// back and what it takes on a Corvo. Each row is checked as stated and by
// typing into the box of a Lumivane-6's second channel and confirming.

#include "calview/CalViewerBoxes.h"

#include "CalviewFixtures.h"
#include "calview/CalViewerModel.h"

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
    std::optional<CalBoxBounds> corvo; // what the box takes on a Corvo, when narrower
};

constexpr CalBoxForm Text = CalBoxForm::Text;
constexpr CalBoxForm Real = CalBoxForm::Real;
constexpr CalBoxForm Single = CalBoxForm::Single;
constexpr CalBoxForm Whole16 = CalBoxForm::Whole16;
constexpr CalBoxForm Whole32 = CalBoxForm::Whole32;
constexpr bool Whole = true;
constexpr bool Channel = false;
constexpr bool Stored = true;
constexpr bool Shown = false;

// In the order the boxes are written back: the comment, the channel's
// values with the offsets after the gains, depth, attenuation, then the
// boxes only shown.
const std::vector<BoxRow>& Rows()
{
    static const std::vector<BoxRow> rows = {
        {"CommentBox", "Comment", Text, CalPartComment, Whole, Stored, {}},
        {"GainBox_0", "Gain 1", Real, CalPartGain, Channel, Stored, {}},
        {"GainBox_1", "Gain 2", Real, CalPartGain, Channel, Stored, {}},
        {"GainBox_2", "Gain 3", Real, CalPartGain, Channel, Stored, {}},
        {"GainBox_3", "Gain 4", Real, CalPartGain, Channel, Stored, {}},
        {"GainBox_4", "Gain 5", Real, CalPartGain, Channel, Stored, {}},
        {"OffsetBox_0", "Offset 1", Whole16, CalPartOffset, Channel, Stored, CalBoxBounds{-128, 127}},
        {"OffsetBox_1", "Offset 2", Whole16, CalPartOffset, Channel, Stored, CalBoxBounds{-128, 127}},
        {"OffsetBox_2", "Offset 3", Whole16, CalPartOffset, Channel, Stored, {}},
        {"OffsetBox_3", "Offset 4", Whole16, CalPartOffset, Channel, Stored, {}},
        {"OffsetBox_4", "Offset 5", Whole16, CalPartOffset, Channel, Stored, {}},
        {"RNomBox", "Nominal Ref", Real, CalPartReference, Channel, Stored, {}},
        {"MuBox", "Mu", Real, CalPartMu, Channel, Stored, {}},
        {"MuRhoBox", "Mu Rho", CalBoxForm::RealOrUnknown, CalPartMu, Channel, Stored, {}},
        {"Beta2bbBox", "bb/Beta", Real, CalPartAttenuation, Channel, Stored, {}},
        {"SigmaExpBox", "Sigma kExp", Real, CalPartExpSigma, Channel, Stored, {}},
        {"SigmaBox_0", "*Sigma k1", Real, CalPartPolySigma, Channel, Stored, {}},
        {"SigmaBox_1", "Sigma k2", Real, CalPartPolySigma, Channel, Stored, {}},
        {"SigmaBox_2", "Sigma k3", Real, CalPartPolySigma, Channel, Stored, {}},
        {"bCalTempBox", "Cal Temp", Single, CalPartTempCoeff, Whole, Stored, {}},
        {"bTempCoeffBox", "Temp Coeff", Real, CalPartTempCoeff, Channel, Stored, {}},
        {"DepthCal_box", "Depth Coefficient", Single, CalPartDepth, Whole, Stored, {}},
        {"DepthOffset_box", "Depth Offset", Single, CalPartDepth, Whole, Stored, {}},
        {"TrNought_box", "Trans Offset", Whole32, CalPartAttenuation, Whole, Stored,
         CalBoxBounds{-8388608, 8388607}},
        {"TrPure_box", "Trans Pure", Whole32, CalPartAttenuation, Whole, Stored, CalBoxBounds{0, 8388607}},
        {"TrAir_box", "Trans Air", Whole32, CalPartAttenuation, Whole, Stored, {}},
        {"BetaPureBox", "Beta Pure", Single, CalPartAttenuation, Whole, Stored, {}},
        {"PathLength_box", "Path Length", Single, CalPartConfiguration, Whole, Stored, {}},
        {"APureBox", "a Pure", Single, CalPartAttenuation, Whole, Stored, {}},
        {"Chi_box_0", "Chi 0", Single, CalPartAttenuation, Whole, Stored, {}},
        {"Chi_box_1", "Chi 1", Single, CalPartAttenuation, Whole, Stored, {}},
        {"Chi_box_2", "Chi 2", Single, CalPartAttenuation, Whole, Stored, {}},
        {"Chi_box_3", "Chi 3", Single, CalPartAttenuation, Whole, Stored, {}},
        {"TempCo_box_8", "TempCoef1", Single, CalPartTempCoeff, Whole, Stored, {}},
        {"TempCo_box_9", "TempCoef2", Single, CalPartTempCoeff, Whole, Stored, {}},
        {"TempCo_box_10", "TempCoef3", Single, CalPartTempCoeff, Whole, Stored, {}},
        {"TempCo_box_11", "TempCoef4", Single, CalPartTempCoeff, Whole, Stored, {}},
        {"TempCo_box_12", "TempCoef5", Single, CalPartTempCoeff, Whole, Stored, {}},
        {"TempCo_box_13", "TempCoef6", Single, CalPartTempCoeff, Whole, Stored, {}},
        {"Lambda_box", "Lambda", Whole16, 0, Whole, Stored, {}},
        {"DeltaLambda_box", "Delta Lambda", Whole16, 0, Whole, Stored, {}},
        {"AttnCalTemp_box", "Cal Temp", Single, CalPartTempCoeff, Whole, Stored, {}},
        {"KDepth_Coeff_Box_0", "DepthCoef1", Single, CalPartAttenuation, Whole, Stored, {}},
        {"KDepth_Coeff_Box_1", "DepthCoef2", Single, CalPartAttenuation, Whole, Stored, {}},
        {"KDepth_Thresh_Box", "DepthThresh", Whole32, CalPartAttenuation, Whole, Stored,
         CalBoxBounds{0, 65535}},
        {"ModelBox", "Model", Text, 0, Whole, Shown, {}},
        {"LabelBox", "Label", Text, 0, Whole, Shown, {}},
        {"SerialBox", "Serial Number", Text, 0, Whole, Shown, {}},
        {"ConfigBox", "Configuration ID", Text, 0, Whole, Shown, {}},
        {"ChanNameBox", "Name", Text, 0, Channel, Shown, {}},
        {"bLambdaBox", "Lambda", Whole16, 0, Channel, Shown, {}},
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
        ASSERT_EQ(box.corvoBounds.has_value(), row.corvo.has_value());
        if (row.corvo) {
            EXPECT_EQ(box.corvoBounds->lowest, row.corvo->lowest);
            EXPECT_EQ(box.corvoBounds->highest, row.corvo->highest);
        }
        EXPECT_EQ(CalViewerBoxNamed(row.name), &box);

        // Typed on the second channel of a Lumivane-6 and confirmed: an
        // editable box is typed into, as a value of the channel or of the
        // whole calibration, and marks its part; a stored box writes what
        // it holds back, a box only shown leaves the calibration as it was.
        const auto source = std::make_shared<CalibrationDataClass>(LoadCalFixture("lumivane6.cal"));
        const QString opened = CalViewerTexts(*source, 1, DarkOffsets).value(row.name);
        CalViewerModel viewer(source);
        viewer.Initialise();
        viewer.ChangeChannel(1);
        const QString text = TypedText(row.form);
        ASSERT_NE(opened, text);
        viewer.boxes[row.name] = text;
        const std::vector<CalTypedValue> typed = viewer.TypedValues();
        ASSERT_EQ(typed.size(), row.part != 0 ? 1u : 0u);
        if (!typed.empty()) {
            EXPECT_EQ(typed[0].value.box, QString::fromLatin1(row.name));
            EXPECT_EQ(typed[0].value.chan, row.wholeCalibration ? 0 : 1);
            EXPECT_EQ(typed[0].value.part, row.part);
        }
        EXPECT_EQ(viewer.localChanged(), row.part);
        viewer.SaveChangesToSourceCal(source->CalTime + 1);
        EXPECT_EQ(source->Changed, row.part);
        EXPECT_EQ(CalViewerTexts(*source, 1, DarkOffsets).value(row.name), row.stored ? text : opened);
    }
    EXPECT_EQ(CalViewerBoxNamed(QStringLiteral("GainBox")), nullptr);
    EXPECT_EQ(CalViewerBoxNamed(QStringLiteral("FileBox")), nullptr);
}

} // namespace
