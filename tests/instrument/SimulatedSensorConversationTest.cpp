// The simulated sensors answer the program's commands as their families do.

#include "support/SimulatedSensorConversation.h"
#include "processing/LineDecoder.h"
#include "processing/RawSample.h"
#include "support/DeviceTypePrinting.h"
#include "util/InstUtils.h"

#include <gtest/gtest.h>

namespace {

// Latin-1 turns each byte into exactly one character, so cutting two characters later removes
// exactly the CR LF.
QString Text(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

TEST(SimulatedSensorConversationTest, OnlyACorvoAnswersALoneCarriageReturnWithASample)
{
    for (const DeviceType type : {DeviceACorvo, DeviceCCorvo, DeviceXCorvo}) {
        SensorConversation corvo(type);
        const QString answer = Text(corvo.Answer(""));
        ASSERT_TRUE(answer.endsWith("\r\n")) << type;
        RawSample sample;
        EXPECT_TRUE(DecodeDataLine(answer.chopped(2), type, sample)) << answer.toStdString();
    }
    for (const DeviceType type : {DeviceLumivane6, DeviceNerio4})
        EXPECT_EQ(SensorConversation(type).Answer(""), QByteArray()) << type;
}

TEST(SimulatedSensorConversationTest, GainsAreKeptPerChannelAndCarriedInTheSamples)
{
    SensorConversation lumivane(DeviceLumivane4);
    // Channel 0 addresses every channel and other numbers count from one, while Gain() and the
    // sample's arrays count from zero. The two commands therefore leave index 2 at gain 5 and the
    // rest, index 3 among them, at 2. In the other order the first command would overwrite the
    // second.
    lumivane.Answer("gain,0,2");
    lumivane.Answer("gain,3,5");
    EXPECT_EQ(lumivane.Gain(0), 2);
    EXPECT_EQ(lumivane.Gain(2), 5);
    RawSample sample;
    ASSERT_TRUE(DecodeDataLine(Text(lumivane.Answer("C")).chopped(2), DeviceLumivane4, sample));
    EXPECT_EQ(sample.Gain[0], 2);
    EXPECT_EQ(sample.Gain[2], 5);
    EXPECT_EQ(sample.Gain[3], 2);

    SensorConversation corvo(DeviceCCorvo);
    corvo.Answer("gain4");
    ASSERT_TRUE(DecodeDataLine(Text(corvo.Answer("")).chopped(2), DeviceCCorvo, sample));
    EXPECT_EQ(sample.Gain[0], 4);
}

TEST(SimulatedSensorConversationTest, PromptsWaitForTheirAnswer)
{
    SensorConversation lumivane(DeviceLumivane6);
    // A Lumivane only asks here, so both casts are still listed until the answer arrives.
    EXPECT_EQ(Text(lumivane.Answer("DELCAST, 2")), "Type yes to delete cast 2\r\n");
    EXPECT_EQ(lumivane.Casts().size(), 2);
    EXPECT_EQ(Text(lumivane.Answer("YES")), "Cast 2 deleted\r\n");
    EXPECT_EQ(lumivane.Casts(), QList<SimulatedCast>({{1, 5}}));
    // A refused deletion opens no prompt. The CLEARLOG after it is thus taken as a command and not
    // as an answer.
    EXPECT_EQ(Text(lumivane.Answer("DELCAST, 7")), "No cast 7\r\n");
    EXPECT_EQ(Text(lumivane.Answer("CLEARLOG")), "Type yes to erase all data: ");
    // A Lumivane takes only the full word here: Y cancels and the cast stays. A Nerio deletes a
    // cast without asking, and its erase prompt does accept Y.
    EXPECT_EQ(Text(lumivane.Answer("Y")), "Cancelled\r\n");
    EXPECT_EQ(lumivane.Casts().size(), 1);

    SensorConversation nerio(DeviceNerio6);
    EXPECT_EQ(Text(nerio.Answer("DELCAST, 1")), "Cast 1 deleted\r\n");
    EXPECT_EQ(Text(nerio.Answer("CLEARLOG")), "Erase all data (Y/N)? ");
    EXPECT_EQ(Text(nerio.Answer("Y")), "All data erased\r\n");
    EXPECT_TRUE(nerio.Casts().isEmpty());
}

TEST(SimulatedSensorConversationTest, SettingsWrittenAreListedBack)
{
    SensorConversation lumivane(DeviceLumivane2);
    lumivane.SetConfig("T");
    // The values are positional: period .5, delay 30, sleep 1, power up 0, burst 1, warmup 5,
    // length 10, cycle 60, duration 12.5. The listing is not in command order for the shutter: the
    // close time, third in the command, comes before the automatic opening, which is second.
    lumivane.Answer("LOG, .5,30,1,0,1,5,10,60,12.5");
    lumivane.Answer("shutter,0,1,6.5,CCW");
    EXPECT_EQ(Text(lumivane.Answer("LOG")),
              "Sample period: 0.5\r\nStart delay: 30\r\nSleep when memory full: 1\r\nStart on power up: 0\r\n"
              "Burst mode: on\r\nWarmup time: 5\r\nBurst length: 10\r\nBurst cycle: 60\r\n"
              "Total duration: 12.5\r\nShutter state: closed\r\nShutter enabled: 0\r\nClose time: 6.5\r\n"
              "Automatic open: 1\r\nShutter direction: CCW\r\n");

    SensorConversation corvo(DeviceACorvo);
    for (const char* line :
         {"BURSTCYCLE,30", "BURSTLENGTH,20", "PERIOD,2", "STARTDELAY,.5", "BURST,1", "DATAFORMAT,D"})
        EXPECT_EQ(corvo.Answer(line), QByteArray()) << line;
    // The three queries change no setting, so the order in which the operands are evaluated does
    // not matter; the concatenation fixes the order of the text.
    EXPECT_EQ(Text(corvo.Answer("DATAFORMAT") + corvo.Answer("PERIOD") + corvo.Answer("BURST")),
              "Data format: decimal\r\nSample period: 2\r\nBurst mode: on\r\nBurst length: 20\r\nBurst "
              "cycle: 30\r\n");
}

TEST(SimulatedSensorConversationTest, TheClockIsSetMonthFirstAndASleepingSensorWakesOnCarriageReturn)
{
    SensorConversation nerio(DeviceNerio2);
    EXPECT_EQ(Text(nerio.Answer("TIME,06/15/05 10:20:30")), "06/15/05 10:20:30\r\n");
    // The date set lies in 2005, so the sensor's clock is behind the host's and the offset is
    // negative. With 15 in second place, the date can only be read month first.
    EXPECT_LT(nerio.ClockOffsetSeconds(), 0);
    EXPECT_EQ(Text(nerio.Answer("SLEEP")), "Sleeping\r\n");
    EXPECT_TRUE(nerio.Sleeping());
    EXPECT_EQ(Text(nerio.WakeUp()), "Ready\r\n");
    EXPECT_FALSE(nerio.Sleeping());
}

} // namespace
