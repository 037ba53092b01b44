/*
 * Checks the device catalogue: turning names, codes, serial numbers and image models into a
 * DeviceType, and reading a device's properties from that type. Most tests are tables whose rows
 * hold an input and the expected answers, with the input printed when a row fails. Two values
 * stand for no known device, DeviceUnknown and DeviceUnmatched, and the tests keep them apart
 * although both are named "unknown". Properties that also depend on configuration letters or
 * firmware are asked through an InstrumentIdentity built by a small helper.
 */
#include "util/InstUtils.h"

#include <gtest/gtest.h>

namespace {

// The defaults leave configuration and firmware empty, so a test states only the parts its answer
// depends on.
InstrumentIdentity Identity(DeviceType type, const QString& config = {}, const QString& firmware = {})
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
                           "Fathra-2",   "Nerio-2",    "Nerio-4",    "Nerio-6", "Nerio-8"};
    // The position in names is the code, so the order of the array matters: code 7 must give
    // "Nerio-2", and "Nerio-2" must give 7 back.
    for (int code = 0; code <= 10; ++code) {
        EXPECT_EQ(DeviceTypeName(DeviceTypeFromCode(code)), names[code]);
        EXPECT_EQ(DeviceTypeCode(DeviceTypeFromName(names[code])), code);
    }
    EXPECT_EQ(DeviceTypeName(DeviceUnknown), "unknown");
    EXPECT_EQ(DeviceTypeName(DeviceUnmatched), "unknown");
    EXPECT_EQ(DeviceTypeName(DeviceTypeFromCode(-1)), "unknown");
    // Names match in any letter case, but only whole: "NERIO-4" is found, while "Fathra" without
    // its number is not.
    EXPECT_EQ(DeviceTypeFromName("NERIO-4"), DeviceNerio4);
    // The word "Unknown" names a catalogue entry of its own, whereas an empty name matches nothing
    // and gives DeviceUnmatched.
    EXPECT_EQ(DeviceTypeFromName("Unknown"), DeviceUnknown);
    EXPECT_EQ(DeviceTypeFromName(""), DeviceUnmatched);
    EXPECT_EQ(DeviceTypeFromName("Fathra"), DeviceUnmatched);
}

TEST(DeviceCatalogue, FamiliesAndChannels)
{
    // spectral: the window offers a spectrum of the channels.
    const struct {
        int32_t code; // as files carry it
        // The nerio column is the answer of IsFathraOrNerio, so it is true for the Fathra-2, code
        // 6, as well.
        bool lumivane, corvo, nerio;
        // A Fathra or Nerio has 0 in channels and its real count in nerioChannels, and a Corvo has
        // 1 in both. Codes without a device give -1 for channels and primary but 0 for
        // nerioChannels, so a caller that sizes something by the first two must expect a negative
        // number.
        int channels, primary, nerioChannels;
        // A value of -1 means that the type has no constant; it must not be used in a calculation.
        float mu;
        bool spectral;
    } rows[] = {
        {0, true, false, false, 8, 6, 0, 4.81f, true},   {1, true, false, false, 4, 4, 0, 3.64f, true},
        {2, true, false, false, 3, 2, 0, 4.81f, true},   {3, false, true, false, 1, 1, 1, 4.83f, false},
        {4, false, true, false, 1, 1, 1, 4.83f, false},  {5, false, true, false, 1, 1, 1, 4.83f, false},
        {6, false, false, true, 0, 0, 2, -1, false},     {7, false, false, true, 0, 0, 2, -1, false},
        {8, false, false, true, 0, 0, 4, -1, false},     {9, false, false, true, 0, 0, 6, -1, false},
        {10, false, false, true, 0, 0, 8, -1, false},    {11, false, false, false, -1, -1, 0, -1, false},
        {12, false, false, false, -1, -1, 0, -1, false}, {-5, false, false, false, -1, -1, 0, -1, false},
        {99, false, false, false, -1, -1, 0, -1, false},
    };
    for (const auto& r : rows) {
        const DeviceType type = DeviceTypeFromCode(r.code);
        EXPECT_EQ(IsLumivane(type), r.lumivane) << r.code;
        EXPECT_EQ(IsCorvo(type), r.corvo) << r.code;
        EXPECT_EQ(IsFathraOrNerio(type), r.nerio) << r.code;
        EXPECT_EQ(NumChannels(type), r.channels) << r.code;
        EXPECT_EQ(NumPrimaryChannels(type), r.primary) << r.code;
        EXPECT_EQ(NumNerioChannels(type), r.nerioChannels) << r.code;
        EXPECT_FLOAT_EQ(MuCalConstant(type), r.mu) << r.code;
        EXPECT_EQ(HasSpectralData(type), r.spectral) << r.code;
    }
}

TEST(DeviceCatalogue, ConfigurationLetters)
{
    // A T alone does not decide: "T0F" has no shutter, while "XT1" has one although its T is not
    // the first letter. The letter is case-sensitive, and a c-Corvo has no shutter even with a T.
    EXPECT_FALSE(HasShutter(Identity(DeviceLumivane6, "T0F")));
    EXPECT_TRUE(HasShutter(Identity(DeviceLumivane6, "XT1")));
    EXPECT_FALSE(HasShutter(Identity(DeviceLumivane6, "t1")));
    EXPECT_FALSE(HasShutter(Identity(DeviceCCorvo, "T")));
    // A Nerio-2 needs no letter for this. A Lumivane-4 needs a capital F anywhere in its
    // configuration, and for a Corvo or an unknown device the F changes nothing.
    EXPECT_TRUE(CanDeleteCasts(Identity(DeviceNerio2)));
    EXPECT_FALSE(CanDeleteCasts(Identity(DeviceLumivane4, "f")));
    EXPECT_TRUE(CanDeleteCasts(Identity(DeviceLumivane4, "TF")));
    EXPECT_FALSE(CanDeleteCasts(Identity(DeviceACorvo, "F")));
    EXPECT_FALSE(CanDeleteCasts(Identity(DeviceUnknown, "F")));
}

