#pragma once
// A window connecting to a simulated sensor on port 1, for the tests of the
// connection and of the connect dialog: the window's tick runs every 20 ms,
// the dialog is a recording view (which reads no calibration out of the
// sensor unless the test says how), and calibration fixtures can be loaded
// into the window.

#include "support/instrument/SensorWindows.h"

#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectView.h"
#include "instrument/connection/ConnectionCompletion.h"
#include "instrument/link/SerialPorts.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The dialog as the tests see it: chosen port and baud rate, every status
// text shown, and the user's word from queues (when they run out: give up).
class RecordingConnectView : public ConnectView {
public:
    QString PortText() const override { return port; }
    QString BaudText() const override { return baud; }
    bool LoadCalibrationChecked() const override { return loadCalibration; }
    QStringList ListedPorts() const override { return ports; }
    void SetStatusText(const QString& text) override { statuses << text; }
    void ShowPort(const QString& port) override { probed << port; }
    void ShowBaud(int32_t baud) override { probed << QString::number(baud); }
    void ClearLoadCalibration() override { loadCalibration = false; }
    void CloseDialog() override { closed = true; }
    bool TryReadOutAgain() override
    {
        ++readOutRetriesAsked;
        return !readOutRetries.isEmpty() && readOutRetries.takeFirst();
    }
    // The test's read-out; none (the fixture's default) reads nothing and
    // fails.
    bool ReadCalibrationOut(WindowContext& window) override { return readOut && readOut(window); }
    SerialMismatchChoice ChooseOnSerialMismatch(const QString& sensorSerial,
                                                const QString& calibrationSerial) override
    {
        mismatches << sensorSerial + u'/' + calibrationSerial;
        return mismatchChoices.isEmpty() ? SerialMismatchChoice::Stop : mismatchChoices.takeFirst();
    }

    QString port = QStringLiteral("Com 1");
    QString baud = QStringLiteral("19200");
    bool loadCalibration = false;
    QStringList ports{QStringLiteral("Com 1")};
    QStringList statuses;
    QStringList probed; // the baud rate and the port each probe showed, in order
    bool closed = false;
    QList<bool> readOutRetries;
    int readOutRetriesAsked = 0;
    QList<SerialMismatchChoice> mismatchChoices;
    QStringList mismatches; // "sensor serial/calibration serial", as asked
    std::function<bool(WindowContext&)> readOut;
};

class ConnectionFixture : public ::testing::Test {
protected:
    static constexpr int Slot = 1;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SaveSetting("App", "TempPath", dir.path() + "/");
        ResetWindow(Slot);
        // The window's tick, while the connection waits.
        QObject::connect(&tick, &QTimer::timeout, [] { TestTick(Slot); });
        tick.start(20);
    }
    void TearDown() override
    {
        tick.stop();
        ClosePort(Window(Slot));
        ResetWindow(Slot);
        CalFile.clear();
        ClearAllSettings();
    }

    // A sensor of the model on port 1.
    SimulatedSensor& Sensor(DeviceType model)
    {
        ports.reset(); // port tables nest: the old one ends first
        sensor = std::make_unique<SimulatedSensor>(model);
        EXPECT_TRUE(sensor->Start()) << sensor->ErrorText().toStdString();
        ports = std::make_unique<ScopedPortTable>(QMap<int, QString>{{1, sensor->DevicePath()}});
        return *sensor;
    }

    // The window holds the calibration of the fixture, loaded and typed.
    void LoadWindowCalibration(const char* fixture)
    {
        const QString path = dir.filePath(QString::fromLatin1(fixture).section(u'/', -1));
        QFile::copy(TestDataPath(fixture), path);
        ASSERT_TRUE(LoadCalFileForWindow(path, Window(Slot), true));
    }

    // Connections read calibrations out as the program does.
    void UseTheFamilysReadOut() { view.readOut = ReadCalibrationOfFamily; }

    InstrumentRecord& Record() { return InstInfo(Slot); }
    CalibrationDataClass& Calibration() { return EnsureCalibration(Record()); }

    QTemporaryDir dir;
    QTimer tick;
    FakeUserServices user;
    RecordingConnectView view;
    std::unique_ptr<SimulatedSensor> sensor;
    std::unique_ptr<ScopedPortTable> ports;
};
