#pragma once
// One window (slot 0) that changes sensor while its companions are open:
// sensor A, a Nerio-2 N20107 with two casts, serves Com 1, and sensor B, a
// Lumivane-2 L21044 that can delete single casts and holds three, serves
// Com 2. The window's own tick runs every 20 ms (losses are taken and told
// as the program tells them), connections go through the connect dialog's
// steps with the calibration read out of the sensor (the fixture's file of
// its model stands for what the sensor sends), and the window's view
// answers the question about an earlier sensor's data with Yes, closing its
// logs, and counts the connect dialogs it is asked to show (it shows none).

#include "app/WindowTick.h"
#include "calibration/CalibrationDataClass.h"
#include "filecommands/LogFiles.h"
#include "instdialogs/DisconnectCommand.h"
#include "instrument/WindowContext.h"
#include "instrument/WindowView.h"
#include "instrument/connection/ConnectAttempt.h"
#include "instrument/link/SerialPorts.h"
#include "instrument/link/WindowLogs.h"
#include "support/FakeUserServices.h"
#include "support/SimulatedSensor.h"
#include "support/TestEnvironment.h"
#include "support/instrument/ConnectionFixture.h"
#include "support/instrument/QuestionAnsweringView.h"
#include "support/instrument/SensorWindows.h"
#include "util/RememberedFolders.h"
#include "util/SettingsStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class CompanionWindowFixture {
public:
    static constexpr int Slot = 0;
    static inline const QString SerialA = QStringLiteral("N20107");
    static inline const QString SerialB = QStringLiteral("L21044");

    // Both sensors serve; A is the window's.
    ::testing::AssertionResult StartWithA()
    {
        ClearAllSettings();
        if (!folder.isValid())
            return ::testing::AssertionFailure() << "no temporary folder";
        SaveSetting("App", "TempPath", folder.path() + "/");
        SavePath = folder.path() + u'/'; // where the download dialog puts files first
        ResetWindow(Slot);
        a = std::make_unique<SimulatedSensor>(DeviceNerio2);
        a->SetSerial(SerialA);
        a->WithConversation([](SensorConversation& sensor) { sensor.SetCasts({{1, 30}, {2, 40}}); });
        b = std::make_unique<SimulatedSensor>(DeviceLumivane2);
        b->SetSerial(SerialB);
        b->SetConfig(QStringLiteral("F"));
        b->WithConversation([](SensorConversation& sensor) { sensor.SetCasts({{1, 20}, {2, 25}, {3, 30}}); });
        for (SimulatedSensor* sensor : {a.get(), b.get()}) {
            if (!sensor->Start())
                return ::testing::AssertionFailure() << sensor->ErrorText().toStdString();
        }
        ports =
            std::make_unique<ScopedPortTable>(QMap<int, QString>{{1, a->DevicePath()}, {2, b->DevicePath()}});
        view.window = &Window(Slot);
        Window(Slot).SetView(&view);
        QObject::connect(&ticks, &QTimer::timeout, [] { RunWindowTick(Slot); });
        ticks.start(20);
        return Connect(1);
    }
    void Stop()
    {
        ticks.stop();
        WindowContext& window = Window(Slot);
        CloseRawLog(window.Record.Files);
        CloseDatLog(window.Record.Files);
        window.SetView(nullptr);
        ClosePort(window);
        ResetWindow(Slot);
        ports.reset();
        a.reset();
        b.reset();
        SavePath.clear();
        ClearAllSettings();
    }

    // The window connects to the sensor on the port as the connect dialog's
    // Connect does.
    ::testing::AssertionResult Connect(int port)
    {
        RecordingConnectView dialog;
        dialog.port = PortName(int16_t(port));
        dialog.ports = {dialog.port};
        dialog.loadCalibration = true;
        dialog.readOut = [](WindowContext& window) {
            CalibrationDataClass read;
            read.SetSourceFile(TestDataPath(window.Record.Instrument.DeviceType == DeviceNerio2
                                                ? "cal/nerio2.cal"
                                                : "cal/lumivane2.cal"));
            window.Record.Calibration->Copy(read);
            return true;
        };
        const ConnectResult result = DoConnect(Window(Slot), dialog, false);
        if (result.outcome != ConnectOutcome::Connected || !Window(Slot).OnPort.IsOwnSensor())
            return ::testing::AssertionFailure()
                   << "not connected to Com " << port << ": " << result.messages.join(u'|').toStdString();
        return ::testing::AssertionSuccess();
    }
    // Instrument > Disconnect (a stopped Nerio is asked nothing first).
    void Disconnect() { DisconnectCommand(Window(Slot), nullptr); }
    // The window logs what its sensor sends, as Start has it log.
    ::testing::AssertionResult OpenLogs()
    {
        if (OpenDataFiles(Window(Slot), QStringLiteral("raw"), true) != 1 ||
            !LogsOpen(Window(Slot).Record.Files))
            return ::testing::AssertionFailure() << "the window's logs did not open";
        return ::testing::AssertionSuccess();
    }
    // A's cable comes loose; true once the window has taken the loss and the
    // message about it has been shown.
    bool LoseA()
    {
        using namespace std::chrono_literals;
        a->HangUp();
        return TakeLoss();
    }
    bool TakeLoss()
    {
        using namespace std::chrono_literals;
        return PollUntil(
            [&] {
                QCoreApplication::processEvents();
                return Window(Slot).Record.State == StateConnectionLost && !user.messages().isEmpty();
            },
            10s);
    }

    static InstrumentIdentity Identity(DeviceType type, const QString& serial)
    {
        InstrumentIdentity sensor;
        sensor.DeviceType = type;
        sensor.Serial = serial;
        return sensor;
    }

    FakeUserServices user;
    QTemporaryDir folder;
    std::unique_ptr<SimulatedSensor> a;
    std::unique_ptr<SimulatedSensor> b;
    std::unique_ptr<ScopedPortTable> ports;
    HandingOverView view;
    QTimer ticks;
};
