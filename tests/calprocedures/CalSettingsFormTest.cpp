// "Calibration Settings" through its controls.

#include "CalDialogTestWindow.h"

#include "calprocedures/dialog/CalSettings.h"
#include "calprocedures/forms/CalSettingsForm.h"
#include "support/FormCheck.h"
#include "util/SettingsStore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Works the settings dialog through its boxes and buttons, and checks the two places an OK must
// reach: the thresholds object handed to the form and the stored section "Cal". Until then the
// edits live as text in the boxes, so Cancel or an unreadable box must leave both as they were.
// The settings store outlives a test, so it is cleared before and after each one.
class CalSettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllSettings();
        // Both values differ from their defaults, 25000 and 0.001, so a press of Defaults shows
        // and an unwanted change can be seen.
        thresholds.GainOptSignal = 20000;
        thresholds.MuMaxTailSlope = 0.0012f;
    }
    void TearDown() override { ClearAllSettings(); }
    // findChild gives null for an unknown name and the callers dereference the result, so the
    // names must match the form's object names.
    QLineEdit* Box(CalSettingsForm& form, const char* name) { return form.findChild<QLineEdit*>(name); }
    void Click(CalSettingsForm& form, const char* name) { form.findChild<QPushButton*>(name)->click(); }

    CalThresholds thresholds;
    FakeUserServices user;
};

TEST_F(CalSettingsFormTest, DefaultsThenCancelChangeNothing)
{
    CalSettingsForm form(thresholds);
    EXPECT_EQ(Box(form, "GainOptimumHighText")->text(), "20000");
    Click(form, "DefaultsButton");
    EXPECT_EQ(Box(form, "GainOptimumHighText")->text(), "25000");
    Click(form, "Cancel_Button");
    // Defaults had changed the text of the box alone: the object still holds 20000 and no key has
    // been written.
    EXPECT_EQ(thresholds.GainOptSignal, 20000.0f);
    EXPECT_FALSE(HasSetting(QStringLiteral("Cal"), QStringLiteral("GainOptSignal")));
}

TEST_F(CalSettingsFormTest, DefaultsThenOkStoreTheDefaults)
{
    CalSettingsForm form(thresholds);
    Click(form, "DefaultsButton");
    Click(form, "OKButton");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(thresholds.GainOptSignal, 25000.0f);
    EXPECT_EQ(GetSetting(QStringLiteral("Cal"), QStringLiteral("GainOptSignal")), "25000");
    // Defaults reaches the other boxes too: the 0.0012 from SetUp is replaced, though this test
    // never looks at its box.
    EXPECT_EQ(GetSetting(QStringLiteral("Cal"), QStringLiteral("MuMaxTailSlope")), "0.001");
}

// A slip of the keyboard must not become a threshold of 0.
TEST_F(CalSettingsFormTest, RegionalNumbersAreTakenAndATypoIsNamed)
{
    // Has to be in force before the form is built, because the boxes are filled then, with a
    // decimal comma.
    const ScopedLocale comma(DecimalCommaLocale());
    CalSettingsForm form(thresholds);
    EXPECT_EQ(Box(form, "MuMaxTailSlopeText")->text(), "0,0012");
    Box(form, "MuMaxTailSlopeText")->setText(QStringLiteral("0,002"));
    Box(form, "OffsetMaxUncertText")->setText(QStringLiteral("2.5x"));
    Click(form, "OKButton");
    EXPECT_EQ(user.messages(), QStringList{"The Offset Maximum uncertainty is not a number."});
    EXPECT_EQ(thresholds.MuMaxTailSlope, 0.0012f) << "nothing is taken while a box is wrong";
    EXPECT_FALSE(HasSetting(QStringLiteral("Cal"), QStringLiteral("MuMaxTailSlope")));

    // The form stays usable after the refusal. The 0,002 typed earlier is still in its box, so
    // correcting the wrong box is enough for both values to be taken.
    Box(form, "OffsetMaxUncertText")->setText(QStringLiteral("3"));
    Click(form, "OKButton");
    EXPECT_EQ(thresholds.MuMaxTailSlope, 0.002f);
    EXPECT_EQ(thresholds.OffsetMaxUncertainty, 3.0f);
    // Stored with a decimal point although it was typed with a comma.
    EXPECT_EQ(GetSetting(QStringLiteral("Cal"), QStringLiteral("MuMaxTailSlope")), "0.002");
}

TEST_F(CalSettingsFormTest, LaysOutCleanlyAtTwoFontSizes)
{
    for (const double scale : {1.0, 1.5}) {
        ScopedFontScale font(scale);
        CalSettingsForm form(thresholds);
        form.show();
        // The layout is measured once the window is on screen; if that never happens, the test
        // ends here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(LayoutFaults(&form), QStringList());
        EXPECT_FALSE(SaveFormPicture(&form, QStringLiteral("CalSettingsForm@%1x").arg(scale)).isEmpty());
    }
}

} // namespace
