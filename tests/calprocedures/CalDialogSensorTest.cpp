// The calibration dialog works for the sensor that was the window's own when
// it loaded: A, an a-Corvo AV150501 on Com 1. Whatever happens to the window
// while the dialog is open (another a-Corvo, AV150502 on Com 2, connected
// after a Disconnect, the window handed over to it, A back, A's cable coming
// loose while the dialog is idle or while a dark-offset run waits for a
// sample), each row states what the dialog shows then, and what A and B
// hear while each of its buttons that would ask a sensor is pressed: From
// Instrument and To Instrument (their actions run where the buttons are
// disabled), and the runs of the dark offsets and of the mu procedure's
// gain search (started even where their buttons are disabled, as a click
// would start them, and stopped once a sensor was asked something); and
// whether a data line of the window's sensor reaches the dialog, and
// closing the dialog sends anything. The window's link is the in-memory
// one, each sensor answers as it would, and the steady clock runs a hundred
// times as fast.

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/forms/CalMasterForm.h"
#include "calprocedures/forms/GainTabForm.h"
#include "calprocedures/forms/MuTabForm.h"
#include "calprocedures/forms/OffsetTabForm.h"
#include "chartcontrol/ChartControl.h"
#include "filecommands/LogFiles.h"
#include "instdialogs/DisconnectCommand.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectAttempt.h"
#include "instrument/connection/LostConnection.h"
#include "instrument/link/LinkTick.h"
#include "instrument/link/SerialPorts.h"
#include "instrument/link/WindowLogs.h"
#include "processing/LineDecoder.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/FormCheck.h"
#include "support/ManualSteadyClock.h"
#include "support/SimulatedSensorConversation.h"
#include "support/TestEnvironment.h"
#include "support/instrument/ConnectionFixture.h"
#include "support/instrument/QuestionAnsweringView.h"
#include "support/instrument/SensorWindows.h"
#include "util/SettingsStore.h"
#include "util/SteadyClock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr int Slot = 3;

enum class Happening {
    OtherSensorAfterDisconnect,
    HandedOverToOtherSensor,
    SameSensorBack,
    LossWhileIdle,
    LossWhileRunning,
};

class CalDialogSensorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ClearAllSettings();
        SaveSetting("App", "TempPath", dir.path() + "/");
        ResetWindow(Slot);
        WindowContext& window = Window(Slot);
        window.Plot.Chart = &chart;
        view.window = &window;
        window.SetView(&view);
        a.SetSerial("AV150501");
        b.SetSerial("AV150502");
        QObject::connect(&tick, &QTimer::timeout, [this] { Tick(); });
        tick.start(1);
    }
    void TearDown() override
    {
        tick.stop();
        if (dialog)
            dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowContext& window = Window(Slot);
        CloseRawLog(window.Record.Files);
        CloseDatLog(window.Record.Files);
        window.SetView(nullptr);
        ResetWindow(Slot);
        ClearAllSettings();
    }

    // The window connects to the sensor on the port as the connect dialog's
    // Connect does, reading its calibration.
    ::testing::AssertionResult Connect(int port)
    {
        WindowContext& window = Window(Slot);
        AsFake(window.Link()).OnOutput([this](const QByteArray& bytes) { Answer(bytes); });
        RecordingConnectView connect;
        connect.port = PortName(int16_t(port));
        connect.ports = {connect.port};
        connect.loadCalibration = true;
        connect.readOut = [this, port](WindowContext& w) {
            w.Record.Calibration->Copy((port == 1 ? a : b).Calibration().Calibration());
            return true;
        };
        const ConnectResult result = DoConnect(window, connect, false);
        if (result.outcome != ConnectOutcome::Connected || !window.OnPort.IsOwnSensor())
            return ::testing::AssertionFailure() << result.messages.join(u'|').toStdString();
        return ::testing::AssertionSuccess();
    }

    QPushButton* Button(const char* name) const
    {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QString Text(const char* name) const
    {
        const auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("(no label)");
    }

    // A run started (as a click starts it, even on a disabled button), until
    // its stop is pressed once a sensor was asked something (or, when none
    // is asked anything, until it ends).
    void RunAndStop(const char* start, const char* stop)
    {
        Button(start)->setVisible(true);
        Button(start)->setEnabled(true);
        afterTick = [this, stop] {
            if (!heardBy.value(1).isEmpty() || !heardBy.value(2).isEmpty()) {
                Button(stop)->click();
                afterTick = nullptr;
            }
        };
        Button(start)->click();
        afterTick = nullptr;
    }

    void Answer(const QByteArray& bytes)
    {
        const int port = Window(Slot).Link().CommPort();
        pending += QString::fromLatin1(bytes);
        qsizetype end;
        while ((end = pending.indexOf(u'\r')) >= 0) {
            const QString line = pending.left(end);
            pending.remove(0, end + 1);
            heardBy[port] << line;
            const QByteArray answer = (port == 1 ? a : b).Answer(line);
            if (!answer.isEmpty())
                AsFake(Window(Slot).Link()).Receive(answer);
        }
    }

    void Tick()
    {
        WindowContext& window = Window(Slot);
        const LostConnectionResult loss = TakeLostConnection(window);
        if (!loss.loss.message.isEmpty())
            told << loss.loss.message;
        RunLinkTick(window, [](const OperationResult&) {}, {});
        while (window.Queue.size() > 0) {
            RawSample sample{};
            LineType type{};
            if (DecodeDataLine(window.Queue.GetNext().Text, window.Record.Instrument.DeviceType, sample,
                               type))
                emit window.LineDecoded(type, sample);
        }
        clock.Advance(100);
        if (afterTick) {
            const std::function<void()> act = afterTick;
            act();
        }
    }

    ScopedFakeSerialLinks links{{1, 2}};
    FakeUserServices user;
    ManualSteadyClock clock;
    QTemporaryDir dir;
    ChartControl chart;
    HandingOverView view;
    SensorConversation a{DeviceACorvo};
    SensorConversation b{DeviceACorvo};
    QMap<int, QStringList> heardBy; // by port
    QStringList told;               // what the window's tick told
    QString pending;
    QTimer tick;
    std::function<void()> afterTick;
    QPointer<CalMasterForm> dialog;
};

