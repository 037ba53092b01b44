/*
 * Checks that the visibility and sigma parameters come back after the program ends and starts
 * again. These live in program-wide variables, so a restart is played by saving them, resetting
 * them to their defaults and loading them. The fixture puts the earlier values back after each
 * test.
 */
#include "app/AppSettings.h"
#include "app/AppGlobals.h"
#include "optics/ProcessingParams.h"
#include "optics/TuroSettings.h"
#include "optics/forms/TuroParamsForm.h"
#include "support/ClickButton.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Keeps the program-wide parameters of the other tests.
class AppSettingsRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllSettings();
        SaveSetting("App", "Path", "/"); // not a first run
        // Stored as text before anything is loaded; the first test expects it back as the number
        // 0.05 after a load, a save and another load.
        SaveSetting("Sigma", "aStar", "0.05");
    }
    void TearDown() override
    {
        CurrentTuroSettings = m_turo;
        TuroEnabled = m_turoEnabled;
        CurrentSigmaParams = m_sigma;
    }

    // What exit and the next start do with the program-wide parameters.
    static void Restart()
    {
        SaveAppSettings();
        // Without this reset the old values would still stand in memory, and the checks would pass
        // even if nothing had been saved.
        CurrentTuroSettings = TuroSettings{};
        TuroEnabled = false;
        CurrentSigmaParams = SigmaParams{};
        EXPECT_TRUE(LoadAppSettings().sigmaFiles);
    }

    FakeUserServices m_user;

private:
    const TuroSettings m_turo = CurrentTuroSettings;
    const bool m_turoEnabled = TuroEnabled;
    const SigmaParams m_sigma = CurrentSigmaParams;
};

TEST_F(AppSettingsRestart, VisibilityAndSigmaParametersSurviveARestart)
{
    LoadAppSettings();
    // With the store cleared, these are the values a load gives when nothing is saved.
    EXPECT_FLOAT_EQ(CurrentTuroSettings.X, 2.7f);
    EXPECT_FALSE(CurrentTuroSettings.Vertical);
    EXPECT_FALSE(TuroEnabled);

    CurrentTuroSettings.Vertical = true;
    CurrentTuroSettings.CThreshold = 0.04f;
    TuroEnabled = true;
    CurrentSigmaParams.C = 2.5;
    CurrentSigmaParams.cUseLV = true;
    Restart();
    EXPECT_TRUE(CurrentTuroSettings.Vertical);
    // Compared exactly, so the stored text must keep the full float value.
    EXPECT_EQ(CurrentTuroSettings.CThreshold, 0.04f);
    EXPECT_FLOAT_EQ(CurrentTuroSettings.InherentC, 0.2f);
    EXPECT_TRUE(TuroEnabled);
    EXPECT_DOUBLE_EQ(CurrentSigmaParams.C, 2.5);
    EXPECT_TRUE(CurrentSigmaParams.cUseLV);
    EXPECT_DOUBLE_EQ(CurrentSigmaParams.aStarValue, 0.05);
    EXPECT_TRUE(m_user.messages().isEmpty());
}

// The line of sight chosen in the visibility dialog and calculated is the one
// in force after the program is started again.
TEST_F(AppSettingsRestart, LineOfSightChosenInTheDialogSurvivesARestart)
{
    LoadAppSettings();
    ParamsDialogWindows noWindows;
    // From the second pass on, each choice is the opposite of the one before, so a value left over
    // from the previous pass fails.
    for (const char* option : {"VerticalOption_1", "VerticalOption_0", "VerticalOption_1"}) {
        SCOPED_TRACE(option);
        {
            TuroParamsForm form(noWindows);
            form.show();
            ClickButton(form.findChild<QRadioButton*>(option));
            ClickButton(form.findChild<QPushButton*>("OKButton"));
            // Cancel after OK must not take the choice back.
            ClickButton(form.findChild<QPushButton*>("Cancel_Button"));
        }
        Restart();
        // The option ending in 0 is the vertical one: VerticalOption_0 expects "True" in the
        // store, VerticalOption_1 "False".
        const bool vertical = QByteArray(option).endsWith('0');
        EXPECT_EQ(CurrentTuroSettings.Vertical, vertical);
        EXPECT_EQ(GetSetting("App", "TuroVertical"), vertical ? "True" : "False");
        TuroParamsForm reopened(noWindows);
        EXPECT_TRUE(reopened.findChild<QRadioButton*>(option)->isChecked());
    }
}

} // namespace
