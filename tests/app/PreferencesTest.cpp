// The general preferences driven through their dialog as a person does: what
// OK stores for each kind of text in the maximum-samples box, the connect
// choice and check boxes with their stored forms, Cancel storing nothing, and
// hand-edited values shown as their defaults.

#include "app/Preferences.h"
#include "app/AppGlobals.h"
#include "app/AppSettings.h"
#include "app/Startup.h"
#include "app/forms/PreferencesForm.h"
#include "chart/MaxGraphPoints.h"
#include "optics/TuroSettings.h"
#include "support/ClickButton.h"
#include "support/FakeUserServices.h"
#include "support/FormCheck.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Runs the preferences dialog against an emptied settings store and checks both the stored text
// and the globals it changes. Most tests go through Run, which shows a fresh form, lets a callback
// edit it by control name, presses a button and expects the form to close. Since each Run builds a
// new form, a second Run also shows what the first one stored. The number and flag readers are
// called directly as well, so the parsing rules are pinned without the dialog.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store must start empty but for Path, because the Cancel test expects Path to be the
        // single key left under App.
        ClearAllSettings();
        SaveSetting("App", "Path", "/");
        MaxGraphPoints = 50000;
        TuroEnabled = false;
    }
    void TearDown() override
    {
        // The saved values were captured when the fixture was constructed, before SetUp changed
        // the globals, so later tests get back what was there.
        MaxGraphPoints = m_points;
        TuroEnabled = m_turo;
    }

    template <typename T> static T* Control(PreferencesForm& form, const char* name)
    {
        // Looks the control up by object name and type, so a renamed or retyped control fails here
        // with its name in the message.
        T* control = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(control) << name;
        return control;
    }

    // Opens the dialog, lets edit act on it, then presses the button.
    static void Run(const std::function<void(PreferencesForm&)>& edit, const char* button = "OKButton")
    {
        // The form is shown without a modal loop, so edit and the button press run in plain
        // sequence. ASSERT_TRUE leaves only Run, not the calling test.
        PreferencesForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        edit(form);
        ClickButton(Control<QPushButton>(form, button));
        EXPECT_FALSE(form.isVisible());
    }

    static void TypeMaxPoints(PreferencesForm& form, const QString& text)
    {
        QLineEdit* box = Control<QLineEdit>(form, "MaxGraphPointsBox");
        box->setFocus();
        box->selectAll();
        // Emptying the box first matters most for the empty case: keyClicks then sends nothing,
        // and the loaded number would otherwise stay and be stored.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    FakeUserServices user;

private:
    const int32_t m_points = MaxGraphPoints;
    const bool m_turo = TuroEnabled;
};

