#pragma once
// Window 0 talking to a simulated sensor with two casts in its memory (cast 1
// of 30 lines, cast 2 of 40), the window's calibration loaded, its tick
// running and time running ten times as fast; the download dialog opened
// with the sensor's directory loaded, and the casts downloaded through its
// controls. The download tests share it.

#include "app/WindowTick.h"
#include "instdialogs/forms/TransferFilesForm.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "support/FakeUserServices.h"
#include "support/ManualSteadyClock.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

class CastDownloadFixture {
public:
    // The sensor of that model serves window 0 (the calibration of the
    // Lumivane-6 or of the Nerio-4).
    void StartSensor(DeviceType model)
    {
        using namespace std::chrono_literals;
        ClearAllSettings();
        ASSERT_TRUE(folder.isValid());
        sensors = std::make_unique<SensorWindows>(std::initializer_list<DeviceType>{model});
        ASSERT_TRUE(sensors->Started()) << sensors->Error().toStdString();
        const QString calName = model == DeviceLumivane6 ? "cal/lumivane6.cal" : "cal/nerio4.cal";
        const OperationResult loaded = LoadCalFileForWindow(TestDataPath(calName), Window(0), false);
        ASSERT_TRUE(loaded.ok) << loaded.message.toStdString();
        InstInfo(0).CalLoaded = true; // as the main window marks a loaded calibration
        Sim().SetCastPace(5ms);
        Sim().WithConversation([](SensorConversation& sensor) { sensor.SetCasts({{1, 30}, {2, 40}}); });
        // The window's tick, and time that runs ten times as fast.
        QObject::connect(&ticks, &QTimer::timeout, [this] {
            clock.Advance(500);
            RunWindowTick(0);
        });
        ticks.start(50);
    }
    void StopSensor()
    {
        ticks.stop();
        if (QObject* form = Window(0).Companions.Download.data())
            delete form;
        ResetWindow(0);
        sensors.reset();
        ClearAllSettings();
    }

    SimulatedSensor& Sim() { return sensors->Sim(0); }
    // The files' names start with it: Run1.raw, Run1.dat, Run2.raw, ...
    QString Base() const { return folder.filePath("Run"); }

    // The dialog, once it shows the sensor's directory.
    TransferFilesForm* OpenLoaded()
    {
        using namespace std::chrono_literals;
        TransferCommand(Window(0), nullptr);
        auto* form = qobject_cast<TransferFilesForm*>(Window(0).Companions.Download.data());
        EXPECT_TRUE(form);
        if (form) {
            EXPECT_TRUE(PollUntil([&] { return Label(form, "Status") == " Loaded"; }, 10s));
        }
        return form;
    }
    static QString Label(QWidget* form, const char* name)
    {
        return form->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    static QPushButton* Button(QWidget* form, const char* name)
    {
        return form->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Selects every cast, names the files and presses Download; the download
    // has run when the click returns.
    void DownloadAll(TransferFilesForm* form)
    {
        form->findChild<QTreeWidget*>("DirList")->selectAll();
        form->findChild<QLineEdit*>("FileName_text")->setText(Base());
        Button(form, "transfer_button")->click();
    }
    // The cast's lines as the sensor sends them.
    QByteArray CastBytes(int number)
    {
        QStringList lines;
        Sim().WithConversation([&](SensorConversation& sensor) { lines = sensor.CastLines(number); });
        return (lines.join("\r\n") + "\r\n").toLatin1();
    }

    FakeUserServices user;
    ManualSteadyClock clock;
    QTemporaryDir folder;
    std::unique_ptr<SensorWindows> sensors;
    QTimer ticks;
};
