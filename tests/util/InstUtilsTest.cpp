#include "util/InstUtils.h"

#include <gtest/gtest.h>

namespace {

InstrumentIdentity Identity(int32_t type, const QString& config = {}, const QString& firmware = {})
{
    InstrumentIdentity identity;
    identity.DeviceType = type;
    identity.Config = config;
    identity.Firmware = firmware;
    return identity;
}

TEST(DeviceCatalogue, NamesAndCodes)
{
    const char* names[] = {"Lumivane-6", "Lumivane-4", "Lumivane-2", "a-Corvo", "c-Corvo", "x-Corvo",
                           "Fathra-2", "Nerio-2", "Nerio-4", "Nerio-6", "Nerio-8"};
    for (int code = 0; code <= 10; ++code) {
        EXPECT_EQ(DeviceTypeName(code), names[code]);
        EXPECT_EQ(DeviceTypeFromName(names[code]), code);
    }
    EXPECT_EQ(DeviceTypeName(11), "unknown");
    EXPECT_EQ(DeviceTypeName(12), "unknown");
    EXPECT_EQ(DeviceTypeName(-1), "unknown");
    EXPECT_EQ(DeviceTypeFromName("NERIO-4"), DeviceNerio4);
    EXPECT_EQ(DeviceTypeFromName("Unknown"), DeviceUnknown);
    EXPECT_EQ(DeviceTypeFromName(""), DeviceUnmatched);
    EXPECT_EQ(DeviceTypeFromName("Fathra"), DeviceUnmatched);
}

TEST(DeviceCatalogue, FamiliesAndChannels)
{
    const struct {
        int32_t code;
        bool lumivane, corvo, nerio;
        int channels, primary, nerioChannels;
        float mu;
    } rows[] = {
        {0, true, false, false, 8, 6, 0, 4.81f},   {1, true, false, false, 4, 4, 0, 3.64f},
        {2, true, false, false, 3, 2, 0, 4.81f},   {3, false, true, false, 1, 1, 1, 4.83f},
        {4, false, true, false, 1, 1, 1, 4.83f},   {5, false, true, false, 1, 1, 1, 4.83f},
        {6, false, false, true, 0, 0, 2, -1},      {7, false, false, true, 0, 0, 2, -1},
        {8, false, false, true, 0, 0, 4, -1},      {9, false, false, true, 0, 0, 6, -1},
        {10, false, false, true, 0, 0, 8, -1},     {11, false, false, false, -1, -1, 0, -1},
        {12, false, false, false, -1, -1, 0, -1},  {-5, false, false, false, -1, -1, 0, -1},
        {99, false, false, false, -1, -1, 0, -1},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(IsLumivane(r.code), r.lumivane) << r.code;
        EXPECT_EQ(IsCorvo(r.code), r.corvo) << r.code;
        EXPECT_EQ(IsFathraOrNerio(r.code), r.nerio) << r.code;
        EXPECT_EQ(NumChannels(r.code), r.channels) << r.code;
        EXPECT_EQ(NumPrimaryChannels(r.code), r.primary) << r.code;
        EXPECT_EQ(NumNerioChannels(r.code), r.nerioChannels) << r.code;
        EXPECT_FLOAT_EQ(MuCalConstant(r.code), r.mu) << r.code;
    }
}

TEST(DeviceCatalogue, ConfigurationLetters)
{
    EXPECT_FALSE(HasShutter(Identity(DeviceLumivane6, "T0F")));
    EXPECT_TRUE(HasShutter(Identity(DeviceLumivane6, "XT1")));
    EXPECT_FALSE(HasShutter(Identity(DeviceLumivane6, "t1")));
    EXPECT_FALSE(HasShutter(Identity(DeviceCCorvo, "T")));
    EXPECT_TRUE(CanDeleteCasts(Identity(DeviceNerio2)));
    EXPECT_FALSE(CanDeleteCasts(Identity(DeviceLumivane4, "f")));
    EXPECT_TRUE(CanDeleteCasts(Identity(DeviceLumivane4, "TF")));
    EXPECT_FALSE(CanDeleteCasts(Identity(DeviceACorvo, "F")));
    EXPECT_FALSE(CanDeleteCasts(Identity(DeviceUnknown, "F")));
}

TEST(DeviceCatalogue, OutputCharsPerTick)
{
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceLumivane2)), 10);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceFathra2, {}, "1.01")), 1);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceFathra2, {}, "1.02")), 20);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceNerio8, {}, "2")), 20);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceNerio8, {}, "0")), 1);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceNerio8, {}, "")), 1);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceNerio8, {}, "abc")), 1);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceACorvo, {}, "9.9")), 1);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceUnknown)), 1);
}

TEST(DeviceCatalogue, SerialNumbersMatch)
{
    const struct {
        const char* first;
        const char* second;
        bool match;
    } cases[] = {
        {"unknown", "LV1234", true},   {"", "AV150412", true},         {"LV1234", "lv1234", true},
        {"LV1234", "L21234", false},   {"AV150412", "AV160312", true},  {"AV150412", "AV150413", false},
        {"LV0012", "AV140012", false}, {"LV0012", "LV140012", true},    // 6 vs 8 characters
        {"LV12", "LV0012", true},      {"LV40000", "LV1400001", false},
        {"AV1504123456789", "AV1604123456789", true}, // unit numbers above 32767 compare whole
        {"AV1504123456789", "AV1504123456788", false},
        {"NR12345678901234567890", "NR12345678901234567891", false},
        {"Unknown", "LV1", false},     {"LVabc", "LV0", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialNumbersMatch(c.first, c.second), c.match) << c.first << " " << c.second;
}

} // namespace