TEST_F(CalDialogSensorTest, TheDialogAsksOnlyTheSensorItLoadedWithWhileItIsTheWindows)
{
    const QString belongs = "This dialog belongs to the a-Corvo AV150501; the window now holds another "
                            "sensor, the a-Corvo AV150502.";
    const QString notConnected = "The a-Corvo AV150501 is not connected.";
    struct Row {
        const char* what;
        Happening happening;
        QString note; // under the tabs; "" hidden
        bool asks;    // From/To Instrument and both Starts enabled
        bool lossTold;
        // While every button is pressed.
        QStringList told;
        bool aHeardTheRuns; // the first requests of both runs
    };
    const Row rows[] = {
        {"Disconnect, then AV150502 connected",
         Happening::OtherSensorAfterDisconnect,
         belongs,
         false,
         false,
         {belongs, belongs},
         false},
        {"the window, logging A, handed over to AV150502",
         Happening::HandedOverToOtherSensor,
         belongs,
         false,
         false,
         {belongs, belongs},
         false},
        {"Disconnect, then A connected again", Happening::SameSensorBack, "", true, false, {}, true},
        {"A's cable loose while the dialog is idle",
         Happening::LossWhileIdle,
         notConnected,
         false,
         true,
         {"No instrument is connected. Close the calibration dialog box and connect to an instrument.",
          "Cannot send data because no instrument is connected."},
         false},
        {"A's cable loose while the dark offsets wait for a sample",
         Happening::LossWhileRunning,
         notConnected,
         false,
         true,
         {"No instrument is connected. Close the calibration dialog box and connect to an instrument.",
          "Cannot send data because no instrument is connected."},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(Connect(1));
        if (row.happening == Happening::HandedOverToOtherSensor) {
            ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), false), 1);
        }
        dialog = new CalMasterForm(Window(Slot));
        dialog->Run().CheckIntervalMs = 1;
        ASSERT_TRUE(Button("OffsetStartButton")->isEnabled());
        EXPECT_TRUE(Text("SensorNote").isEmpty());

        switch (row.happening) {
        case Happening::OtherSensorAfterDisconnect:
        case Happening::HandedOverToOtherSensor:
            DisconnectCommand(Window(Slot), nullptr);
            ASSERT_TRUE(Connect(2));
            break;
        case Happening::SameSensorBack:
            DisconnectCommand(Window(Slot), nullptr);
            ASSERT_TRUE(Connect(1));
            break;
        case Happening::LossWhileIdle:
            AsFake(Window(Slot).Link()).Vanish();
            ASSERT_TRUE(PollUntil([&] { return !told.isEmpty(); }, 5s));
            break;
        case Happening::LossWhileRunning: {
            heardBy.clear();
            int64_t lostAt = 0;
            afterTick = [this, &lostAt] {
                if (!heardBy.value(1).isEmpty()) {
                    AsFake(Window(Slot).Link()).Vanish();
                    lostAt = SteadyClockMs();
                    afterTick = nullptr;
                }
            };
            Button("OffsetStartButton")->click();
            afterTick = nullptr;
            ASSERT_FALSE(told.isEmpty());
            EXPECT_EQ(dialog->findChild<QLabel*>("OffsetMessage")->text(), "Measurements interrupted.");
            // At once, not once the sample it waited for was 2 s overdue.
            EXPECT_LT(SteadyClockMs() - lostAt, 1000);
            break;
        }
        }
        EXPECT_EQ(view.asked, row.happening == Happening::HandedOverToOtherSensor
                                  ? QStringList{"a-Corvo AV150501"}
                                  : QStringList());

        // A data line of the sensor the window has now reaches the dialog
        // only when that sensor is the dialog's.
        if (Window(Slot).OnPort.IsOwnSensor()) {
            const SensorConversation& sending = Window(Slot).Link().CommPort() == 1 ? a : b;
            AsFake(Window(Slot).Link()).Receive((sending.DataLine(0, 0, false) + "\r\n").toLatin1());
            ASSERT_TRUE(PollUntil(
                [] { return Window(Slot).Link().InBufferCount() == 0 && Window(Slot).Queue.size() == 0; },
                5s));
            EXPECT_EQ(dialog->Run().Queue.size(), row.asks ? 1 : 0);
            dialog->Run().Queue.Clear();
        }

        // What the dialog shows.
        EXPECT_EQ(Text("SensorNote"), row.note);
        if (const auto* note = dialog->findChild<QLabel*>("SensorNote")) {
            EXPECT_EQ(note->isVisibleTo(dialog), !row.note.isEmpty());
        }
        for (const char* name : {"GetInstCalButton", "ToInstButton", "OffsetStartButton", "GainStartButton"})
            EXPECT_EQ(Button(name)->isEnabled(), row.asks) << name;
        EXPECT_TRUE(dialog->SSTab()->isTabVisible(OffsetTabIndex));
        EXPECT_EQ(told.size(), row.lossTold ? 1 : 0);
        if (row.happening == Happening::OtherSensorAfterDisconnect ||
            row.happening == Happening::LossWhileIdle) {
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            EXPECT_EQ(LayoutFaults(dialog), QStringList());
            const QString picture = row.happening == Happening::LossWhileIdle
                                        ? "CalMasterForm_sensor_gone"
                                        : "CalMasterForm_another_sensor";
            EXPECT_FALSE(SaveFormPicture(dialog, picture).isEmpty());
            dialog->hide();
        }

        // What the sensors hear while every button is pressed.
        heardBy.clear();
        user.ClearRecords();
        if (!row.asks) {
            // The buttons' own actions, as if they could be pressed.
            dialog->LoadStoreButtonClicked("GetInstCalButton");
            dialog->LoadStoreButtonClicked("ToInstButton");
        }
        RunAndStop("OffsetStartButton", "OffsetStopButton");
        Button("MuStartGainsButton")->click();
        EXPECT_EQ(Button("MuFindGainsButton")->isEnabled(), row.asks);
        RunAndStop("MuFindGainsButton", "MuStopButton");
        EXPECT_EQ(user.messages(), row.told);
        EXPECT_EQ(Text("OffsetMessage"), "Measurements interrupted.");
        EXPECT_EQ(Text("MuMessage"), "Gain-setting interrupted.");
        EXPECT_EQ(!heardBy.value(1).isEmpty(), row.aHeardTheRuns)
            << heardBy.value(1).join(u'|').toStdString();
        EXPECT_EQ(heardBy.value(2), QStringList()) << heardBy.value(2).join(u'|').toStdString();
        EXPECT_EQ(view.connectDialogs, 0);
        if (!row.asks) {
            EXPECT_EQ(Window(Slot).OutgoingText, QString()); // nothing waits for the next sensor
        }
        for (const char* name : {"GetInstCalButton", "ToInstButton", "OffsetStartButton", "GainStartButton"})
            EXPECT_EQ(Button(name)->isEnabled(), row.asks) << name << " after the run";

        // Closing sets only the dialog's own sensor back to normal
        // operation.
        Window(Slot).OutgoingText.clear();
        dialog->Unload();
        EXPECT_EQ(Window(Slot).OutgoingText.isEmpty(), !row.asks);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseRawLog(Window(Slot).Record.Files);
        CloseDatLog(Window(Slot).Record.Files);
        ClosePort(Window(Slot));
        ResetWindow(Slot);
        Window(Slot).Plot.Chart = &chart;
        Window(Slot).SetView(&view);
        view.asked.clear();
        view.connectDialogs = 0;
        told.clear();
        links.SetPortPresent(1, true);
    }
}

// A's cable comes loose while To Instrument asks whether to load the
// calibration permanently: answered Yes all the same, nothing is sent and
// nothing more is asked or told; the note says A is not connected.
TEST_F(CalDialogSensorTest, ToInstrumentSendsNothingOnceTheSensorWentDuringItsQuestion)
{
    ASSERT_TRUE(Connect(1));
    dialog = new CalMasterForm(Window(Slot));
    heardBy.clear();
    user.OnQuestion([](const QString&) {
        AsFake(Window(Slot).Link()).Vanish();
        TakeLostConnection(Window(Slot));
    });
    user.QueueAnswers({AnswerYes});
    Button("ToInstButton")->click();
    user.OnQuestion({});
    EXPECT_EQ(user.questionTexts(),
              QStringList{"Load the calibration data permanently into the instrument?"});
    EXPECT_EQ(user.messages(), QStringList());
    EXPECT_EQ(heardBy.value(1), QStringList());
    EXPECT_EQ(Window(Slot).OutgoingText, QString());
    EXPECT_EQ(Text("SensorNote"), "The a-Corvo AV150501 is not connected.");
}

} // namespace
