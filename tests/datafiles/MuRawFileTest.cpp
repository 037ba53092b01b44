// A raw mu file read back: every step's sample counts, whatever ends its
// lines.

#include "datafiles/MuRawFile.h"

#include "support/SimulatedSensorConversation.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Three steps of a stepping run on a Lumivane-6 at gain 2, each the distance
// in metres and the sensor's line, the water warming from 18 to 22 degrees.
QStringList SteppingLines()
{
    SensorConversation sensor(DeviceLumivane6);
    sensor.SetSampling(false);
    sensor.Answer(QStringLiteral("gain,0,2"));
    QStringList lines;
    const double temperatures[] = {18, 20, 22};
    for (int step = 0; step < 3; ++step) {
        sensor.Target().SetTemperature(temperatures[step]);
        lines << QString::number(0.00127 * step) + u',' +
                     QString::fromLatin1(sensor.Answer(QStringLiteral("C"))).trimmed();
    }
    return lines;
}

// The header the program writes (CR LF), then the steps with the given end.
QByteArray MuFile(const QStringList& steps, const QByteArray& lineEnd)
{
    QByteArray bytes = "[Header]\r\nDeviceType=Lumivane-6\r\nSerial=LV150800123\r\n[EndHeader]\r\n";
    for (const QString& step : steps)
        bytes += step.toLatin1() + lineEnd;
    return bytes;
}

TEST(MuRawFile, EveryLineEndGivesTheSameSteps)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList steps = SteppingLines();
    const struct {
        const char* form;
        QByteArray lineEnd;
    } cases[] = {
        {"CR, as the sensor ends its lines", "\r"},
        {"LF", "\n"},
        {"CR LF", "\r\n"},
    };
    std::optional<MuRawFileSamples> first;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const QString path = dir.filePath(QStringLiteral("steps.rmu"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(MuFile(steps, c.lineEnd));
        file.close();

        const MuRawFileSamples read = ReadMuRawFile(path, DeviceLumivane6);
        EXPECT_EQ(read.samples, 3);
        EXPECT_NEAR(read.temperatureSum / read.samples, 20, 0.05) << "the mean, not one step's";
        if (!first)
            first = read;
        EXPECT_EQ(read.temperatureSum, first->temperatureSum);
        EXPECT_EQ(read.gains, first->gains) << "the gain codes of the last step";
    }
}

} // namespace
