/*
 * Drives the dialog for the backscattering parameters as a user would, by keys and clicks, and
 * checks what reaches the global preferences, the settings store and the open windows. Each test
 * opens the dialog on the preferences in force, edits some controls and then confirms or cancels.
 * Confirming valid input changes all three places, while refused input and Cancel must leave them
 * alone. The fixture supplies fake user services and fake windows that record messages and calls,
 * and it puts the global preferences back afterwards.
 */
#include "optics/forms/bbParamsForm.h"
#include "FakeWindows.h"
#include "optics/ProcessingSettings.h"
#include "optics/PureWater.h"
#include "support/ClickButton.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "util/ConversionUtils.h"
#include "util/SettingsStore.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Compares field by field, so padding bytes in the struct play no part. A field added to bbPrefs
// has to be added here too, or a difference in it goes unnoticed.
bool SameBits(const bbPrefs& a, const bbPrefs& b)
{
    auto floats = [](const bbPrefs& p) {
        return std::array<float, 5>{p.chi, p.lambda0, p.beta0, p.bb0, p.gammaLambda};
    };
    const auto fa = floats(a), fb = floats(b);
    // Comparing bytes is stricter than ==: 0 and -0 count as different, and a NaN matches an
    // identical NaN.
    return std::memcmp(fa.data(), fb.data(), sizeof(float) * fa.size()) == 0 &&
           a.useCalFileChi == b.useCalFileChi && a.MorelSalt == b.MorelSalt && a.MorelFresh == b.MorelFresh &&
           a.CustomPure == b.CustomPure && a.NoPure == b.NoPure &&
           a.VarkonRecommended == b.VarkonRecommended && a.IncludeBetaInDatFiles == b.IncludeBetaInDatFiles;
}

class bbParamsFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store must be emptied before the load below, or values stored by an earlier test
        // would take the place of the defaults.
        ClearAllSettings();
        LoadBbPrefs(CurrentBbPrefs); // the defaults: half the fresh-water values
        // The indices 0 and 4 leave a gap, so code that counts windows instead of using their own
        // index would record the wrong calls.
        m_windows.windows = {{0, "Port 1 (LV-6) - Keldavine", DeviceLumivane6},
                             {4, "cast.raw - Keldavine", DeviceACorvo}};
    }
    void TearDown() override { CurrentBbPrefs = m_saved; }

    std::unique_ptr<bbParamsForm> Open()
    {
        auto form = std::make_unique<bbParamsForm>(m_windows);
        form->show();
        form->activateWindow();
        // Key clicks and focus checks depend on the window being active, so the tests go on only
        // after this wait. EXPECT is used because the fatal ASSERT macros need a function that
        // returns void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    template <typename Control> static Control* Find(const QWidget* form, const QString& name)
    {
        auto* control = form->findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    static QLineEdit* Box(const QWidget* form, const char* name) { return Find<QLineEdit>(form, name); }
    static QRadioButton* PureWaterOption(const QWidget* form, int index)
    {
        // The number at the end of the object name is the value of the dialog's enumerator, so the
        // two must stay in step.
        return Find<QRadioButton>(form, "PureWaterOption_" + QString::number(index));
    }
    static void Type(QLineEdit* box, const QString& text)
    {
        // With everything selected, the first key typed replaces the old text. Empty text sends no
        // keys at all, so the selection has to be deleted explicitly.
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    static void Click(QAbstractButton* button) { ClickButton(button); }
    static void Click(const QWidget* form, const char* name) { Click(Find<QAbstractButton>(form, name)); }

    FakeUserServices m_user;
    FakeWindows m_windows;

private:
    // Initialised when the fixture is constructed, before SetUp loads the defaults, so it holds
    // the preferences from before the test.
    const bbPrefs m_saved = CurrentBbPrefs;
};

// Without stored settings the half fresh-water values are in force: the dialog
// shows them as custom values, not the full fresh-water values it would put
// in force.
TEST_F(bbParamsFormTest, OpensOnTheValuesInForce)
{
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Backscattering Parameters");
    EXPECT_TRUE(PureWaterOption(form.get(), bbParamsForm::Custom)->isChecked());
    EXPECT_FALSE(PureWaterOption(form.get(), bbParamsForm::Recommended)->isVisible());
    const double halfBeta = PureWater.beta(525, 140, false) / 2;
    // The value is rounded twice, to four significant digits and then to the three that the 'E'
    // format shows. Both steps are repeated here because rounding only once can end in a different
    // last digit.
    EXPECT_EQ(Box(form.get(), "beta0Text")->text(), QString::number(RoundToSignificant(halfBeta, 4), 'E', 2));
    EXPECT_EQ(Box(form.get(), "Lambda0Text")->text(), "525");
    EXPECT_EQ(Box(form.get(), "GammaText")->text(), "4.32");
    EXPECT_EQ(Box(form.get(), "ChiText")->text(), "1.08");
    for (const char* name : {"beta0Text", "bb0Text", "Lambda0Text", "GammaText"})
        EXPECT_TRUE(Box(form.get(), name)->isEnabled()) << name;
    EXPECT_TRUE(Find<QRadioButton>(form.get(), "UseThisChiOption")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(form.get(), "includeBetaDataCheck")->isChecked());
}

TEST_F(bbParamsFormTest, OkWithoutAChangeKeepsWhatIsInForce)
{
    const bbPrefs before = CurrentBbPrefs;
    auto form = Open();
    Click(form.get(), "OKButton");
    EXPECT_FALSE(form->isVisible());
    // The boxes show only a few digits, so reading them back would change the low bits of beta0
    // and bb0. Bitwise equality shows that an unedited dialog keeps the original numbers.
    EXPECT_TRUE(SameBits(CurrentBbPrefs, before));
    // The dialog opened on the custom option, yet the flag in force stays the fresh-water one
    // because nothing was edited.
    EXPECT_TRUE(CurrentBbPrefs.MorelFresh);
    // Confirming writes the section at once and recalculates every window.
    EXPECT_EQ(GetSetting("bbPrefs", "MorelFresh"), "True");
    EXPECT_EQ(GetSetting("bbPrefs", "CustomPure"), "False");
    bbPrefs stored;
    LoadBbPrefs(stored);
    // The stored text must also keep each float exactly, not just the values in memory.
    EXPECT_TRUE(SameBits(stored, before));
    EXPECT_EQ(m_windows.calls, (QStringList{"recalculate 0", "recalculate 4"}));
    EXPECT_TRUE(m_user.messages().isEmpty());
}

TEST_F(bbParamsFormTest, ModelOptionsWriteTheirValuesAndReopenOnThem)
{
    const struct {
        int option;
        double beta0;
        double bb0;
    } cases[] = {{bbParamsForm::MorelFresh, PureWater.beta(525, 140, false), PureWater.bb(525, false)},
                 {bbParamsForm::MorelSalt, PureWater.beta(525, 140, true), PureWater.bb(525, true)},
                 {bbParamsForm::NoPure, 0, 0}};
    // Nothing is reset between the rounds: each one opens on the choice confirmed in the round
    // before, so switching from one model to another is covered too.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.option);
        auto form = Open();
        Click(PureWaterOption(form.get(), test.option));
        // A model supplies its own values, so the box is locked; with the custom option it can be
        // edited.
        EXPECT_FALSE(Box(form.get(), "beta0Text")->isEnabled());
        Click(form.get(), "OKButton");
        // The reference values as read back from their three-digit text.
        const QString beta0Text =
            test.beta0 == 0 ? "0" : QString::number(RoundToSignificant(test.beta0, 4), 'E', 2);
        EXPECT_EQ(CurrentBbPrefs.beta0, float(beta0Text.toDouble()));
        // Text of three digits is off by about half a percent at most, 1.005 shown as 1.00 for
        // example, so one percent is enough. For NoPure the tolerance is 0, and bb0 must be
        // exactly 0.
        EXPECT_NEAR(CurrentBbPrefs.bb0, test.bb0, test.bb0 * 0.01);
        EXPECT_EQ(CurrentBbPrefs.MorelFresh, test.option == bbParamsForm::MorelFresh);
        EXPECT_EQ(CurrentBbPrefs.MorelSalt, test.option == bbParamsForm::MorelSalt);
        EXPECT_EQ(CurrentBbPrefs.NoPure, test.option == bbParamsForm::NoPure);
        EXPECT_FALSE(CurrentBbPrefs.CustomPure);
        EXPECT_FLOAT_EQ(CurrentBbPrefs.lambda0, 525);

        auto again = Open();
        EXPECT_TRUE(PureWaterOption(again.get(), test.option)->isChecked());
        EXPECT_EQ(Box(again.get(), "beta0Text")->text(), beta0Text);
    }
}

TEST_F(bbParamsFormTest, CustomValuesAndChiInTheRegionalFormat)
{
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), DecimalCommaLocale()}) {
        SCOPED_TRACE(locale.name().toStdString());
        // Must be in place before the dialog opens, because the boxes are filled in the regional
        // format, and before the decimal point is asked for in the next line.
        ScopedLocale scoped(locale);
        const QString point = QLocale().decimalPoint();
        // The round before has stored its own values. Without a reset the second round would open
        // on gamma 4.1 instead of 4.32, and the click on the check box would turn it on instead of
        // off.
        ClearAllSettings();
        LoadBbPrefs(CurrentBbPrefs);
        auto form = Open();
        EXPECT_EQ(Box(form.get(), "GammaText")->text(), "4" + point + "32");
        Type(Box(form.get(), "beta0Text"), "1" + point + "5E-04");
        Type(Box(form.get(), "GammaText"), "4" + point + "1");
        Type(Box(form.get(), "ChiText"), "1" + point + "2");
        Click(form.get(), "UseCalChiOption");
        Click(form.get(), "includeBetaDataCheck");
        Click(form.get(), "OKButton");
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(CurrentBbPrefs.beta0, 1.5e-4f);
        EXPECT_EQ(CurrentBbPrefs.gammaLambda, 4.1f);
        EXPECT_EQ(CurrentBbPrefs.chi, 1.2f);
        // Typing a new beta0 makes the values custom, whereas confirming them untouched keeps the
        // fresh-water flag.
        EXPECT_TRUE(CurrentBbPrefs.CustomPure);
        EXPECT_FALSE(CurrentBbPrefs.MorelFresh);
        EXPECT_TRUE(CurrentBbPrefs.useCalFileChi);
        EXPECT_FALSE(CurrentBbPrefs.IncludeBetaInDatFiles);
        // The store keeps the point even when the box was filled in with a comma.
        EXPECT_EQ(GetSetting("bbPrefs", "chi"), "1.2");
    }
}

