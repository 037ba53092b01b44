/*
 * Checks that settings come back exactly as saved and that section and key names of any form stay
 * apart. Every test begins with an empty store, so a default returned by GetSetting means that
 * nothing was saved under that name.
 */
#include "util/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ClearAllSettings(); }
};

TEST_F(SettingsStoreTest, TextValuesRoundTripWithTheirBlanks)
{
    EXPECT_EQ(GetSetting("App", "CalFile", "none"), "none");
    for (const QString& value : {QString("  12.5"), QString("trailing  "), QString(""), QString("a=b;c"),
                                 QString("\"quoted\""), QString::fromUtf8("Größe µ")}) {
        SaveSetting("App", "Value", value);
        // For the empty text this shows that a stored empty value is not taken for a missing one.
        EXPECT_EQ(GetSetting("App", "Value", "default"), value);
    }
    EXPECT_TRUE(HasSetting("App", "Value"));
    DeleteSetting("App", "Value");
    EXPECT_FALSE(HasSetting("App", "Value"));
}

TEST_F(SettingsStoreTest, OutsideNamesStayInTheirOwnSection)
{
    // A serial number from a sensor names a section; it must not reach others.
    SaveSetting("../App", "RemindDate", "1");
    SaveSetting("AV/1504", "RemindDate", "2");
    SaveSetting("AV\\1504", "RemindDate", "3");
    SaveSetting("App", "RemindDate", "4");
    // All four are read only after all are written, so two names sharing a section would show as
    // an overwritten value.
    EXPECT_EQ(GetSetting("../App", "RemindDate"), "1");
    EXPECT_EQ(GetSetting("AV/1504", "RemindDate"), "2");
    EXPECT_EQ(GetSetting("AV\\1504", "RemindDate"), "3");
    EXPECT_EQ(GetSetting("App", "RemindDate"), "4");
    // If the slash in "AV/1504" split the name into levels, this would find "2".
    EXPECT_EQ(GetSetting("AV", "1504/RemindDate", "absent"), "absent");

    SaveSetting("Dialog", "Option 1", "x");
    SaveSetting("Dialog", "Path/Key%", "y");
    EXPECT_EQ(GetSettingKeys("Dialog"), (QStringList{"Option 1", "Path/Key%"}));
    // Saving several keys at once replaces those named and leaves the others, so "Option 1" is
    // still listed below.
    SaveSettings("Dialog", {{"Option 2", " 1"}, {"Path/Key%", "z"}});
    EXPECT_EQ(GetSetting("Dialog", "Path/Key%"), "z");
    EXPECT_EQ(GetSetting("Dialog", "Option 2"), " 1");
    EXPECT_EQ(GetSettingKeys("Dialog"), (QStringList{"Option 1", "Option 2", "Path/Key%"}));
    DeleteSetting("Dialog");
    EXPECT_TRUE(GetSettingKeys("Dialog").isEmpty());
}

} // namespace
