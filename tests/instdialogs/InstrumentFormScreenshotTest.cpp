// The sensor-link dialogs rendered as a person sees them, at the system's
// font and at one half again as large: nothing may be cut off or overlap, and
// the pictures are kept in build/<type>/screenshots/ for a person to look at.

#include "calibration/CalibrationDataClass.h"
#include "instdialogs/forms/BaudRateForm.h"
#include "instdialogs/forms/CalReminderForm.h"
#include "instdialogs/forms/ConnectForm.h"
#include "instdialogs/forms/ResetForm.h"
#include "instdialogs/forms/SampleOptionsForm.h"
#include "instdialogs/forms/TransferFilesForm.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/CalReminder.h"
#include "support/FakeSerialLink.h"
#include "support/FormCheck.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"
#include "util/DateUtils.h"
#include "util/StringQueue.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct FormCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

const double ScreenshotDay = DateSerial(2024, 6, 15);

// A window connected to a sensor of that type at that rate.
std::unique_ptr<QWidget> BaudDialog(DeviceType deviceType, int32_t rate)
{
    Window(0).Record.Instrument.DeviceType = deviceType;
    Window(0).Record.BaudRate = rate;
    return std::make_unique<BaudRateForm>(Window(0));
}

// The sampling options of a sensor of that type as read from it.
std::unique_ptr<QWidget> SamplingDialog(DeviceType deviceType, const QString& config)
{
    InstrumentRecord& record = Window(0).Record;
    record.Instrument.DeviceType = deviceType;
    record.Instrument.Config = config;
    EnsureCalibration(record).Setlambda(6, deviceType == DeviceLumivane6 ? 470 : 0);
    EnsureCalibration(record).Setlambda(7, deviceType == DeviceLumivane6 ? 700 : 0);
    record.Sampling.Period = 0.25f;
    record.Sampling.StartDelay = 3600;
    record.Sampling.ModeOn = true;
    record.Sampling.BurstLength = 120;
    record.Sampling.BurstCycle = 60;
    record.Sampling.WarmupTime = 10;
    record.Sampling.Total = 720;
    record.Sampling.Enabled = true;
    record.Sampling.CloseTime = 6;
    record.Sampling.DirectionCW = true;
    record.Sampling.FL1Status = 2;
    record.Sampling.FL2Status = 0;
    auto form = std::make_unique<SampleOptionsForm>(Window(0));
    SampleLoadOutcome read;
    read.received = true;
    read.fluorescenceRead = true;
    form->ShowLoaded(read);
    return form;
}

// Who holds the window once its download dialog is open.
enum class Holder { ItsSensor, AnotherSensor, Nobody };

// The download dialog of the window's sensor of that type, its directory
// arriving; then the window held as given.
std::unique_ptr<QWidget> TransferDialog(DeviceType deviceType, const QString& config,
                                        Holder holder = Holder::ItsSensor)
{
    InstrumentRecord& record = Window(0).Record;
    record.Instrument.DeviceType = deviceType;
    record.Instrument.Model = DeviceTypeName(deviceType);
    record.Instrument.Serial =
        deviceType == DeviceNerio4 ? QStringLiteral("N40918") : QStringLiteral("LV6-0123");
    record.Instrument.Config = config;
    Window(0).OnPort.SensorBecameOwn(record.Instrument);
    StringQueue& queue = EnsureDirQueue(record);
    queue.Add("Cast  Start             Duration  Lines");
    for (int cast = 1; cast <= 4; ++cast)
        queue.Add(QStringLiteral("%1  07/01/19 13:00:00  %2  %2").arg(cast, 4).arg(cast * 1200, 8));
    queue.Add("Free memory: 7999600 bytes");
    auto form = std::make_unique<TransferFilesForm>(Window(0));
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    if (holder != Holder::ItsSensor) {
        form->ReadDirectory(); // listed, and the load ends a second later
        Window(0).OnPort.PortClosed();
        if (holder == Holder::AnotherSensor) {
            InstrumentIdentity other;
            other.DeviceType = DeviceLumivane2;
            other.Serial = QStringLiteral("L21044");
            Window(0).OnPort.SensorBecameOwn(other);
        }
        emit Window(0).ConnectionMenusChanged();
    }
    return form;
}

