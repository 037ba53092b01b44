/*
 * Drives the Turo dialog as a user would and checks its controls, the global CurrentTuroSettings
 * and the calls recorded by FakeWindows. Two kinds of state are kept apart: the values in force,
 * which change on "Calculate", and the other inputs, which the dialog remembers when it closes.
 * The fixture therefore clears the stored settings and sets known values in force before a test,
 * then restores the global. Later tests change the fake window list and bring the dialog to the
 * front again to see its lists follow.
 */
#include "optics/forms/TuroParamsForm.h"
#include "FakeWindows.h"
#include "optics/TuroSettings.h"
#include "support/ClickButton.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "util/ConversionUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTime>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TuroParamsFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog stores its inputs on closing, so without this an entry from an earlier test
        // would turn up in place of a default.
        ClearAllSettings();
        // In order: contrast threshold, inherent contrast, vertical flag and X.
        CurrentTuroSettings = {0.02f, 0.2f, false, 2.7f};
    }
    void TearDown() override { CurrentTuroSettings = m_saved; }

    // The dialog on screen and in front, as a person opens it.
    std::unique_ptr<TuroParamsForm> Open()
    {
        auto form = std::make_unique<TuroParamsForm>(m_windows);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    template <typename Control> static Control* Find(const QWidget* form, const char* name)
    {
        auto* control = form->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static QLineEdit* Box(const QWidget* form, const char* name) { return Find<QLineEdit>(form, name); }
    static void Type(QLineEdit* box, const QString& text)
    {
        // Moving the focus makes the box that had it go through its own leaving step, as it would
        // for a user. The reflectivity box depends on that for its range check.
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    static void Click(const QWidget* form, const char* name)
    {
        ClickButton(Find<QAbstractButton>(form, name));
    }
    static QStringList Entries(const QComboBox* combo)
    {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        return entries;
    }

    FakeUserServices m_user;
    FakeWindows m_windows;

private:
    // Copied while the fixture is constructed, ahead of SetUp, so TearDown puts back what was in
    // force before the test.
    const TuroSettings m_saved = CurrentTuroSettings;
};

TEST_F(TuroParamsFormTest, OpensOnTheValuesInForceAndTheDesignedDefaults)
{
    // The opposite of what SetUp stored, so the checked option must come from the value in force.
    CurrentTuroSettings.Vertical = true;
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Turo Settings");
    EXPECT_EQ(Box(form.get(), "InherentContrastBox")->text(), "0.2");
    EXPECT_EQ(Box(form.get(), "ContrastThresholdBox")->text(), "0.02");
    EXPECT_TRUE(Find<QRadioButton>(form.get(), "VerticalOption_0")->isChecked());
    // These six texts have no counterpart in CurrentTuroSettings. With the stored settings
    // cleared, they can only be the dialog's own defaults.
    const std::pair<const char*, const char*> defaults[] = {
        {"aText", "0.1"},   {"cText", "0.17"},       {"KLGammaText", "0.8"},
        {"KLText", "0.15"}, {"SunZenithText", "45"}, {"KLMultiplierText", "1"}};
    for (const auto& [name, text] : defaults)
        EXPECT_EQ(Box(form.get(), name)->text(), text) << name;
    for (const char* name : {"SunZenithOption_0", "KLOption_0", "aOption_0", "cOption_0"})
        EXPECT_TRUE(Find<QRadioButton>(form.get(), name)->isChecked()) << name;
    for (const char* name : {"aWindowCombo", "cWindowCombo", "KLWindowCombo"}) {
        const auto* list = Find<QComboBox>(form.get(), name);
        EXPECT_EQ(Entries(list), QStringList{"Open..."}) << name;
        EXPECT_EQ(list->currentIndex(), -1) << name; // nothing chosen yet
    }
}

TEST_F(TuroParamsFormTest, EachFrameEnablesWhatItsChosenOptionUses)
{
    // Opening on vertical starts with the look angles disabled, so the click on the other option
    // has something to change.
    CurrentTuroSettings.Vertical = true;
    auto form = Open();
    // Looks the control up as a plain QWidget, so one helper serves boxes, lists, checks and
    // buttons. isEnabled() is also false when a parent is disabled.
    auto enabled = [&](const char* name) { return Find<QWidget>(form.get(), name)->isEnabled(); };
    EXPECT_FALSE(enabled("LookAngleCheck_1"));
    Click(form.get(), "VerticalOption_1");
    for (const char* name : {"LookAngleCheck_0", "LookAngleCheck_1", "LookAngleCheck_2"})
        EXPECT_TRUE(enabled(name)) << name;

    EXPECT_TRUE(enabled("aText"));
    EXPECT_FALSE(enabled("aWindowCombo"));
    Click(form.get(), "aOption_1");
    EXPECT_FALSE(enabled("aText"));
    EXPECT_TRUE(enabled("aWindowCombo"));

    // The KL frame has three choices: option 1 uses the window list and the multiplier, option 2
    // the gamma box. Going from 1 to 2 must also disable the list that 1 had enabled.
    Click(form.get(), "KLOption_1");
    EXPECT_TRUE(enabled("KLWindowCombo"));
    EXPECT_TRUE(enabled("KLMultiplierText"));
    EXPECT_FALSE(enabled("KLText"));
    EXPECT_FALSE(enabled("KLGammaText"));
    Click(form.get(), "KLOption_2");
    EXPECT_TRUE(enabled("KLGammaText"));
    EXPECT_FALSE(enabled("KLWindowCombo"));

    EXPECT_TRUE(enabled("SunZenithText"));
    EXPECT_FALSE(enabled("LatitudeText_0"));
    Click(form.get(), "SunZenithOption_1");
    EXPECT_FALSE(enabled("SunZenithText"));
    for (const char* name :
         {"LatitudeText_0", "LatitudeText_1", "LongitudeText_0", "LongitudeText_1", "LatitudeCombo",
          "LongitudeCombo", "TimeText", "DateText", "NowButton", "TodayButton"})
        EXPECT_TRUE(enabled(name)) << name;
}

TEST_F(TuroParamsFormTest, NowAndTodayWriteTheClock)
{
    auto form = Open();
    // The two buttons are disabled until this option is chosen.
    Click(form.get(), "SunZenithOption_1");
    // The minute may turn during the click. With 1259 read before and 1300 after, either text is
    // accepted.
    const QString before = QTime::currentTime().toString("HHmm");
    Click(form.get(), "NowButton");
    const QString after = QTime::currentTime().toString("HHmm");
    const QString time = Box(form.get(), "TimeText")->text();
    EXPECT_TRUE(time == before || time == after) << time.toStdString();
    Click(form.get(), "TodayButton");
    EXPECT_EQ(Box(form.get(), "DateText")->text(), QDate::currentDate().toString("ddMMyy"));
}

// The reflectivity is -1 to 1: leaving the box, or calculating straight from
// it with Enter, brings a value outside back to the nearer end, with a beep.
TEST_F(TuroParamsFormTest, TargetReflectivityIsClampedWithABeep)
{
    // Both limits belong to the range: -1 stays without a beep, while -3 becomes -1 with one. Each
    // value put in force differs from the one before it (0.2, 1, -1, 0.5, -1, then 1 again for
    // Enter), so a calculation that stored nothing would be noticed.
    const struct {
        const char* typed;
        const char* shown;
        float inForce;
        int beeps;
    } cases[] = {
        {"1.5", "1", 1.0f, 1}, {"-3", "-1", -1.0f, 1}, {"0.5", "0.5", 0.5f, 0}, {"-1", "-1", -1.0f, 0}};
    for (const bool byEnter : {false, true}) {
        for (const auto& test : cases) {
            SCOPED_TRACE(testing::Message() << test.typed << (byEnter ? " then Enter" : " then Tab"));
            auto form = Open();
            // Cleared after opening, so the count below holds only the beeps caused by this entry.
            m_user.ClearRecords();
            QLineEdit* box = Box(form.get(), "InherentContrastBox");
            Type(box, test.typed);
            if (byEnter) {
                // Return calculates while the focus is still in the box, so the range check cannot
                // wait for the box to be left.
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                // Here the box is left first and the calculation follows. The expected count of 1
                // means that a value already corrected on leaving does not beep again on
                // "Calculate".
                Box(form.get(), "ContrastThresholdBox")->setFocus();
                EXPECT_FALSE(box->hasFocus());
                Click(form.get(), "OKButton");
            }
            EXPECT_EQ(box->text(), test.shown);
            EXPECT_EQ(m_user.beeps(), test.beeps);
            EXPECT_EQ(CurrentTuroSettings.InherentC, test.inForce);
            EXPECT_TRUE(form->isVisible()); // "Calculate" leaves the dialog open
        }
    }
}

TEST_F(TuroParamsFormTest, CalculateReadsTheRegionalFormatItShows)
{
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), DecimalCommaLocale()}) {
        SCOPED_TRACE(locale.name().toStdString());
        ScopedLocale scoped(locale);
        const QString point = QLocale().decimalPoint();
        // Set again for each locale, because the first pass ends with a threshold of 0. Vertical
        // starts as true so that the click on VerticalOption_1 has a visible effect.
        CurrentTuroSettings = {0.02f, 0.2f, true, 2.7f};
        auto form = Open();
        EXPECT_EQ(Box(form.get(), "InherentContrastBox")->text(), "0" + point + "2");
        EXPECT_EQ(Box(form.get(), "ContrastThresholdBox")->text(), "0" + point + "02");
        EXPECT_EQ(Box(form.get(), "aText")->text(), "0" + point + "1");
        Type(Box(form.get(), "InherentContrastBox"), "-0" + point + "35");
        // The blank after the number is deliberate: the text still has to read as 0.05.
        Type(Box(form.get(), "ContrastThresholdBox"), "0" + point + "05 ");
        Click(form.get(), "VerticalOption_1");
        Click(form.get(), "OKButton");
        EXPECT_EQ(CurrentTuroSettings.InherentC, -0.35f);
        EXPECT_EQ(CurrentTuroSettings.CThreshold, 0.05f);
        EXPECT_FALSE(CurrentTuroSettings.Vertical);
        EXPECT_EQ(CurrentTuroSettings.X, 2.7f); // no control edits it

        // Text that is no number reads as 0.
        Type(Box(form.get(), "ContrastThresholdBox"), "low");
        Click(form.get(), "OKButton");
        EXPECT_EQ(CurrentTuroSettings.CThreshold, 0.0f);
    }
}