TEST_F(bbParamsFormTest, BadTextIsRefused)
{
    // Zero is refused for the wavelength but allowed for beta and bb, and gamma has no lower limit
    // in its message. 1e39 is a valid double but lies beyond the largest float, about 3.4e38, so
    // it is refused as well.
    const struct {
        const char* box;
        const char* text;
        const char* message;
    } cases[] = {
        {"beta0Text", "abc",
         "Please enter a numeric value of 0 or more for the pure-water beta at the reference wavelength."},
        {"bb0Text", "-1E-04",
         "Please enter a numeric value of 0 or more for the pure-water bb at the reference wavelength."},
        {"Lambda0Text", "0", "Please enter a numeric value above 0 for the reference wavelength."},
        {"Lambda0Text", "1e39", "Please enter a numeric value above 0 for the reference wavelength."},
        {"GammaText", "", "Please enter a numeric value for the spectral exponent gamma."},
        {"ChiText", "-1.08",
         "Please enter a numeric value above 0 for the conversion factor from beta to bb."},
        {"ChiText", "1.08x",
         "Please enter a numeric value above 0 for the conversion factor from beta to bb."},
    };
    const bbPrefs before = CurrentBbPrefs;
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.box << " = " << test.text);
        // Drops the message of the case before, so the list compared below holds this case's
        // message alone.
        m_user.ClearRecords();
        auto form = Open();
        Type(Box(form.get(), test.box), test.text);
        Click(form.get(), "OKButton");
        EXPECT_EQ(m_user.messages(), QStringList{test.message});
        EXPECT_TRUE(form->isVisible());
        // After the message the focus is in the box at fault, so the user can correct it at once.
        EXPECT_TRUE(Box(form.get(), test.box)->hasFocus());
        EXPECT_TRUE(SameBits(CurrentBbPrefs, before));
        EXPECT_TRUE(m_windows.calls.isEmpty());
        // Together with the two checks above: one bad box stops the whole confirmation, so no
        // preference changes, no window recalculates and nothing is stored.
        EXPECT_FALSE(HasSetting("bbPrefs", "chi"));
    }
    // Zero is a pure-water value like any other.
    auto form = Open();
    Type(Box(form.get(), "bb0Text"), "0");
    Click(form.get(), "OKButton");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(CurrentBbPrefs.bb0, 0.0f);
}

TEST_F(bbParamsFormTest, CancelAndAccessKeys)
{
    const bbPrefs before = CurrentBbPrefs;
    auto form = Open();
    // Changes something first, so that Cancel has an edit to discard.
    Click(PureWaterOption(form.get(), bbParamsForm::MorelSalt));
    auto* ok = Find<QPushButton>(form.get(), "OKButton");
    // With the focus on a button, the plain letter works as an access key without Alt.
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_C); // "&Cancel"
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_TRUE(SameBits(CurrentBbPrefs, before));
    EXPECT_TRUE(m_windows.calls.isEmpty());

    // In a text box a letter is only a letter.
    auto again = Open();
    QLineEdit* chi = Box(again.get(), "ChiText");
    chi->setFocus();
    // The selection lets the typed letter replace "1.08", so the box ends up holding just "c".
    chi->selectAll();
    QTest::keyClicks(chi, "c");
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(chi->text(), "c");
}

} // namespace
