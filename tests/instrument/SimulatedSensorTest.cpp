// The simulated sensor stands in for hardware in link, dialog and end-to-end
// tests; these tests make sure it speaks as the program expects sensors to.

#include "support/SimulatedSensor.h"
#include "processing/LineDecoder.h"
#include "processing/LineTypes.h"
#include "support/SimulatedSensorLines.h"
#include "util/InstUtils.h"
#include "util/SerialPortControl.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr qint64 SomeTimeMs = 1561986245370; // 2019-07-01 13:04:05.37 UTC
// Ten years of 365 days and the two leap days of 1972 and 1976 make 3652 days of 86400 seconds.
constexpr qint64 SecondsFrom1970To1980 = 315532800;

struct FamilyCase {
    DeviceType deviceType;
    LineType lineType;
    // Differs from deviceType only for the Nerio-2, whose lines have the same form as a Fathra-2's
    // and are taken for one.
    DeviceType identified; // what one line tells of the model
};

const FamilyCase Families[] = {
    {DeviceLumivane6, LineStarD, DeviceLumivane6},  {DeviceLumivane4, LineStarD, DeviceLumivane4},
    {DeviceLumivane2, LineStarD, DeviceLumivane2},  {DeviceACorvo, LineStarA, DeviceACorvo},
    {DeviceCCorvo, LineStarC, DeviceCCorvo},        {DeviceXCorvo, LineCorvoDecLong, DeviceXCorvo},
    {DeviceFathra2, LineNerioLong2, DeviceFathra2}, {DeviceNerio2, LineNerioLong2, DeviceFathra2},
    {DeviceNerio4, LineNerioLong4, DeviceNerio4},   {DeviceNerio6, LineNerioLong6, DeviceNerio6},
    {DeviceNerio8, LineNerioLong8, DeviceNerio8},
};

TEST(SimulatedSensorLinesTest, DataLinesAreThoseOfTheirFamily)
{
    for (const FamilyCase& c : Families) {
        const QString name = DeviceTypeName(c.deviceType);
        for (int sequence : {0, 1, 77}) {
            const QString line = SensorLines::DataLine(c.deviceType, sequence, SomeTimeMs);
            EXPECT_EQ(GetLineType(line), c.lineType) << name.toStdString() << " " << line.toStdString();
            EXPECT_EQ(IdentifyInstrumentFromLine(line), c.identified) << name.toStdString();
            RawSample sample;
            EXPECT_TRUE(DecodeDataLine(line, c.deviceType, sample)) << name.toStdString();
            // A Corvo counts its seconds from 1980, the others from 1970. For SomeTimeMs that is
            // 1561986245 - 315532800 = 1246453445 against 1561986245.
            const qint64 seconds =
                IsCorvo(c.deviceType) ? SomeTimeMs / 1000 - SecondsFrom1970To1980 : SomeTimeMs / 1000;
            EXPECT_EQ(static_cast<qint64>(sample.Time), seconds) << name.toStdString();
        }
    }
}

TEST(SimulatedSensorLinesTest, WrongChecksumsAreRefused)
{
    for (const DeviceType type : {DeviceLumivane6, DeviceACorvo, DeviceCCorvo}) {
        // The last argument asks for a line with a wrong checksum. Such a line must be refused
        // twice: it is not recognized as data, and the decoder returns false.
        const QString line = SensorLines::DataLine(type, 5, SomeTimeMs, true);
        EXPECT_EQ(GetLineType(line), LineNotData) << line.toStdString();
        RawSample sample;
        EXPECT_FALSE(DecodeDataLine(line, type, sample));
    }
    // Both checksum forms a sensor may use are accepted by the program.
    const QString body = "*D" + SensorLines::DataLine(DeviceLumivane6, 0, SomeTimeMs).mid(2).chopped(2);
    // The line's last two characters are cut off first, so that WithChecksum works on the bare
    // body and its checksum is the only one in the line.
    EXPECT_TRUE(VerifyLineChecksum(SensorLines::WithChecksum(body)));
}