// Closing remembers the inputs; what "Calculate" puts in force always shows
// the values in force, also when something else was typed and not calculated.
TEST_F(TuroParamsFormTest, RemembersItsInputsButShowsTheValuesInForce)
{
    {
        // The inner block destroys this form before the next one opens, so the second form can get
        // the entries only from what was stored.
        auto form = Open();
        Type(Box(form.get(), "aText"), "0.3");
        Click(form.get(), "cOption_1");
        Click(form.get(), "VerticalOption_1");
        Click(form.get(), "LookAngleCheck_2");
        Find<QComboBox>(form.get(), "LatitudeCombo")->setCurrentText("S");
        // Typed but never calculated, so the next form must show 0.2 from the values in force and
        // not 0.9.
        Type(Box(form.get(), "InherentContrastBox"), "0.9");
        Click(form.get(), "Cancel_Button");
        EXPECT_FALSE(form->isVisible());
    }
    auto form = Open();
    EXPECT_EQ(Box(form.get(), "aText")->text(), "0.3");
    EXPECT_TRUE(Find<QRadioButton>(form.get(), "cOption_1")->isChecked());
    // A remembered option also has to bring back the enabled state that goes with it, not just its
    // mark.
    EXPECT_TRUE(Find<QWidget>(form.get(), "cWindowCombo")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>(form.get(), "LookAngleCheck_2")->isChecked());
    EXPECT_EQ(Find<QComboBox>(form.get(), "LatitudeCombo")->currentText(), "S");
    EXPECT_EQ(Box(form.get(), "InherentContrastBox")->text(), "0.2");
    EXPECT_TRUE(Find<QRadioButton>(form.get(), "VerticalOption_1")->isChecked()); // Vertical is false
    EXPECT_TRUE(Find<QWidget>(form.get(), "LookAngleCheck_0")->isEnabled());
}

