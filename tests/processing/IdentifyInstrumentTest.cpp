/*
 * Checks which device model IdentifyInstrumentFromLine derives from a single sensor line. Each
 * test fills a table of cases and loops over it with EXPECT, so a failing row is named by its text
 * and the rows after it still run. The tests are split by what settles the model: zero digits in
 * *D and *T records, channel references in *V and decimal Lumivane records, and the line type for
 * the others.
 */
#include "LineTestLines.h"
#include "processing/LineDecoder.h"
#include "util/InstUtils.h"

#include <gtest/gtest.h>

using namespace testlines;

namespace {

struct IdentifyCase {
    const char* what;
    QString line;
    DeviceType expected;
};

} // namespace

TEST(IdentifyInstrument, StarDAndTLinesByTheirZeroDigits)
{
    // Columns in the *T rows count from 1: 45 to 52 hold the gains, so 48 to 50 are channels 3 to
    // 5. The last three *T rows differ only in gains and checksum. Their counts are non-zero for
    // channels 0 to 2 alone, yet the answer climbs from Lumivane2 to Lumivane6, so gains outrank
    // counts. The short row keeps 40 of 60 characters under a valid checksum, so the checksum
    // cannot be what rejects it.
    const std::vector<IdentifyCase> cases = {
        {"*D, gains 3A2F1100", StarD, DeviceLumivane6},
        {"*D, gains 12300000", QStringLiteral("*D5F5E100001230456FFFF80007FFF0000000A00b0123000000FA096053C"),
         DeviceLumivane2},
        {"*D, gains 12340000", QStringLiteral("*D5F5E100001230456FFFF80007FFF0000000A00b0123400000FA0960540"),
         DeviceLumivane4},
        // Gains of channels 2 to 7 all zero: the highest non-zero count of
        // channels 5 down to 0 decides.
        {"*D, counts up to channel 2",
         QStringLiteral("*D5F5E100001000200030000000000000000000000120000000FA096053E"), DeviceLumivane2},
        {"*D, counts up to channel 3",
         QStringLiteral("*D5F5E100001000200030000040000000000000000120000000FA0960542"), DeviceLumivane4},
        {"*D, counts up to channel 5",
         QStringLiteral("*D5F5E100001000200030000040000000100000000120000000FA0960543"), DeviceLumivane6},
        {"*D, counts up to channel 1",
         QStringLiteral("*D5F5E100001000200000000000000000000000000120000000FA096053B"), DeviceUnknown},
        {"*T, columns 14-21 zero, counts up to channel 2",
         QStringLiteral("*T5F5E10003210000000030000000000000000000000333000000FA09605B7"), DeviceLumivane2},
        {"*T, columns 48-50 zero",
         QStringLiteral("*T5F5E10003211112222333300000000000000000000333000000FA09605CB"), DeviceLumivane2},
        {"*T, columns 49-50 zero",
         QStringLiteral("*T5F5E10003211112222333300000000000000000000333300000FA09605CE"), DeviceLumivane4},
        {"*T, all gains set",
         QStringLiteral("*T5F5E10003211112222333300000000000000000000333333330FA09605DA"), DeviceLumivane6},
        {"*D too short for its layout", WithChecksum(StarD.left(40)), DeviceUnknown},
    };
    for (const IdentifyCase& c : cases)
        EXPECT_EQ(IdentifyInstrumentFromLine(c.line), c.expected) << c.what;
}

TEST(IdentifyInstrument, CountLinesByTheHighestChannelWithAReference)
{
    // Channels 4 to 7 without counts: a four-channel sensor.
    QStringList zeroed = LumivaneDecimal.split(u',');
    // Field 0 is the counter and channel i takes fields 1+4i to 4+4i, its reference being 3+4i, so
    // channels 4 to 7 span 17 to 32.
    for (int field = 17; field <= 32; ++field)
        zeroed[field] = QStringLiteral("0");
    QStringList fiveChannels = zeroed;
    fiveChannels[19] = QStringLiteral("3"); // channel 4's reference
    QStringList threeChannels = zeroed;
    // Channel 3 keeps its signal of 1300, so the expected Lumivane2 shows that a signal without a
    // reference does not count.
    threeChannels[15] = QStringLiteral("0"); // channel 3's reference
    threeChannels[16] = QStringLiteral("0");

    const std::vector<IdentifyCase> cases = {
        {"*V, all eight channels", StarV, DeviceLumivane6},
        {"decimal, eight channels", LumivaneDecimal, DeviceLumivane6},
        {"decimal, four channels", zeroed.join(u','), DeviceLumivane4},
        {"decimal, five channels", fiveChannels.join(u','), DeviceUnknown},
        {"decimal, three channels", threeChannels.join(u','), DeviceLumivane2},
        {"mu-curve, four channels", QStringLiteral("0.5,") + zeroed.join(u','), DeviceLumivane4},
    };
    for (const IdentifyCase& c : cases)
        EXPECT_EQ(IdentifyInstrumentFromLine(c.line), c.expected) << c.what;
}

TEST(IdentifyInstrument, OtherLinesByTheirType)
{
    // A recognised type need not give a model: *H and the Corvo mu-curve line both have a line
    // type of their own but yield DeviceUnknown. CommaLine rows carry only ones and twos, so their
    // comma count alone decides.
    const std::vector<IdentifyCase> cases = {
        {"*A", StarA, DeviceACorvo},
        {"*C", StarC, DeviceCCorvo},
        {"*I", StarI, DeviceXCorvo},
        {"Corvo short", CorvoShort, DeviceXCorvo},
        {"Corvo long", CorvoLong, DeviceXCorvo},
        {"Nerio short 2", CommaLine(8), DeviceFathra2},
        {"Nerio long 2", CommaLine(15), DeviceFathra2},
        {"Nerio short 4", Nerio4Short, DeviceNerio4},
        {"Nerio long 4", Nerio4Long, DeviceNerio4},
        {"Nerio short 6", CommaLine(16), DeviceNerio6},
        {"Nerio long 6", CommaLine(23), DeviceNerio6},
        {"Nerio short 8", CommaLine(20), DeviceNerio8},
        {"Nerio long 8", CommaLine(27), DeviceNerio8},
        {"*H", StarH, DeviceUnknown},
        {"Corvo mu-curve", QStringLiteral("0.25,") + CorvoShort, DeviceUnknown},
        {"text", QStringLiteral("Lumivane ready"), DeviceUnknown},
        {"empty", QString(), DeviceUnknown},
    };
    for (const IdentifyCase& c : cases)
        EXPECT_EQ(IdentifyInstrumentFromLine(c.line), c.expected) << c.what;
}