TEST(SimulatedSensorLinesTest, DecodedValuesAreThoseOfARealisticSample)
{
    RawSample lumivane;
    ASSERT_TRUE(
        DecodeDataLine(SensorLines::DataLine(DeviceLumivane4, 3, SomeTimeMs), DeviceLumivane4, lumivane));
    EXPECT_FLOAT_EQ(lumivane.Temp, 20);
    EXPECT_EQ(lumivane.Gain[3], 3);
    // A Lumivane-4 has four channels, so index 3 is the last with a gain and index 4 stays 0.
    EXPECT_EQ(lumivane.Gain[4], 0);
    EXPECT_EQ(lumivane.Snorm[0], 1203);

    RawSample corvo;
    ASSERT_TRUE(DecodeDataLine(SensorLines::DataLine(DeviceCCorvo, 3, SomeTimeMs), DeviceCCorvo, corvo));
    // The time ends in 370 ms, which is 37 hundredths.
    EXPECT_EQ(corvo.Hundredths, 37);
    EXPECT_FLOAT_EQ(corvo.Temp, 20);
    EXPECT_EQ(corvo.Trans, 900030);

    RawSample nerio;
    ASSERT_TRUE(DecodeDataLine(SensorLines::DataLine(DeviceNerio4, 3, SomeTimeMs), DeviceNerio4, nerio));
    EXPECT_FLOAT_EQ(nerio.Voltage, 12);
    EXPECT_EQ(nerio.Reference[3], 31200);
}

// Reads from the port until `done` holds for the text so far, or 2 s pass.
QString ReadUntil(SerialPortControl& port, const std::function<bool(const QString&)>& done)
{
    QString text;
    // The text arrives in pieces, so each poll appends what has come and the condition sees
    // everything so far. On a timeout the incomplete text is returned without a failure of its
    // own; the caller's check then reports it.
    PollUntil(
        [&] {
            text += port.Input();
            return done(text);
        },
        2s);
    return text;
}

// Connects a serial port to a simulated sensor by mapping port 1 to the sensor's device path.
// Connect may be called again within a test, with the port closed in between. Members are
// destroyed in reverse order, so the port goes before the table it was opened through.
class SimulatedSensorTest : public ::testing::Test {
protected:
    void Connect(SimulatedSensor& sim)
    {
        // A failed ASSERT leaves only Connect; the calling test goes on.
        ASSERT_TRUE(sim.Start()) << sim.ErrorText().toStdString();
        // Assigning alone would build the new table while the old one still stands and then
        // destroy the old one last, which breaks the nesting.
        ports.reset(); // the tables nest: the previous one goes first
        ports = std::make_unique<ScopedPortTable>(QMap<int, QString>{{1, sim.DevicePath()}});
        port.SetCommPort(1);
        port.SetSettings("19200,N,8,1");
        port.SetPortOpen(true);
        // Drops whatever came in before the test sends its first command.
        port.ClearInput();
    }

    std::unique_ptr<ScopedPortTable> ports;
    SerialPortControl port;
};