TEST_F(TuroParamsFormTest, WindowListsFollowTheCorvoWindowsAtEachActivation)
{
    // The a and KL lists take the DeviceACorvo windows and the c list the DeviceCCorvo ones. The
    // third window is of neither type and must appear in none of them.
    m_windows.windows = {{0, "Port 1 (AC-101) - Keldavine", DeviceACorvo},
                         {1, "Port 2 (CC-7) - Keldavine", DeviceCCorvo},
                         {3, "cast1.raw - Keldavine", DeviceLumivane6}};
    auto form = Open();
    auto* a = Find<QComboBox>(form.get(), "aWindowCombo");
    auto* c = Find<QComboBox>(form.get(), "cWindowCombo");
    auto* kl = Find<QComboBox>(form.get(), "KLWindowCombo");
    EXPECT_EQ(Entries(a), (QStringList{"Port 1 (AC-101) - Keldavine", "Open..."}));
    EXPECT_EQ(Entries(kl), (QStringList{"Port 1 (AC-101) - Keldavine", "Open..."}));
    EXPECT_EQ(Entries(c), (QStringList{"Port 2 (CC-7) - Keldavine", "Open..."}));
    for (const QComboBox* list : {a, c, kl})
        EXPECT_EQ(list->currentIndex(), 0);

    // The c-Corvo window closes and a second a-Corvo window opens while the
    // user is in a main window; back in the dialog the lists follow.
    m_windows.windows = {{0, "Port 1 (AC-101) - Keldavine", DeviceACorvo},
                         {2, "ac2.raw - Keldavine", DeviceACorvo}};
    // The lists are refreshed when the dialog becomes active, so another window has to take the
    // activation away first. Both waits are fatal, since the checks below mean nothing without
    // that change.
    QWidget mainWindow;
    mainWindow.show();
    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The new window comes first although it is second in the fake list, so the entries are not in
    // window order. The chosen entry moves from index 0 to 1, which shows that the choice is kept
    // by its text and not by its position.
    EXPECT_EQ(Entries(a), (QStringList{"ac2.raw - Keldavine", "Port 1 (AC-101) - Keldavine", "Open..."}));
    EXPECT_EQ(a->currentText(), "Port 1 (AC-101) - Keldavine"); // the choice stays
    EXPECT_EQ(Entries(c), QStringList{"Open..."});
    // The chosen window is gone and only "Open..." remains. It must not become selected by itself.
    EXPECT_EQ(c->currentIndex(), -1);
    EXPECT_TRUE(m_windows.calls.isEmpty());
}