const FormCase Forms[] = {
    {"TransferFilesForm_Nerio4", [] { return TransferDialog(DeviceNerio4, ""); }},
    {"TransferFilesForm_Lumivane6", [] { return TransferDialog(DeviceLumivane6, ""); }},
    {"TransferFilesForm_another_sensor",
     [] { return TransferDialog(DeviceNerio4, "", Holder::AnotherSensor); }},
    {"TransferFilesForm_sensor_gone", [] { return TransferDialog(DeviceNerio4, "", Holder::Nobody); }},
    {"SampleOptionsForm_Lumivane6_shutter", [] { return SamplingDialog(DeviceLumivane6, "T1"); }},
    {"SampleOptionsForm_Lumivane2", [] { return SamplingDialog(DeviceLumivane2, ""); }},
    {"SampleOptionsForm_cCorvo", [] { return SamplingDialog(DeviceCCorvo, ""); }},
    {"SampleOptionsForm_Nerio4", [] { return SamplingDialog(DeviceNerio4, ""); }},
    {"SampleOptionsForm_loading", [] { return std::make_unique<SampleOptionsForm>(Window(0)); }},
    {"BaudRateForm_Lumivane", [] { return BaudDialog(DeviceLumivane6, 19200); }},
    {"BaudRateForm_Corvo", [] { return BaudDialog(DeviceCCorvo, 9600); }},
    {"CalReminderForm",
     [] {
         return std::make_unique<CalReminderForm>(
             "LV6-0123", CalReminderMessage(ScreenshotDay - 1234, ScreenshotDay), ScreenshotDay);
     }},
    {"ResetForm", [] { return std::make_unique<ResetForm>(Window(0), [] {}); }},
    {"ConnectForm", [] { return std::make_unique<ConnectForm>(Window(0)); }},
    {"ConnectForm_connected",
     [] {
         auto form = std::make_unique<ConnectForm>(Window(0));
         Window(0).OnPort.SensorBecameOwn(Window(0).Record.Instrument);
         InstInfo(0).Instrument.DeviceType = DeviceLumivane6;
         form->UpdateStatus();
         return form;
     }},
    {"ResetForm_open_port",
     [] {
         Window(0).Link().SetCommPort(3);
         Window(0).Link().SetPortOpen(true);
         return std::make_unique<ResetForm>(Window(0), [] {});
     }},
};

TEST(InstrumentFormScreenshotTest, DialogsLayOutCleanlyAtTwoFontSizes)
{
    ScopedFakeSerialLinks links({1, 3, 12});
    for (const FormCase& form : Forms) {
        QSize normalSize;
        for (const double scale : {1.0, 1.5}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x font").arg(form.name).arg(scale).toStdString());
            ResetWindow(0);
            ScopedFontScale font(scale);
            const std::unique_ptr<QWidget> shown = form.make();
            shown->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
            EXPECT_EQ(LayoutFaults(shown.get()), QStringList());
            // The title bar shows the whole caption (in bold, as title bars
            // draw it), with room for the icon and three buttons beside it:
            // some seven times the font's height where a title bar with
            // those cut "Change Baud Rate" to "Chang... Rate".
            QFont bold = shown->font();
            bold.setBold(true);
            EXPECT_GE(shown->width(), QFontMetrics(bold).horizontalAdvance(shown->windowTitle()) +
                                          7 * QFontMetrics(shown->font()).height())
                << shown->width();
            const QString picture =
                SaveFormPicture(shown.get(), QStringLiteral("%1@%2x").arg(form.name).arg(scale));
            EXPECT_FALSE(picture.isEmpty());
            if (scale == 1.0)
                normalSize = shown->size();
            else
                EXPECT_GT(shown->width(), normalSize.width());
            shown->close();
        }
    }
    ResetWindow(0);
    ClearAllSettings(); // the reminder's close stored a date
}

} // namespace
