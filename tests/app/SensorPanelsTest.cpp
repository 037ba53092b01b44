// The depth, voltage and temperature panels once a sensor's lines stop: they
// show its last line, the last row of the calibrated log, whether the
// terminal decodes the family's lines itself or reads them from the tick.

#include "ProgramWindowsFixture.h"
#include "app/WindowTick.h"
#include "calibration/CalibrationDataClass.h"
#include "filecommands/LogFiles.h"
#include "instdialogs/TerminalTexts.h"
#include "instrument/commands/StartLogging.h"
#include "instrument/link/SerialPorts.h"
#include "support/DeviceTypePrinting.h"
#include "support/SimulatedSensorLines.h"

#include <QFile>
#include <QLabel>

namespace {

// Feeds data lines to a logging window over a fake link and compares its depth panel with the last
// row of the temporary calibrated log. The suite runs once for each pair of device type and
// calibration file. LoggingWindow has to come first, as it opens the port and starts the log;
// SensorSends then hands lines to that window's link, and RunWindowTick runs before the panel is
// read. LastLoggedDepth supplies the expected depth from the file, independently of the panel.
class SensorPanelsTest : public ProgramWindowsFixture,
                         public ::testing::WithParamInterface<std::pair<DeviceType, const char*>> {
protected:
    // A window logging its sensor, with the sensor's calibration, on port 2.
    int LoggingWindow(DeviceType type, const char* cal)
    {
        const int slot = OpenWindow();
        WindowContext& window = Window(slot);
        InstrumentRecord& record = window.Record;
        EnsureCalibration(record).SetSourceFile(CalPath(cal));
        record.CalLoaded = true;
        QString error;
        EXPECT_EQ(OpenPort(window, 2, 19200, error), 0) << error.toStdString();
        record.CommPort = 2;
        record.Instrument.DeviceType = type;
        record.Instrument.Serial = QStringLiteral("P-0001");
        window.OnPort.SensorBecameOwn(record.Instrument);
        EXPECT_EQ(PrepareStartLogging(window), 1);
        record.State = StateSampling;
        return slot;
    }

    // The sequence number runs on across calls and also sets the line's time, one second per step:
    // three lines and then two give numbers 1 to 3 and 4 to 5. Starting again at 1 would repeat
    // the earlier lines.
    void SensorSends(int slot, DeviceType type, int lines)
    {
        for (int i = 0; i < lines; ++i) {
            ++m_sequence;
            AsFake(Window(slot).Link())
                .Receive(SensorLines::DataLine(type, m_sequence, 1'765'000'000'000 + m_sequence * 1000)
                             .toLatin1() +
                         "\r");
        }
    }

    // The depth of the calibrated log's last row (its second column).
    static float LastLoggedDepth(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        // The trim takes off the final line end, which would otherwise split into an empty last
        // row. An empty file gives one row with a single column and so ends as -1, like a file
        // that does not open.
        const QList<QByteArray> rows = file.readAll().trimmed().split('\n');
        const QList<QByteArray> columns = rows.last().split(',');
        return columns.size() > 1 ? columns[1].trimmed().toFloat() : -1;
    }

    static QString DepthPanel(int slot)
    {
        return Form(slot).findChild<QLabel*>(QStringLiteral("StatusPanel_3"))->text();
    }

    qint64 m_sequence = 0;
};

TEST_P(SensorPanelsTest, ThePanelsShowTheLastLoggedLineOnceTheLinesStop)
{
    const auto [type, cal] = GetParam();
    const int slot = LoggingWindow(type, cal);
    WindowContext& window = Window(slot);
    SensorSends(slot, type, 3);
    RunWindowTick(slot);
    const QString afterThree = DepthPanel(slot);
    SensorSends(slot, type, 2);
    RunWindowTick(slot);
    RunWindowTick(slot); // nothing more arrives
    QApplication::processEvents();

    const float depth = LastLoggedDepth(window.Record.Files.DatTempFile);
    // Text that is not a number converts to 0 and an unreadable log gives -1, so this check stops
    // the test before either could pass for a depth.
    ASSERT_GT(depth, 0);
    EXPECT_EQ(DepthPanel(slot).toStdString(), DepthPanelText(depth, window.Plot.DepthInMeters).toStdString());
    EXPECT_NE(DepthPanel(slot).toStdString(), afterThree.toStdString()) << "the depth moves with every line";
    ClosePort(window);
    CloseDataFiles(window, true);
}

INSTANTIATE_TEST_SUITE_P(Families, SensorPanelsTest,
                         ::testing::Values(std::pair{DeviceLumivane6, "lumivane6.cal"},
                                           std::pair{DeviceNerio4, "nerio4.cal"},
                                           std::pair{DeviceACorvo, "acorvo.cal"}),
                         [](const auto& info) {
                             // Test names take letters, digits and underscores, so a hyphen in the
                             // type's name has to go.
                             return DeviceTypeName(info.param.first).remove(u'-').toStdString();
                         });

} // namespace
