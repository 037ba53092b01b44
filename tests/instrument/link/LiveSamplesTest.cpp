// The window's line path for live data: each queued line decoded, announced,
// calibrated and appended to the calibrated log before the chart plots it.

#include "instrument/link/LiveSamples.h"
#include "calibration/CalibrationDataClass.h"
#include "datafiles/LogFile.h"
#include "datafiles/LogFileSet.h"
#include "instrument/WindowContext.h"
#include "processing/LineDecoder.h"
#include "processing/LineTestLines.h"
#include "support/FakeSerialLink.h"
#include "support/SimulatedSensorLines.h"
#include "support/TestEnvironment.h"
#include "support/instrument/QueuedLines.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

class LiveSamplesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.ResetForNewWindow();
        window.Record.Instrument.DeviceType = DeviceCCorvo;
        EnsureCalibration(window.Record).SetSourceFile(TestDataPath("conversion/ccorvo.cal"));
        QObject::connect(&window, &WindowContext::LineDecoded, &receiver,
                         [this](LineType type, const RawSample& sample) {
                             decoded.push_back({type, sample});
                         });
    }
    void TearDown() override
    {
        CloseDatLog(window.Record.Files);
        EnsureCalibration(window.Record).Clear();
        window.ResetForNewWindow();
    }

    void OpenCalibratedLog()
    {
        auto log = std::make_shared<LogFile>(folder.filePath("cast.dat"));
        ASSERT_TRUE(log->Open(QIODevice::Truncate));
        AttachDatLog(window.Record.Files, log);
    }
    QByteArray Logged() const
    {
        QFile file(folder.filePath("cast.dat"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString Line(int i) { return SensorLines::DataLine(DeviceCCorvo, i, 1700000000000 + i * 1000); }

    ScopedFakeSerialLinks links;
    WindowContext& window = Window(4);
    QTemporaryDir folder;
    QObject receiver;
    std::vector<std::pair<LineType, RawSample>> decoded;
};

// The line as a fresh record decodes it, with its type.
std::pair<LineType, RawSample> Decoded(const QString& line)
{
    RawSample sample{};
    LineType type = LineNotData;
    EXPECT_TRUE(DecodeDataLine(line, DeviceCCorvo, sample, type));
    return {type, sample};
}

TEST_F(LiveSamplesTest, EachLineIsAnnouncedCalibratedAndLoggedUntilOneCannotBeDecoded)
{
    OpenCalibratedLog();
    for (const QString& line : {Line(1), Line(2), QStringLiteral("no data here"), Line(3)})
        window.Queue.Add(LineOfTheLogs(window, line));
    const LiveSamples taken = TakeLiveSamples(window, 10);
    ASSERT_EQ(taken.samples.size(), 2u);
    EXPECT_TRUE(taken.endedOnUndecodable);
    EXPECT_TRUE(taken.logged.message.isEmpty());
    ASSERT_EQ(decoded.size(), 2u) << "each decoded line announced once, with its sample and type";
    EXPECT_EQ(decoded[0], Decoded(Line(1)));
    EXPECT_EQ(decoded[1], Decoded(Line(2)));
    EXPECT_EQ(taken.samples[1].raw, decoded[1].second);
    EXPECT_EQ(window.Queue.size(), 1) << "the line after the undecodable one waits";
    EXPECT_EQ(Logged().count("\r\n"), 2) << Logged().toStdString();
    EXPECT_NE(taken.samples[0].calibrated.Time, taken.samples[1].calibrated.Time);
}

TEST_F(LiveSamplesTest, TheCountBoundsTheLinesAndNoLogMeansNothingWritten)
{
    for (int i = 1; i <= 5; ++i)
        window.Queue.Add(LineOfTheLogs(window, Line(i)));
    const LiveSamples taken = TakeLiveSamples(window, 3);
    EXPECT_EQ(taken.samples.size(), 3u);
    EXPECT_FALSE(taken.endedOnUndecodable);
    EXPECT_EQ(window.Queue.size(), 2);
    EXPECT_TRUE(Logged().isEmpty());

    // A log that cannot be written fails the result; the lines go on.
    auto full = std::make_shared<LogFile>(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full->Open(QIODevice::Append));
    AttachDatLog(window.Record.Files, full);
    for (int i = 6; i <= 7; ++i)
        window.Queue.Add(LineOfTheLogs(window, Line(i)));
    const LiveSamples failed = TakeLiveSamples(window, 4);
    EXPECT_EQ(failed.samples.size(), 4u);
    EXPECT_FALSE(failed.logged.message.isEmpty());
}

// The calibrated log takes the sample of a line only when the same opening
// of the logs took the whole of the line's text (WindowLogs.h): a line that
// arrived before they opened, or that no log took, is plotted and no more.
TEST_F(LiveSamplesTest, OnlyTheLinesTheOpenLogsTookAreLogged)
{
    OpenCalibratedLog();
    const uint64_t opening = window.Record.Files.Opening;
    ASSERT_NE(opening, 0u);
    struct Case {
        const char* what;
        uint64_t logs;
        bool logged;
    };
    const Case cases[] = {
        {"taken by the open logs", opening, true},
        {"taken by none", 0, false},
        {"taken by logs opened before", opening - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = Logged().count("\r\n");
        window.Queue.Add(LineTakenBy(c.logs, Line(int(&c - cases))));
        const LiveSamples taken = TakeLiveSamples(window, 10);
        EXPECT_EQ(taken.samples.size(), 1u) << "plotted";
        EXPECT_EQ(Logged().count("\r\n") - before, c.logged ? 1 : 0);
    }
}

// A Corvo's "*C" lines carry no supply voltage (its "*I" lines do, and only
// the terminal reads them): the voltage the panels show stays the last one
// the sensor sent, tick after tick, until a line that carries one.
TEST_F(LiveSamplesTest, ALineWithoutASupplyVoltageKeepsTheLastOne)
{
    window.Record.LastCalibrated.Voltage = 7.8f; // from an "*I" line
    for (int tick = 1; tick <= 2; ++tick) {
        SCOPED_TRACE(tick);
        window.Queue.Add(LineOfNoLog(Line(tick)));
        const LiveSamples taken = TakeLiveSamples(window, 10);
        ASSERT_EQ(taken.samples.size(), 1u);
        EXPECT_EQ(window.Record.LastCalibrated.Voltage, 7.8f);
        EXPECT_EQ(taken.samples[0].calibrated.Voltage, 7.8f);
    }
    window.Queue.Add(LineOfNoLog(testlines::CorvoShort));
    TakeLiveSamples(window, 10);
    EXPECT_EQ(window.Record.LastCalibrated.Voltage, 7.8f);
    window.Queue.Add(LineOfNoLog(testlines::CorvoLong)); // the long decimal record carries one
    TakeLiveSamples(window, 10);
    EXPECT_EQ(window.Record.LastCalibrated.Voltage, 11.9f);
}

} // namespace
