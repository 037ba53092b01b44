/*
 * Compares the decimal heading and rows produced for several device models, with and without
 * housekeeping columns. Two helpers collect the text in memory, so no file is involved. A row can
 * depend on earlier lines through DecimalDecoderState, which each test with data lines creates for
 * itself.
 */
#include "datafiles/DecimalFileWriter.h"
#include "support/DeviceTypePrinting.h"
#include "util/InstUtils.h"

#include <gtest/gtest.h>

namespace {

QByteArray Heading(DeviceType type, bool housekeeping)
{
    QByteArray text;
    WriteDecimalHeader(text, type, housekeeping);
    return text;
}

// The caller owns the state, so values read in one call still reach rows made in a later one.
QByteArray Lines(std::initializer_list<const char16_t*> lines, DeviceType type, bool housekeeping,
                 DecimalDecoderState& state)
{
    QByteArray text;
    for (const char16_t* line : lines)
        WriteDecimalLine(QStringView(line), text, type, housekeeping, state);
    return text;
}

TEST(DecimalFileWriter, HeadingByModel)
{
    EXPECT_EQ(Heading(DeviceLumivane2, false),
              "Time,Pressure,Snorm1,Snorm2,Snorm3,Gain1,Gain2,Gain3,Temp,Error\r\n");
    // Housekeeping columns are interleaved here, three after each Snorm, whereas the a-Corvo's all
    // follow Temp.
    EXPECT_EQ(
        Heading(DeviceLumivane2, true),
        "Time,Pressure,Snorm1,SigOff1,Ref1,RefOff1,Snorm2,SigOff2,Ref2,RefOff2,Snorm3,SigOff3,Ref3,RefOff3,"
        "Gain1,Gain2,Gain3,Bgnd1,Bgnd2,Bgnd3,Temp,VSupA,VSubB,VBack,VAux,Error\r\n");
    EXPECT_EQ(Heading(DeviceXCorvo, false), "Time,Beta,Gain,Trans,Pressure,Temp\r\n");
    EXPECT_EQ(Heading(DeviceACorvo, true),
              "Time,Beta,Gain,Trans,Pressure,Temp,Voltage,LEDDrive,BBgnd,TBgnd,Temp2,Temp3\r\n");
    // The heading stops after "Time,", with no line end, even when housekeeping is requested.
    for (DeviceType type : {DeviceFathra2, DeviceNerio8, DeviceUnknown})
        EXPECT_EQ(Heading(type, true), "Time,") << type;
}

TEST(DecimalFileWriter, RecordsWithAWrongChecksumAreSkipped)
{
    DecimalDecoderState state;
    // The records differ only in their last digit, yet one row results. Hex 55CDD840 becomes
    // 1439553600 and 03E8 becomes 1000.
    const QByteArray text = Lines({u"*D55CDD84003E804B005DC00000000000000000000123000000400960091",
                                   u"*D55CDD84003E804B005DC00000000000000000000123000000400960090"},
                                  DeviceLumivane2, false, state);
    EXPECT_EQ(text, "1439553600,1024,1000,1200,1500,1,2,3,20,0\r\n");
}

TEST(DecimalFileWriter, AuxiliaryValuesWaitForTheNextDataLine)
{
    // An "*I" record's values go with the c-Corvo lines that follow it, and so
    // do those of a decimal record; neither gives a line of its own.
    DecimalDecoderState state;
    EXPECT_TRUE(Lines({u"*I7803E803044E20520809"}, DeviceCCorvo, true, state).isEmpty());
    // The first row uses the "*I" values kept from the call above, where hex 78, 120, reads as 12.
    // The decimal record's last six fields then replace them, and "[Header]" does not clear them.
    EXPECT_EQ(
        Lines({u"*C000012340508001123456040012CCA", u"100.25,3.5,1,1000,20,21.5,11.5,2.5,6,7,22.25,23.5",
               u"[Header]", u"*C000012340508001123456040012CCA"},
              DeviceCCorvo, true, state),
        "4660.05,2048,1,1193046,1024,20,12,3.82,3,4,26.4,30.22\r\n"
        "4660.05,2048,1,1193046,1024,20,11.5,2.5,6,7,22.25,23.5\r\n");
    // The state still holds auxiliary values, but without housekeeping the row ends at the
    // temperature.
    EXPECT_EQ(Lines({u"*C000012340508001123456040012CCA"}, DeviceCCorvo, false, state),
              "4660.05,2048,1,1193046,1024,20\r\n");
}

TEST(DecimalFileWriter, OtherFamiliesGiveNoLines)
{
    DecimalDecoderState state;
    EXPECT_TRUE(Lines({u"1439553600.5,20000,18000,30000,29000,1500,2150,2160,2170", u"!Error 3", u""},
                      DeviceNerio2, true, state)
                    .isEmpty());
    // An untouched sample shows that these lines were not decoded silently either.
    EXPECT_EQ(state.sample, RawSample());
}

} // namespace
