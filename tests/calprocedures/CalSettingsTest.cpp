// The thresholds in section "Cal" and the rho of each channel in "Rho".

#include "CalDialogTestWindow.h"

#include "calprocedures/dialog/CalSettings.h"
#include "util/SettingsStore.h"

namespace {

// Checks how the thresholds and the channels' rho travel between the program and the settings
// store. SaveCalSettings writes the thresholds as short texts and RecallCalSettings reads them
// back, while a value that is absent or unreadable falls back to its default. The store is shared
// and outlives a test, so it is emptied before and after each one.
class CalSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearAllSettings(); }
    void TearDown() override { ClearAllSettings(); }
};

// The key and the stored text of the nine thresholds. A single cannot hold 0.001 exactly; widened
// to a double it is about 0.0010000000475, and the text must show nothing of that tail.
const char* const DefaultTexts[][2] = {
    {"MuFirstValidRange", "2.5"},         {"MuMinTotalRange", "15"},       {"MuMaxTailSlope", "0.001"},
    {"GainSaturationThreshold", "30000"}, {"GainOptSignal", "25000"},      {"GainMinHighSignal", "10000"},
    {"GainMinHighSignal2", "6000"},       {"GainMaxUncertainty", "0.002"}, {"OffsetMaxUncertainty", "2.5"},
};

void ExpectDefaultsStored()
{
    for (const auto& [key, text] : DefaultTexts)
        EXPECT_EQ(GetSetting(QStringLiteral("Cal"), QLatin1String(key)), QLatin1String(text)) << key;
}

TEST_F(CalSettingsTest, TheDefaultsAreStoredAsTheirShortestText)
{
    // The store is empty here, so the recall yields the defaults and the save writes them out.
    SaveCalSettings(RecallCalSettings());
    ExpectDefaultsStored();
}

TEST_F(CalSettingsTest, RegionalStoredValuesReadBackUnderADecimalComma)
{
    const ScopedLocale comma(DecimalCommaLocale());
    CalThresholds changed;
    changed.MuMaxTailSlope = 0.0015f;
    changed.GainMaxUncertainty = 0.1f;
    SaveCalSettings(changed);
    EXPECT_EQ(GetSetting(QStringLiteral("Cal"), QStringLiteral("MuMaxTailSlope")), "0.0015");
    const CalThresholds read = RecallCalSettings();
    // Neither 0.0015 nor 0.1 is exact in a single, so equality shows that the short text rounds
    // back to the very same value.
    EXPECT_EQ(read.MuMaxTailSlope, 0.0015f);
    EXPECT_EQ(read.GainMaxUncertainty, 0.1f);
    EXPECT_EQ(read.GainOptSignal, 25000.0f);
    // Saving again must replace the changed texts, 0.0015 going back to 0.001, still under the
    // decimal comma.
    SaveCalSettings(CalThresholds{});
    ExpectDefaultsStored();
}

// A single never carries more than seven significant digits into the file,
// though its shortest round-trip text may need nine.
TEST_F(CalSettingsTest, ThresholdsAreStoredWithAtMostSevenSignificantDigits)
{
    // For example, 30000.01f is really 30000.009765625, which seven digits round to 30000.01. The
    // value 1.0000001f is about 1.00000012, whose seven digits are 1.000000, stored without the
    // trailing zeros.
    const std::pair<float, const char*> cases[] = {
        {1.0000001f, "1"},       {0.0012345678f, "0.001234568"},
        {30000.01f, "30000.01"}, {123456789.f, "1.234568e+08"},
        {0.00001f, "1e-05"},     {-2.5f, "-2.5"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(SingleToSettingText(value), QLatin1String(text)) << text;
}

TEST_F(CalSettingsTest, AnUnreadableThresholdKeepsItsDefault)
{
    SaveSetting(QStringLiteral("Cal"), QStringLiteral("GainOptSignal"), QStringLiteral("lots"));
    EXPECT_EQ(RecallCalSettings().GainOptSignal, 25000.0f);
}

TEST_F(CalSettingsTest, RhoIsReadByChannelNameWithItsLeadingBlank)
{
    EXPECT_EQ(RecallRho(QStringLiteral("470nm")), 1.1);
    SaveSetting(QStringLiteral("Rho"), QStringLiteral("470/532 nm"), QStringLiteral(" 1.25"));
    EXPECT_EQ(RecallRho(QStringLiteral("470/532 nm")), 1.25);
    // The name must match as a whole: 470 is just the beginning of the stored key, so the default
    // comes back.
    EXPECT_EQ(RecallRho(QStringLiteral("470")), 1.1);
}

} // namespace