TEST(DeviceCatalogue, OutputCharsPerTick)
{
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceLumivane2)), 10);
    // The firmware version decides for these two families: on the Fathra-2 the answer goes from 1
    // to 20 between 1.01 and 1.02. Firmware that is empty or not a number counts as old and gives
    // 1.
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceFathra2, {}, "1.01")), 1);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceFathra2, {}, "1.02")), 20);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceNerio8, {}, "2")), 20);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceNerio8, {}, "0")), 1);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceNerio8, {}, "")), 1);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceNerio8, {}, "abc")), 1);
    // High firmware does not help a Corvo, which stays at 1.
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceACorvo, {}, "9.9")), 1);
    EXPECT_EQ(OutputCharsPerTick(Identity(DeviceUnknown)), 1);
}

TEST(DeviceCatalogue, CodesOutsideTheCatalogueBehaveLikeAnUnmatchedName)
{
    for (const int32_t code : {-1, 13, 99}) {
        EXPECT_EQ(DeviceTypeFromCode(code), DeviceUnmatched) << code;
    }
    // Code 11 is the catalogue's own unknown entry, one past the last real device at 10, so it is
    // not treated as outside.
    EXPECT_EQ(DeviceTypeFromCode(11), DeviceUnknown);
    EXPECT_EQ(DeviceTypeCode(DeviceNerio8), 10);
    // An unmatched type has no model of its own and gets the unknown one, so the type read back
    // differs from the type asked for.
    EXPECT_EQ(DeviceModelOf(DeviceUnmatched).type, DeviceUnknown);
}

TEST(DeviceCatalogue, SerialCodes)
{
    // A calibration file's reader searches the whole serial number, and the
    // last code of the table found wins; the probe looks at the first two
    // characters only.
    const struct {
        const char* serial;
        DeviceType anywhere;
        // Empty when the first two characters are no code, as with "XL" in "XLV-N4".
        std::optional<DeviceType> prefix;
    } cases[] = {
        {"LV0412", DeviceLumivane6, DeviceLumivane6},
        {"L40412", DeviceLumivane4, DeviceLumivane4},
        {"AV190342", DeviceACorvo, DeviceACorvo},
        {"CV190342", DeviceCCorvo, DeviceCCorvo},
        {"F2-1234", DeviceNerio2, DeviceNerio2}, // a Fathra-2 reads as its Nerio-2 twin
        {"N8-77", DeviceNerio8, DeviceNerio8},
        {"XLV-N4", DeviceNerio4, std::nullopt}, // N4 comes after LV in the table
        {"N4-LV", DeviceNerio4, DeviceNerio4},
        {"lv0412", DeviceXCorvo, std::nullopt}, // codes are case-sensitive
        {"XC1234", DeviceXCorvo, std::nullopt}, // the x-Corvo has no code
    };
    for (const auto& c : cases) {
        // The second argument is the answer when no code is found. DeviceXCorvo serves well here
        // because no serial code leads to it, so "lv0412" giving it shows that the fallback was
        // used.
        EXPECT_EQ(DeviceTypeFromSerialCodes(c.serial, DeviceXCorvo), c.anywhere) << c.serial;
        EXPECT_EQ(DeviceTypeFromSerialPrefix(c.serial), c.prefix) << c.serial;
    }
}

TEST(DeviceCatalogue, CorvoImageModels)
{
    EXPECT_EQ(DeviceTypeFromImageModel(0xA), DeviceACorvo);
    EXPECT_EQ(DeviceTypeFromImageModel(0xC), DeviceCCorvo);
    EXPECT_EQ(DeviceTypeFromImageModel(0), DeviceUnknown);
    EXPECT_EQ(DeviceTypeFromImageModel(0xB), DeviceUnknown);
    EXPECT_EQ(ImageModelOf(DeviceCCorvo), 0xC);
    // The x-Corvo has no image model and gives 0, which reads back as DeviceUnknown, so this type
    // does not survive the round trip.
    EXPECT_EQ(ImageModelOf(DeviceXCorvo), 0);
}

TEST(DeviceCatalogue, SerialNumbersMatch)
{
    // The first two letters must agree in any case, then the unit numbers. "AV150412" and
    // "AV160312" match because only the final 12 counts in the long form, and "LV12" matches
    // "LV0012" because leading zeros do not count. A unit that is not a number reads as 0, so
    // "LVabc" matches "LV0". An empty serial or "unknown" in small letters matches the other
    // serial, but "Unknown" does not.
    const struct {
        const char* first;
        const char* second;
        bool match;
    } cases[] = {
        {"unknown", "LV1234", true},
        {"", "AV150412", true},
        {"LV1234", "lv1234", true},
        {"LV1234", "L21234", false},
        {"AV150412", "AV160312", true},
        {"AV150412", "AV150413", false},
        {"LV0012", "AV140012", false},
        {"LV0012", "LV140012", true}, // 6 vs 8 characters
        {"LV12", "LV0012", true},
        {"LV40000", "LV1400001", false},
        {"AV1504123456789", "AV1604123456789", true}, // unit numbers above 32767 compare whole
        {"AV1504123456789", "AV1504123456788", false},
        {"NR12345678901234567890", "NR12345678901234567891", false},
        {"Unknown", "LV1", false},
        {"LVabc", "LV0", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialNumbersMatch(c.first, c.second), c.match) << c.first << " " << c.second;
}

} // namespace
