// The copy a window keeps of the calibration read out of its sensor is its
// own: two windows reading out two sensors keep two copies, the last
// calibration file names the newest, and a header that names a window's
// copy names its own sensor's calibration.

#include "LogFilesFixture.h"

#include "calibration/CalFile.h"
#include "filecommands/LogFiles.h"
#include "instrument/WindowCalibration.h"
#include "support/SimulatedSensorCalibration.h"

namespace {

struct WindowSensor {
    int slot;
    DeviceType type;
    const char* serial;
};

class WindowCalibrationCopyTest : public LogFilesFixture {
protected:
    void TearDown() override
    {
        Window(1).ResetForNewWindow();
        CalFile.clear();
        LogFilesFixture::TearDown();
    }
};

// The calibration in the file, as the program reads it.
CalibrationDataClass Loaded(const QString& path)
{
    CalibrationDataClass loaded;
    EXPECT_TRUE(loaded.SetSourceFile(path).ok) << path.toStdString();
    return loaded;
}

// The value of a header line "key=value" in the text, "" when none.
QString HeaderValue(const QByteArray& bytes, const QString& key)
{
    for (const QString& line : QString::fromLatin1(bytes).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return QString();
}

TEST_F(WindowCalibrationCopyTest, TwoWindowsReadingOutTwoSensorsKeepACopyEach)
{
    const WindowSensor sensors[] = {{0, DeviceNerio4, "N40918"}, {1, DeviceLumivane4, "L4030222"}};
    Window(1).ResetForNewWindow();
    for (const WindowSensor& s : sensors) {
        InstrumentRecord& record = Window(s.slot).Record;
        record.Instrument.DeviceType = s.type;
        record.Instrument.Serial = QString::fromLatin1(s.serial);
        const SimulatedCalibration read(s.type, QString::fromLatin1(s.serial));
        ASSERT_TRUE(KeepSensorCalibration(Window(s.slot), read.Calibration()).ok);
    }

    const QString folder = GetTempFolder();
    const QString instance = QString::number(InstanceNumber);
    const QString copies[] = {folder + "temp" + instance + "0.cal", folder + "temp" + instance + "1.cal"};
    EXPECT_EQ(CalFile.toStdString(), copies[1].toStdString())
        << "the newest copy is the last calibration file";
    for (const WindowSensor& s : sensors) {
        SCOPED_TRACE(s.serial);
        const QString copy = EnsureCalibration(Window(s.slot).Record).SavedFile();
        EXPECT_EQ(copy.toStdString(), copies[s.slot].toStdString());
        const CalibrationDataClass kept = Loaded(copy);
        EXPECT_EQ(kept.DeviceType, s.type);
        EXPECT_EQ(kept.SerialNum.toStdString(), s.serial);
    }

    // The user takes the calibration the window offers for a file (its
    // copy), and the window logs: its header names the copy, which holds its
    // own sensor's calibration.
    for (const WindowSensor& s : sensors) {
        SCOPED_TRACE(s.serial);
        WindowContext& window = Window(s.slot);
        ASSERT_TRUE(LoadCalFileForWindow(EnsureCalibration(window.Record).SavedFile(), window, true).ok);
        ASSERT_EQ(OpenDataFiles(window, QStringLiteral("raw"), true), 1);
        const LogFileSet& files = window.Record.Files;
        for (const QString& log : {files.RawTempFile, files.DatTempFile}) {
            const QString source = HeaderValue(ReadBytes(log), QStringLiteral("CalSource"));
            EXPECT_EQ(source.toStdString(), copies[s.slot].toStdString()) << log.toStdString();
            EXPECT_EQ(Loaded(source).SerialNum.toStdString(), s.serial) << log.toStdString();
        }
        CloseDataFiles(window, true);
    }
}

} // namespace