TEST_F(SimulatedSensorTest, IdentifiesItselfAsItsFamilyDoes)
{
    struct Case {
        DeviceType deviceType;
        QString serial;
        QStringList expected;
    };
    // The Corvos answer ID with nothing but their serial number; the other families send a
    // labelled block, each with its own set of lines.
    const Case cases[] = {
        {DeviceLumivane6,
         "LV6-123",
         {"Identification:", "Model: LV6", "Serial: LV6-123", "Config: F", "ID: Simulated sensor",
          "Firmware: 2.10", "Max Depth: 200", "Channels: 8"}},
        {DeviceACorvo, "AV150542", {"AV150542"}},
        {DeviceCCorvo, "CV190342", {"CV190342"}},
        {DeviceNerio4,
         "NR190342",
         {"Identification:", "Model: NERIO-4", "Serial: NR190342", "Config: 1", "ID: Simulated sensor",
          "Firmware: 1.05"}},
        {DeviceFathra2,
         "FA190342",
         {"Identification:", "Model: FATHRA-2", "Serial: FA190342", "Config: 1", "ID: Simulated sensor",
          "Firmware: 1.05"}},
    };
    for (const Case& c : cases) {
        SimulatedSensor sim(c.deviceType);
        sim.SetSerial(c.serial);
        Connect(sim);
        // The two carriage returns ahead of the command bring out the difference between the
        // families that is checked below.
        port.Output("\r\rID\r");
        const QString expected = c.expected.join("\r\n") + "\r\n";
        // Only the end is compared, because a Corvo's samples come before the identification.
        const QString text = ReadUntil(port, [&](const QString& text) { return text.endsWith(expected); });
        EXPECT_TRUE(text.endsWith(expected)) << text.toStdString();
        // A Corvo answers each lone CR with a sample; the others ignore it.
        const QStringList before = text.chopped(expected.size()).split("\r\n", Qt::SkipEmptyParts);
        EXPECT_EQ(before.size(), IsCorvo(c.deviceType) ? 2 : 0) << text.toStdString();
        for (const QString& line : before) {
            RawSample sample;
            EXPECT_TRUE(DecodeDataLine(line, c.deviceType, sample)) << line.toStdString();
        }
        // The simulated sensor ends with this pass of the loop, and the next Connect opens the
        // port anew.
        port.SetPortOpen(false);
    }
}

TEST_F(SimulatedSensorTest, StartsStreamsAndStops)
{
    SimulatedSensor sim(DeviceCCorvo);
    // A short interval lets three lines arrive well within the 2 s that ReadUntil waits.
    sim.SetDataInterval(10ms);
    Connect(sim);
    port.Output("VER\r");
    EXPECT_EQ(ReadUntil(port, [](const QString& text) { return text.endsWith("\r\n"); }),
              "Firmware version 1.05\r\n");

    port.Output("START\r");
    // Three line ends guarantee three complete lines. The split yields at least one more part,
    // which may be empty or a line cut short, so only the first three are examined.
    const QString data = ReadUntil(port, [](const QString& text) { return text.count("\r\n") >= 3; });
    const QStringList lines = data.split("\r\n");
    ASSERT_GE(lines.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(GetLineType(lines[i]), LineStarC) << lines[i].toStdString();
    EXPECT_TRUE(sim.IsSampling());

    port.Output("STOP\r");
    // Data lines may still be under way when the command is sent, so the reply is searched for in
    // the text and not expected at its start.
    EXPECT_TRUE(ReadUntil(port, [](const QString& text) {
                    return text.contains("Stopped\r\n");
                }).contains("Stopped\r\n"));
    EXPECT_FALSE(sim.IsSampling());
    const int sent = sim.DataLinesSent();
    // At 10 ms per line, about five more would be counted in this time if the sensor were still
    // sending.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sim.DataLinesSent(), sent);
    EXPECT_EQ(sim.Commands(), (QStringList{"VER", "START", "STOP"}));
}

TEST_F(SimulatedSensorTest, MisbehavesOnRequest)
{
    SimulatedSensor sim(DeviceLumivane6);
    // The reply is stored under upper case and asked for in lower case, so the test also shows
    // that case does not matter.
    sim.SetReply("GCF", {"Cal Time: 06/15/05", "..OK"});
    Connect(sim);
    port.Output("gcf\r");
    EXPECT_EQ(ReadUntil(port, [](const QString& text) { return text.contains("..OK\r\n"); }),
              "Cal Time: 06/15/05\r\n..OK\r\n");

    sim.SetSilent(true);
    const qsizetype before = sim.Received().size();
    port.Output("ID\r");
    // Waits until the three bytes of the command have reached the sensor. Without this, an empty
    // input could just mean that the sensor had not read the command yet.
    ASSERT_TRUE(sim.WaitForReceivedSize(before + 3, 30s));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(port.Input(), "");

    sim.SetSilent(false);
    sim.SetGarbage(true);
    port.Output("ID\r");
    // Garbage has no line end to wait for, so the amount of text decides when to stop.
    const QString noise = ReadUntil(port, [](const QString& text) { return text.size() >= 24; });
    EXPECT_GE(noise.size(), 24);
    EXPECT_FALSE(noise.contains("Identification:"));
}

} // namespace