TEST_F(PreferencesTest, TheMaximumSamplesAreRoundedAndClampedWhateverIsTyped)
{
    // Text is cut to its leading number, rounded half to even, then held within 1000 to 100000. So
    // 2500.5 gives 2500 but 2501.5 gives 2502, and "5 000" is read as 5 and raised to 1000. Text
    // with no number counts as 0 and also ends at 1000.
    const struct {
        const char* typed;
        int32_t points;
    } cases[] = {
        {"", 1000},         {"abc", 1000},       {"500", 1000},     {"-7", 1000},
        {"250000", 100000}, {"1e12", 100000},    {"1e999", 100000}, {"5000,5", 5000},
        {"2500.5", 2500},   {"2501.5", 2502},    {" 7500", 7500},   {"5 000", 1000},
        {"1.5e4", 15000},   {"99999.5", 100000}, {"1000.5", 1000},  {"12000 points", 12000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Run([&](PreferencesForm& form) { TypeMaxPoints(form, QString::fromLatin1(c.typed)); });
        EXPECT_EQ(MaxGraphPoints, c.points);
        EXPECT_EQ(GetSetting("App", "MaxGraphPoints"), " " + QString::number(c.points));
    }
}

TEST_F(PreferencesTest, StoredNumbersStartWithABlankAndReadBackTheSame)
{
    Run([](PreferencesForm& form) {
        ClickButton(Control<QRadioButton>(form, "ConnectOption_2"));
        TypeMaxPoints(form, "20000");
    });
    EXPECT_EQ(GetSetting("App", "ConnectOnStartup"), " 2");
    EXPECT_EQ(GetSetting("App", "MaxGraphPoints"), " 20000");
    EXPECT_EQ(ConnectOnStartupSetting(), ConnectBySearching);
    // Zeroed so that the 20000 expected below can come only from the settings store.
    MaxGraphPoints = 0;
    LoadAppSettings();
    EXPECT_EQ(MaxGraphPoints, 20000);

    Run([](PreferencesForm& form) {
        EXPECT_TRUE(Control<QRadioButton>(form, "ConnectOption_2")->isChecked());
        EXPECT_EQ(Control<QLineEdit>(form, "MaxGraphPointsBox")->text(), "20000");
        ClickButton(Control<QRadioButton>(form, "ConnectOption_0"));
    });
    EXPECT_EQ(GetSetting("App", "ConnectOnStartup"), " 0");
}

TEST_F(PreferencesTest, OkStoresTheChecksAndTheHeaderAsTheyStand)
{
    // Stored as 1 so the box opens ticked and one click must store 0. The file name box has
    // nothing stored, opens unticked and goes to 1. Flags are stored without the leading blank
    // that numbers get.
    SaveSetting("App", "RecallLastCal", "1");
    // The line break, comma, equals sign and brackets check that the header is stored unaltered.
    const QString header = QStringLiteral("Cruise 42, station 7\nSerial=LV6-9999 (spare)");
    Run([&](PreferencesForm& form) {
        EXPECT_FALSE(Control<QCheckBox>(form, "TUROCheck")->isVisible());
        ClickButton(Control<QCheckBox>(form, "RecallLastCalCheck"));
        ClickButton(Control<QCheckBox>(form, "FileNameOnDetect_Check"));
        Control<QPlainTextEdit>(form, "Header_text")->setPlainText(header);
    });
    EXPECT_EQ(GetSetting("App", "RecallLastCal"), "0");
    EXPECT_EQ(GetSetting("App", "NameFilesOnOpen"), "1");
    EXPECT_EQ(GetSetting("App", "UserHeader"), header);

    // The hidden visibility switch goes back as it was loaded.
    TuroEnabled = true;
    Run([](PreferencesForm& form) { EXPECT_TRUE(Control<QCheckBox>(form, "TUROCheck")->isChecked()); });
    EXPECT_TRUE(TuroEnabled);
    // This second OK rewrote the header from the box, so equality shows that loading and storing
    // lose nothing.
    EXPECT_EQ(GetSetting("App", "UserHeader"), header);
}

TEST_F(PreferencesTest, CancelAfterEditingStoresNothing)
{
    Run(
        [](PreferencesForm& form) {
            ClickButton(Control<QRadioButton>(form, "ConnectOption_1"));
            ClickButton(Control<QCheckBox>(form, "RecallLastCalCheck"));
            ClickButton(Control<QCheckBox>(form, "FileNameOnDetect_Check"));
            TypeMaxPoints(form, "1000");
            Control<QPlainTextEdit>(form, "Header_text")->setPlainText("Station 9");
            // Set directly because the box is hidden and a person could not click it.
            Control<QCheckBox>(form, "TUROCheck")->setChecked(true);
        },
        "CancelButton");
    EXPECT_EQ(GetSettingKeys("App"), QStringList{"Path"});
    EXPECT_EQ(MaxGraphPoints, 50000);
    EXPECT_FALSE(TuroEnabled);

    // Esc is Cancel too.
    PreferencesForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // This form is driven by hand because Run finishes with a button press, and here the key alone
    // must close it.
    TypeMaxPoints(form, "2000");
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(MaxGraphPoints, 50000);
}

TEST_F(PreferencesTest, HandEditedValuesShowAsTheirDefaults)
{
    // Connect values are rounded, then accepted only as 0, 1 or 2: "1.6" gives 2, while "7" and
    // "-1" fall back to 0. Flags accept 0 or 1, with a leading blank allowed; other text gives the
    // default, ticked for recall and unticked for file naming. So "1x" is not taken as 1, unlike
    // in the leading number rule.
    const struct {
        const char* connect;
        int option;
        const char* recall;
        bool recallTicked;
        const char* nameFiles;
        bool nameFilesTicked;
    } cases[] = {
        {nullptr, 0, nullptr, true, nullptr, false}, // nothing stored
        {" 1", 1, "0", false, "1", true},
        {"1.6", 2, " 1", true, " 0", false},
        {"7", 0, "2", true, "-1", false},
        {"-1", 0, "yes", true, "True", false},
        {"search", 0, "", true, "1x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connect ? c.connect : "(none)");
        ClearAllSettings();
        // A null connect value stands for the whole row, so none of the three keys is written.
        if (c.connect) {
            SaveSetting("App", "ConnectOnStartup", c.connect);
            SaveSetting("App", "RecallLastCal", c.recall);
            SaveSetting("App", "NameFilesOnOpen", c.nameFiles);
        }
        const PreferenceValues values = LoadPreferenceValues();
        EXPECT_EQ(values.connectOnStartup, c.option);
        EXPECT_EQ(values.recallLastCal, c.recallTicked);
        EXPECT_EQ(values.nameFilesOnOpen, c.nameFilesTicked);
        EXPECT_EQ(PreferenceFlag("RecallLastCal", true), c.recallTicked) << "as a window loading reads it";
        Run(
            [&](PreferencesForm& form) {
                EXPECT_TRUE(Control<QRadioButton>(form, "ConnectOption_" + QByteArray::number(c.option))
                                ->isChecked());
                EXPECT_EQ(Control<QCheckBox>(form, "RecallLastCalCheck")->isChecked(), c.recallTicked);
                EXPECT_EQ(Control<QCheckBox>(form, "FileNameOnDetect_Check")->isChecked(), c.nameFilesTicked);
            },
            "CancelButton");
    }
}

TEST_F(PreferencesTest, TheHeaderBoxTakesAtMost128Characters)
{
    Run([](PreferencesForm& form) {
        auto* box = Control<QPlainTextEdit>(form, "Header_text");
        box->setFocus();
        QTest::keyClicks(box, QString(120, u'a'));
        QTest::keyClick(box, Qt::Key_Return);
        // The 120 letters and the line break use 121 of the 128 places, so 7 of these 20 letters
        // are kept and 13 refused.
        QTest::keyClicks(box, QString(20, u'b'));
    });
    EXPECT_EQ(GetSetting("App", "UserHeader"), QString(120, u'a') + u'\n' + QString(7, u'b'));
}

TEST_F(PreferencesTest, TheLeadingNumberRule)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Leading blanks and a sign are accepted, and reading stops at the first character that cannot
    // continue the number. An exponent without digits is dropped, so "1e" is 1, and one without a
    // number before it gives 0. Overflow gives a signed infinity rather than an error, and
    // underflow gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},
        {"  -2.5e3x", -2500},
        {".5", 0.5},
        {"1e", 1},
        {"+3", 3},
        {"5 000", 5},
        {"1e-999", 0},
        {"1e999", infinity},
        {"-1e999", -infinity},
        {"5000,5", 5000},
        {"&H10", 0},
        {"1.e2", 100},
        {"e5", 0},
        {"0.000000000000000000000000000001e400", infinity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PreferenceNumber(QString::fromLatin1(c.text)), c.value);
    }
    // Overflow must also be caught when it comes from the digits alone, with no exponent.
    EXPECT_EQ(PreferenceNumber(QString(400, u'9')), infinity);
}

TEST_F(PreferencesTest, TheDialogLaysOutCleanlyAtTwoFontSizes)
{
    SaveSetting("App", "UserHeader", "Cruise 42, station 7\nR/V Example");
    for (const double scale : {1.0, 1.5}) {
        const QString name = QStringLiteral("Preferences@%1x").arg(scale);
        SCOPED_TRACE(name.toStdString());
        // The scale has to be in force before the form is constructed, so that the form is built
        // and laid out with the larger font.
        ScopedFontScale font(scale);
        PreferencesForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The faults are joined into one string so that a failure prints them all.
        EXPECT_EQ(LayoutFaults(&form).join(u'\n'), QString());
        EXPECT_FALSE(SaveFormPicture(&form, name).isEmpty());
    }
}

} // namespace