TEST_F(TuroParamsFormTest, OpenEntryOpensADataFileInTheCurrentWindow)
{
    m_windows.windows = {{0, "Port 1 (AC-101) - Keldavine", DeviceACorvo}};
    auto form = Open();
    auto* c = Find<QComboBox>(form.get(), "cWindowCombo");
    c->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which QComboBox sends only for a choice by the
    // user, so the test emits it. No c window exists here, which puts "Open..." at index 0.
    emit c->activated(0); // the person picks "Open..."
    EXPECT_EQ(m_windows.calls, QStringList{"open data file"});
    auto* a = Find<QComboBox>(form.get(), "aWindowCombo");
    // Index 0 again, but in this list it is a window. The number of calls stays at 1, so the entry
    // itself decides and not its index.
    emit a->activated(0); // a window, not "Open..."
    EXPECT_EQ(m_windows.calls.size(), 1);

    // Once "Open..." was chosen in the absorption list, the next activation
    // puts the first window back in its place.
    a->setCurrentIndex(1);
    emit a->activated(1);
    EXPECT_EQ(m_windows.calls.size(), 2);
    // Called directly, in place of switching windows to activate the dialog again.
    form->RefreshWindowCombos();
    EXPECT_EQ(a->currentIndex(), 0);
}

} // namespace
