// Odd lines from a sensor on a pseudo-terminal, read by a window's ticks as
// any other: a record cut short, one with a NUL inside and lines of another
// family give no point, no sample to the window's followers and no line in
// the calibrated log; the whole lines around them give theirs.

#include "app/WindowTick.h"
#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "chartcontrol/ChartControl.h"
#include "datafiles/LogFile.h"
#include "datafiles/LogFileSet.h"
#include "instrument/WindowContext.h"
#include "support/SimulatedSensor.h"
#include "support/SimulatedSensorLines.h"
#include "support/TestEnvironment.h"
#include "support/TestProcessingParams.h"
#include "support/instrument/SensorWindows.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr qint64 SecondsFrom1970To1980 = 315532800;

qint64 LineMs(int i)
{
    return 1700000000000 + 1000 * qint64(i);
}

QString CCorvoLine(int i)
{
    return SensorLines::DataLine(DeviceCCorvo, i, LineMs(i));
}

TEST(LiveOddLinesTest, OnlyTheSensorsWholeRecordsBecomePointsAndLoggedLines)
{
    ScopedTestProcessingParams params;
    const QString lastCalFile = CalFile; // a calibration load makes its file the last one
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SimulatedSensor sensor(DeviceCCorvo);
    ASSERT_TRUE(sensor.Start()) << sensor.ErrorText().toStdString();
    ScopedPortTable ports({{1, sensor.DevicePath()}});

    ResetWindow(0);
    WindowContext& window = Window(0);
    ChartControl chart;
    window.Plot.Chart = &chart;
    std::vector<double> decodedTimes;
    QObject receiver;
    QObject::connect(&window, &WindowContext::LineDecoded, &receiver,
                     [&](LineType, const RawSample& sample) { decodedTimes.push_back(sample.Time); });
    InstrumentRecord& record = window.Record;
    record.Instrument.DeviceType = DeviceCCorvo;
    CalibrationDataClass& calibration = EnsureCalibration(record);
    calibration.SetSourceFile(TestDataPath(QStringLiteral("conversion/ccorvo.cal")));
    ASSERT_EQ(calibration.DeviceType, DeviceCCorvo);
    record.CalLoaded = true;
    SetUpChartForInstrument(window);
    auto log = std::make_shared<LogFile>(folder.filePath(QStringLiteral("cast.dat")));
    ASSERT_TRUE(log->Open(QIODevice::Truncate));
    AttachDatLog(record.Files, log);
    window.Link().SetCommPort(1);
    window.Link().SetSettings(QStringLiteral("19200,N,8,1"));
    window.Link().SetPortOpen(true);

    const QString body = CCorvoLine(9).chopped(2);
    sensor.Send(SensorLines::WireLines({
        CCorvoLine(1),
        SensorLines::WithChecksum(body.left(20)),    // cut short, its checksum holding
        QString(CCorvoLine(9)).insert(12, QChar(0)), // a NUL inside adds nothing to the checksum
        SensorLines::WithChecksum(body + u'0'),      // a digit too many, its checksum holding
        CCorvoLine(2),
        SensorLines::DataLine(DeviceNerio4, 9, LineMs(9)),    // another family's record
        SensorLines::DataLine(DeviceLumivane4, 9, LineMs(9)), // and another's
        QStringLiteral("1100000009.25,1024,1"),               // a decimal record cut to 3 fields
        CCorvoLine(3),
    }));
    // The third whole record comes last, so once it is decoded every line
    // before it has been read.
    EXPECT_TRUE(PollUntil(
        [&] {
            RunWindowTick(0);
            return decodedTimes.size() >= 3;
        },
        20s));
    window.Link().SetPortOpen(false);
    CloseDatLog(record.Files);

    std::vector<double> expected;
    for (int i = 1; i <= 3; ++i)
        expected.push_back(double(LineMs(i) / 1000 - SecondsFrom1970To1980));
    EXPECT_EQ(decodedTimes, expected);
    EXPECT_EQ(window.Plot.PointIndex - 1, 3);
    EXPECT_EQ(chart.Group(1).LastPoint(1), 3);
    QFile logged(folder.filePath(QStringLiteral("cast.dat")));
    ASSERT_TRUE(logged.open(QIODevice::ReadOnly));
    EXPECT_EQ(logged.readAll().count("\r\n"), 3);
    window.Plot.Chart = nullptr;
    ResetWindow(0);
    CalFile = lastCalFile;
}

} // namespace
