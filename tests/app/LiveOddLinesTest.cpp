// Odd lines from a sensor on a pseudo-terminal, read by a window's ticks as
// any other: a record cut short, one with a NUL inside, lines of another
// family and decimal records with a field that is no number give no point, no
// sample to the window's followers and no line in the calibrated log; the
// whole lines around them give theirs.

#include "app/WindowTick.h"
#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "chartcontrol/ChartControl.h"
#include "datafiles/LogFile.h"
#include "datafiles/LogFileSet.h"
#include "instrument/WindowContext.h"
#include "processing/LineTestLines.h"
#include "support/SimulatedSensor.h"
#include "support/SimulatedSensorLines.h"
#include "support/TestEnvironment.h"
#include "support/TestProcessingParams.h"
#include "support/instrument/SensorWindows.h"
#include "util/InstUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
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

// What a window of the model made of the lines a sensor sent: the samples
// its followers were told of (each by the value `identity` gives of it), its
// points and the lines of its calibrated log.
struct WindowOutcome {
    std::vector<double> decoded;
    int points = 0;
    qsizetype loggedLines = 0;
};

// A window of the model with its calibration, a chart and a calibrated log
// reads the lines from a simulated sensor of the model until `wanted`
// samples were decoded; the last line sent must be one of them, so that
// every line before it has been read.
WindowOutcome ReadLiveLines(DeviceType model, const QString& calibrationFile, const QStringList& lines,
                            std::size_t wanted, const std::function<double(const RawSample&)>& identity)
{
    WindowOutcome outcome;
    ScopedTestProcessingParams params;
    const QString lastCalFile = CalFile; // a calibration load makes its file the last one
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    SimulatedSensor sensor(model);
    if (!sensor.Start()) {
        ADD_FAILURE() << sensor.ErrorText().toStdString();
        return outcome;
    }
    ScopedPortTable ports({{1, sensor.DevicePath()}});

    ResetWindow(0);
    WindowContext& window = Window(0);
    ChartControl chart;
    window.Plot.Chart = &chart;
    QObject receiver;
    QObject::connect(&window, &WindowContext::LineDecoded, &receiver,
                     [&](LineType, const RawSample& sample) { outcome.decoded.push_back(identity(sample)); });
    InstrumentRecord& record = window.Record;
    record.Instrument.DeviceType = model;
    CalibrationDataClass& calibration = EnsureCalibration(record);
    calibration.SetSourceFile(TestDataPath(calibrationFile));
    EXPECT_EQ(calibration.DeviceType, model);
    record.CalLoaded = true;
    SetUpChartForInstrument(window);
    auto log = std::make_shared<LogFile>(folder.filePath(QStringLiteral("cast.dat")));
    EXPECT_TRUE(log->Open(QIODevice::Truncate));
    AttachDatLog(record.Files, log);
    window.Link().SetCommPort(1);
    window.Link().SetSettings(QStringLiteral("19200,N,8,1"));
    window.Link().SetPortOpen(true);
    window.OnPort.SensorBecameOwn(window.Record.Instrument); // the window's sensor is on the port

    sensor.Send(SensorLines::WireLines(lines));
    EXPECT_TRUE(PollUntil(
        [&] {
            RunWindowTick(0);
            return outcome.decoded.size() >= wanted;
        },
        20s));
    window.Link().SetPortOpen(false);
    CloseDatLog(record.Files);

    outcome.points = chart.Group(1).LastPoint(1);
    EXPECT_EQ(window.Plot.PointIndex - 1, outcome.points);
    QFile logged(folder.filePath(QStringLiteral("cast.dat")));
    EXPECT_TRUE(logged.open(QIODevice::ReadOnly));
    outcome.loggedLines = logged.readAll().count("\r\n");
    window.Plot.Chart = nullptr;
    ResetWindow(0);
    CalFile = lastCalFile;
    return outcome;
}

double SampleTime(const RawSample& sample)
{
    return sample.Time;
}

TEST(LiveOddLinesTest, OnlyTheSensorsWholeRecordsBecomePointsAndLoggedLines)
{
    const QString body = CCorvoLine(9).chopped(2);
    const WindowOutcome outcome = ReadLiveLines(
        DeviceCCorvo, QStringLiteral("conversion/ccorvo.cal"),
        {
            CCorvoLine(1),
            SensorLines::WithChecksum(body.left(20)),    // cut short, its checksum holding
            QString(CCorvoLine(9)).insert(12, QChar(0)), // a NUL inside adds nothing to the checksum
            SensorLines::WithChecksum(body + u'0'),      // a digit too many, its checksum holding
            CCorvoLine(2),
            SensorLines::DataLine(DeviceNerio4, 9, LineMs(9)),    // another family's record
            SensorLines::DataLine(DeviceLumivane4, 9, LineMs(9)), // and another's
            QStringLiteral("1100000009.25,1024,1"),               // a decimal record cut to 3 fields
            CCorvoLine(3),
        },
        3, SampleTime);

    std::vector<double> expected;
    for (int i = 1; i <= 3; ++i)
        expected.push_back(double(LineMs(i) / 1000 - SecondsFrom1970To1980));
    EXPECT_EQ(outcome.decoded, expected);
    EXPECT_EQ(outcome.points, 3);
    EXPECT_EQ(outcome.loggedLines, 3);
}

