/*
 * Checks how a visibility distance is computed from an attenuation, and how its settings are
 * loaded and saved. The first test calls the computation directly with settings from a small
 * helper, so it needs no store. The others run on a fixture that empties the settings store first,
 * then write keys by hand or through the save call and look at what loading makes of them. Since
 * the store is shared between tests, that clearing must come before anything is written or read.
 */
#include "optics/TuroSettings.h"
#include "optics/ProcessingSettings.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TuroSettings Settings(float x, float threshold)
{
    TuroSettings settings;
    settings.X = x;
    settings.CThreshold = threshold;
    settings.InherentC = 0.2f;
    return settings;
}

TEST(TuroVisibility, DistanceOrNotComputed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The valid rows give ln(X) / c with X widened from 2.7f, not the double 2.7. The two differ
    // in their last digits, and the exact comparison below would notice.
    const struct {
        double c;
        TuroSettings settings;
        double visibility;
    } cases[] = {
        {0.5, Settings(2.7f, 0.02f), std::log(double(2.7f)) / 0.5}, // about 1.99 m
        {0.17, Settings(2.7f, 0.02f), std::log(double(2.7f)) / 0.17},
        {0.5, Settings(1.0f, 0.02f), 0.0}, // X 1: no visibility at all
        {3.0, Settings(1.0f, 0.5f), 0.0},
        {0.0, Settings(2.7f, 0.02f), VisibilityNotComputed},
        {-0.1, Settings(2.7f, 0.02f), VisibilityNotComputed},
        {0.5, Settings(2.7f, 1.0f), VisibilityNotComputed}, // a threshold of 1 or more
        {0.5, Settings(2.7f, 7.0f), VisibilityNotComputed},
        {0.5, Settings(0.0f, 0.02f), VisibilityNotComputed},
        {0.5, Settings(-2.0f, 0.02f), VisibilityNotComputed},
        {nan, Settings(2.7f, 0.02f), VisibilityNotComputed},
        {0.5, Settings(float(nan), 0.02f), VisibilityNotComputed},
        {0.5, Settings(2.7f, float(nan)), VisibilityNotComputed},
        {1e-320, Settings(2.7f, 0.02f), VisibilityNotComputed}, // the quotient overflows
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "c " << test.c << ", X " << test.settings.X << ", threshold "
                                        << test.settings.CThreshold);
        // Exact equality also means that a NaN result fails, because NaN equals nothing. For c =
        // 1e-320 the quotient would be about 1e320, beyond the largest double of about 1.8e308.
        EXPECT_EQ(ComputeTuroVisibility(test.c, test.settings), test.visibility);
    }
    EXPECT_NEAR(ComputeTuroVisibility(0.5, Settings(2.7f, 0.02f)), 1.99, 0.005);
}

class TuroSettingsStore : public ::testing::Test {
protected:
    void SetUp() override { ClearAllSettings(); }
};

TEST_F(TuroSettingsStore, DefaultsWithNothingStored)
{
    TuroSettings settings;
    // Starts as the opposite of the expected default, so the check shows that loading really wrote
    // it.
    bool enabled = true;
    LoadTuroSettings(settings, enabled);
    EXPECT_FALSE(enabled);
    EXPECT_FLOAT_EQ(settings.X, 2.7f);
    EXPECT_FLOAT_EQ(settings.CThreshold, 0.02f);
    EXPECT_FLOAT_EQ(settings.InherentC, 0.2f);
    EXPECT_FALSE(settings.Vertical);
}

TEST_F(TuroSettingsStore, AKeyThatDoesNotReadKeepsItsValue)
{
    SaveSetting("App", "TuroX", "two");
    SaveSetting("App", "TuroCThreshold", "0,05"); // never written so: not a number with "."
    // Blanks around a number and a missing zero before the point are accepted: this reads as -0.5.
    SaveSetting("App", "TuroInherentC", " -.5 ");
    SaveSetting("App", "TuroVertical", "sometimes");
    SaveSetting("App", "TURO", "TRUE");
    // None of these starting values for X, threshold and Vertical is a default, so falling back to
    // 2.7, 0.02 or false would be noticed.
    TuroSettings settings = Settings(3.5f, 0.1f);
    settings.Vertical = true;
    bool enabled = false;
    LoadTuroSettings(settings, enabled);
    EXPECT_FLOAT_EQ(settings.X, 3.5f);
    EXPECT_FLOAT_EQ(settings.CThreshold, 0.1f);
    EXPECT_FLOAT_EQ(settings.InherentC, -0.5f);
    EXPECT_TRUE(settings.Vertical);
    EXPECT_TRUE(enabled);
}

// The numbers are stored with "." whatever the regional format, and read back
// exactly as they were.
TEST_F(TuroSettingsStore, RegionalFormatDoesNotReachTheStore)
{
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), DecimalCommaLocale()}) {
        SCOPED_TRACE(locale.name().toStdString());
        // Lives to the end of the loop body, so saving and loading both run under this locale.
        ScopedLocale scoped(locale);
        TuroSettings saved = Settings(2.5f, 0.035f);
        saved.InherentC = -0.3f;
        saved.Vertical = true;
        SaveTuroSettings(saved, true);
        EXPECT_EQ(GetSetting("App", "TuroCThreshold"), ".035");
        EXPECT_EQ(GetSetting("App", "TuroInherentC"), "-.3");
        EXPECT_EQ(GetSetting("App", "TuroX"), "2.5");
        EXPECT_EQ(GetSetting("App", "TuroVertical"), "True");
        EXPECT_EQ(GetSetting("App", "TURO"), "True");

        TuroSettings loaded;
        bool enabled = false;
        LoadTuroSettings(loaded, enabled);
        // Compared exactly, not within a tolerance: the stored text must lead back to the same
        // float.
        EXPECT_EQ(loaded.CThreshold, saved.CThreshold);
        EXPECT_EQ(loaded.InherentC, saved.InherentC);
        EXPECT_EQ(loaded.X, saved.X);
        EXPECT_TRUE(loaded.Vertical);
        EXPECT_TRUE(enabled);
    }
}

} // namespace
