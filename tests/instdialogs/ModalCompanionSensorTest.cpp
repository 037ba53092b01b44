// The sampling options, clock and baud dialogs are modal: while one is open
// the window can lose its sensor (a cable comes loose) but connect no other.
// Each works for the window's own sensor when it opened: once that sensor
// is gone, every button that would ask it says so and sends nothing, and no
// connect dialog is offered for it (through which another sensor could
// take the settings meant for this one).

#include "instdialogs/SampleOptionsApply.h"
#include "instdialogs/forms/BaudRateForm.h"
#include "instdialogs/forms/SampleOptionsForm.h"
#include "instdialogs/forms/SetTimeDateForm.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/LostConnection.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/instrument/SensorWindows.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int Slot = 4;

struct CountingView : WindowView {
    int ShowConnectDialog() override
    {
        ++connectDialogs;
        return AnswerCancel;
    }
    int connectDialogs = 0;
};

// The window with its port open to its own sensor, stopped, and the view.
void ConnectWindow(WindowContext& window, WindowView& view, DeviceType type, const QString& serial)
{
    ResetWindow(window.Slot());
    window.SetView(&view);
    window.Link().SetCommPort(1);
    window.Link().SetSettings("19200,N,8,1");
    window.Link().SetPortOpen(true);
    window.Record.CommPort = 1;
    window.Record.BaudRate = 19200;
    window.Record.Instrument.DeviceType = type;
    window.Record.Instrument.Model = DeviceTypeName(type);
    window.Record.Instrument.Serial = serial;
    window.Record.State = StateStopped;
}

TEST(ModalCompanionSensorTest, AfterItsSensorWentEachButtonSaysSoAndSendsNothing)
{
    const QString gone = "The Lumivane-2 L21044 is not connected.  Nothing was sent.";
    const struct {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>(WindowContext&)> open;
        // Every button that asks the sensor, pressed.
        std::function<void(QDialog&)> press;
        QStringList told;
    } cases[] = {
        {"Sampling Options",
         [](WindowContext& window) {
             auto form = std::make_unique<SampleOptionsForm>(window);
             SampleLoadOutcome read;
             read.received = true;
             form->ShowLoaded(read); // the sensor's settings were read: Apply may go
             return form;
         },
         [](QDialog& form) {
             form.findChild<QPushButton*>("ApplyButton")->click();
             form.findChild<QPushButton*>("ReloadButton")->click();
         },
         {gone, gone}},
        {"Set Instrument Time & Date",
         [](WindowContext& window) { return std::make_unique<SetTimeDateForm>(window, 50); },
         [](QDialog& form) { static_cast<SetTimeDateForm&>(form).SetTimeClicked(); },
         {gone}},
        {"Change Baud Rate",
         [](WindowContext& window) { return std::make_unique<BaudRateForm>(window); },
         [](QDialog& form) {
             for (QPushButton* button : form.findChildren<QPushButton*>()) {
                 if (button->text() == "OK")
                     button->click();
             }
         },
         {gone}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        ScopedFakeSerialLinks links;
        FakeUserServices user;
        CountingView view;
        WindowContext& window = Window(Slot);
        ConnectWindow(window, view, DeviceLumivane2, "L21044");
        window.OnPort.SensorBecameOwn(window.Record.Instrument);
        const std::unique_ptr<QDialog> form = c.open(window);
        window.OutgoingText.clear(); // what the dialog asked as it opened
        AsFake(window.Link()).TakeWritten();

        // The cable comes loose; the window's tick takes the loss.
        AsFake(window.Link()).Vanish();
        ASSERT_FALSE(TakeLostConnection(window).loss.ok);
        ASSERT_FALSE(window.OnPort.IsOwnSensor());

        c.press(*form);
        EXPECT_EQ(user.messages(), c.told);
        EXPECT_EQ(window.OutgoingText, QString());
        EXPECT_EQ(AsFake(window.Link()).Written(), QByteArray());
        EXPECT_EQ(view.connectDialogs, 0);
        window.SetView(nullptr);
        ResetWindow(Slot);
    }
}

// The Lumivane-6's cable comes loose while Apply asks about time-sharing:
// answered Yes all the same, none of the settings waits to go out to the
// next sensor on the port, and the dialog says its sensor is gone.
TEST(ModalCompanionSensorTest, ASensorGoneDuringTheTimeShareQuestionGetsNothing)
{
    ScopedFakeSerialLinks links;
    FakeUserServices user;
    CountingView view;
    WindowContext& window = Window(Slot);
    ConnectWindow(window, view, DeviceLumivane6, "LV6-0123");
    window.Record.Sampling.Period = 1;
    window.Record.Sampling.FL1Status = FlModeTimeShare;
    window.OnPort.SensorBecameOwn(window.Record.Instrument);
    SampleOptionsForm form(window);
    SampleLoadOutcome read;
    read.received = true;
    read.fluorescenceRead = true;
    form.ShowLoaded(read);
    form.findChild<QLineEdit*>("RateBox_1")->setText("0.2"); // shorter than time-sharing allows

    user.OnQuestion([&](const QString&) {
        AsFake(window.Link()).Vanish();
        TakeLostConnection(window);
    });
    user.QueueAnswers({AnswerYes});
    form.findChild<QPushButton*>("ApplyButton")->click();
    user.OnQuestion({});
    EXPECT_EQ(user.questionTexts(), QStringList{TimeShareQuestion});
    EXPECT_EQ(window.OutgoingText, QString());
    EXPECT_EQ(user.messages(), QStringList{"The Lumivane-6 LV6-0123 is not connected.  Nothing was sent."});
    EXPECT_EQ(view.connectDialogs, 0);
    window.SetView(nullptr);
    ResetWindow(Slot);
}

} // namespace