// A c-Corvo's short decimal record: seconds with hundredths since 1980, beta
// signal, gain, transmission, depth count, temperature.
QString CCorvoDecimal(int i)
{
    return QString::number(1100000000 + i) + QStringLiteral(".25,1024,1,1000000,10000,20.5");
}

// A Nerio-4's short decimal record: seconds since 1970, four signals, four
// references, depth, three temperatures in hundredths.
QString Nerio4Decimal(int i)
{
    return QString::number(1700000000 + i) +
           QStringLiteral(".5,1000,2000,3000,4000,1500,2500,3500,4500,1234,1850,1900,1950");
}

// A Lumivane's decimal record (no clock): counter i x 100.
QString LumivaneDecimal(int i)
{
    QStringList fields = testlines::LumivaneDecimal.split(u',');
    fields[0] = QString::number(100 * i);
    return fields.join(u',');
}

QString WithField(const QString& line, int index, const QString& field)
{
    QStringList fields = line.split(u',');
    fields[index] = field;
    return fields.join(u',');
}

// A field of a decimal record garbled on the wire: a NUL or a 0xFF byte for
// its last digit, a letter or a blank among its digits, or nothing at all
// make the record no sample, as a record cut short is none. Blanks around
// the field leave it a number, and its record a sample.
TEST(LiveOddLinesTest, ADecimalRecordWithAFieldThatIsNoNumberIsNoSample)
{
    const struct {
        DeviceType model;
        const char* calibration;
        QString (*line)(int);
        int field; // of three digits or more
        double (*identity)(const RawSample&);
        double (*expected)(int);
    } families[] = {
        {DeviceCCorvo, "conversion/ccorvo.cal", CCorvoDecimal, 3, SampleTime,
         [](int i) { return double(1100000000 + i); }},
        {DeviceNerio4, "cal/nerio4.cal", Nerio4Decimal, 4, SampleTime,
         [](int i) { return 1700000000.5 + i; }},
        {DeviceLumivane6, "conversion/lumivane6.cal", LumivaneDecimal, 1,
         [](const RawSample& sample) { return double(sample.RelCount); }, [](int i) { return 100.0 * i; }},
    };
    for (const auto& family : families) {
        SCOPED_TRACE(DeviceTypeName(family.model).toStdString());
        const QString odd = family.line(9);
        const QString field = odd.section(u',', family.field, family.field);
        const WindowOutcome outcome =
            ReadLiveLines(family.model, QString::fromLatin1(family.calibration),
                          {
                              family.line(1),
                              WithField(odd, family.field, field.chopped(1) + QChar(0)),
                              WithField(odd, family.field, QString(field).replace(1, 1, u'O')),
                              WithField(odd, family.field, QString(field).insert(2, u' ')),
                              WithField(odd, family.field, field.chopped(1) + QChar(0xFF)),
                              WithField(odd, family.field, QString()),
                              WithField(family.line(2), family.field, QStringLiteral(" ") + field + u'\t'),
                              family.line(3),
                          },
                          3, family.identity);
        EXPECT_EQ(outcome.decoded,
                  (std::vector<double>{family.expected(1), family.expected(2), family.expected(3)}));
        EXPECT_EQ(outcome.points, 3);
        EXPECT_EQ(outcome.loggedLines, 3);
    }
}

// A decimal record with a number its field cannot hold (1E+308 or 1e40 in
// a single, a count past its 32-bit range) is no sample either, and so no
// point and no logged line; the largest count that fits is one.
TEST(LiveOddLinesTest, ADecimalRecordWithANumberItsFieldCannotHoldIsNoSample)
{
    const struct {
        DeviceType model;
        const char* calibration;
        QString (*line)(int);
        int count;  // a 32-bit count
        int single; // a single-precision value
        double (*identity)(const RawSample&);
        double (*expected)(int);
    } families[] = {
        {DeviceCCorvo, "conversion/ccorvo.cal", CCorvoDecimal, 3, 5, SampleTime,
         [](int i) { return double(1100000000 + i); }},
        {DeviceNerio4, "cal/nerio4.cal", Nerio4Decimal, 4, 9, SampleTime,
         [](int i) { return 1700000000.5 + i; }},
        {DeviceLumivane6, "conversion/lumivane6.cal", LumivaneDecimal, 1, 50,
         [](const RawSample& sample) { return double(sample.RelCount); }, [](int i) { return 100.0 * i; }},
    };
    for (const auto& family : families) {
        SCOPED_TRACE(DeviceTypeName(family.model).toStdString());
        const QString odd = family.line(9);
        const WindowOutcome outcome =
            ReadLiveLines(family.model, QString::fromLatin1(family.calibration),
                          {
                              family.line(1),
                              WithField(odd, family.single, QStringLiteral("1E+308")),
                              WithField(odd, family.single, QStringLiteral("1e40")),
                              WithField(odd, family.count, QStringLiteral("2147483648")),
                              WithField(odd, family.count, QStringLiteral("1E+308")),
                              WithField(family.line(2), family.count, QStringLiteral("2147483647")),
                              family.line(3),
                          },
                          3, family.identity);
        EXPECT_EQ(outcome.decoded,
                  (std::vector<double>{family.expected(1), family.expected(2), family.expected(3)}));
        EXPECT_EQ(outcome.points, 3);
        EXPECT_EQ(outcome.loggedLines, 3);
    }
}

} // namespace
