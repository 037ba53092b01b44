// A main window's terminal as the program makes it: hidden with the window,
// shown by the terminal button, listed in the Window menus while shown, its
// refresh feeding the depth, voltage and temperature panels of the main
// window (through the window object) from every tick, its menu items opening
// the window's dialogs, and gone with the window.

#include "ProgramWindowsFixture.h"
#include "app/WindowTick.h"
#include "calibration/CalibrationDataClass.h"
#include "chart/ChartSetup.h"
#include "instdialogs/TerminalRefresh.h"
#include "instdialogs/TerminalTexts.h"
#include "instdialogs/forms/InstStatusForm.h"
#include "instdialogs/forms/TermulatorForm.h"
#include "instdialogs/forms/TransferFilesForm.h"
#include "instrument/link/LineDispatch.h"
#include "mainwindows/WindowTitles.h"
#include "processing/LineTestLines.h"
#include "support/FormCheck.h"
#include "support/ModalDriver.h"
#include "support/SimulatedSensorLines.h"
#include "support/TestEnvironment.h"
#include "util/SteadyClock.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPointer>

namespace {

class MainWindowTerminalTest : public ProgramWindowsFixture {
protected:
    QString Panel(int slot, int index)
    {
        return Form(slot).findChild<QLabel*>(QStringLiteral("StatusPanel_%1").arg(index))->text();
    }
    ScopedFakeSerialLinks links;
};

TEST_F(MainWindowTerminalTest, TheTerminalComesHiddenWithTheWindowAndFeedsItsPanelsFromTheTick)
{
    const int slot = OpenWindow();
    WindowContext& window = Window(slot);
    QPointer<TermulatorForm> terminal = TerminalOf(window);
    ASSERT_TRUE(terminal);
    EXPECT_FALSE(terminal->isVisible());

    // Hidden, the tick still decodes the terminal's lines for the panels.
    window.Link().SetPortOpen(true);
    window.OnPort.SensorBecameOwn(window.Record.Instrument); // the window's sensor is on the port
    window.Record.Instrument.DeviceType = DeviceLumivane6;
    DispatchInstrumentLine(window, testlines::StarH);
    RunWindowTick(slot);
    EXPECT_EQ(Panel(slot, 4), QStringLiteral(" 12.5 V"));
    EXPECT_EQ(Panel(slot, 3), QStringLiteral("0 m"));

    qobject_cast<QAbstractButton*>(Form(slot).Control(QStringLiteral("Termulator_Button")))->click();
    QApplication::processEvents();
    EXPECT_TRUE(terminal->isVisible());
    EXPECT_EQ(terminal->windowTitle(), window.SlotInfo.TerminalCaption);
    QStringList entries;
    for (QAction* action : Form(slot).findChildren<QAction*>()) {
        if (action->objectName().startsWith(QStringLiteral("AddWindows_menu_")) && action->isVisible())
            entries << action->text();
    }
    EXPECT_TRUE(
        entries.contains(QStringLiteral("   ") + TitleWithoutProgramName(window.SlotInfo.TerminalCaption)));

    window.Link().SetPortOpen(false);
    Form(slot).close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(terminal);
}

// The panels are the window object's to hand out: the main window shows
// them with no terminal at all.
TEST_F(MainWindowTerminalTest, TheMainWindowsPanelsFollowItsWindowObjectWithoutATerminal)
{
    const int slot = OpenWindow();
    WindowContext& window = Window(slot);
    delete TerminalOf(window);
    ASSERT_FALSE(TerminalOf(window));

    emit window.SensorPanelsChanged(QStringLiteral("12.34 m"), QStringLiteral(" 12.5 V"),
                                    QStringLiteral("18.25 C"));
    EXPECT_EQ(Panel(slot, 3), QStringLiteral("12.34 m"));
    EXPECT_EQ(Panel(slot, 4), QStringLiteral(" 12.5 V"));
    EXPECT_EQ(Panel(slot, 5), QStringLiteral("18.25 C"));

    window.Link().SetPortOpen(true);
    window.OnPort.SensorBecameOwn(window.Record.Instrument); // the window's sensor is on the port
    window.Record.Instrument.DeviceType = DeviceLumivane6;
    window.Record.LastCalibrated.Temp = 4.5f;
    DispatchInstrumentLine(window, testlines::StarH);
    TerminalDisplay display;
    UpdateTerminal(window, display, SteadyClockMs());
    EXPECT_EQ(Panel(slot, 3), QStringLiteral("0 m"));
    EXPECT_EQ(Panel(slot, 4), QStringLiteral(" 12.5 V"));
    EXPECT_EQ(Panel(slot, 5), QStringLiteral("4.5 C"));
    window.Link().SetPortOpen(false);
}

// A Corvo sends its supply voltage on "*I" lines and its samples on "*C"
// lines, which carry none: the voltage panel keeps the last voltage through
// the samples and past Stop, when only the sensor's answers come.
TEST_F(MainWindowTerminalTest, ACorvosVoltagePanelKeepsTheLastVoltageItSentPastStop)
{
    const int slot = OpenWindow();
    WindowContext& window = Window(slot);
    window.Link().SetPortOpen(true);
    window.OnPort.SensorBecameOwn(window.Record.Instrument); // the window's sensor is on the port
    InstrumentRecord& record = window.Record;
    record.Instrument.DeviceType = DeviceCCorvo;
    ASSERT_TRUE(EnsureCalibration(record).SetSourceFile(TestDataPath("conversion/ccorvo.cal")).ok);
    record.CalLoaded = true;
    SetUpChartForInstrument(window);

    DispatchInstrumentLine(window, testlines::StarI); // supply 78: 12 V
    DispatchInstrumentLine(window, SensorLines::DataLine(DeviceCCorvo, 0, 1'700'000'000'000));
    RunWindowTick(slot);
    const QString twelveVolts = VoltagePanelText(12.0f, false);
    EXPECT_EQ(Panel(slot, 4), twelveVolts);
    for (int i = 1; i <= 3; ++i) {
        DispatchInstrumentLine(window, SensorLines::DataLine(DeviceCCorvo, i, 1'700'000'000'000 + 1000 * i));
        RunWindowTick(slot);
        EXPECT_EQ(Panel(slot, 4), twelveVolts) << i;
    }
    DispatchInstrumentLine(window, QStringLiteral("STOP"));
    RunWindowTick(slot);
    EXPECT_EQ(Panel(slot, 4), twelveVolts);
    EXPECT_EQ(record.LastCalibrated.Voltage, 12.0f);
    EXPECT_FALSE(SaveFormPicture(&Form(slot), QStringLiteral("MainForm_CorvoPanelsAfterStop")).isEmpty());

    window.Link().SetPortOpen(false);
    EnsureCalibration(record).Clear();
}

TEST_F(MainWindowTerminalTest, TheTerminalsItemsOpenTheDialogsOfItsOwnWindow)
{
    OpenWindow();
    const int slot = OpenWindow();
    ASSERT_EQ(slot, 1);
    WindowContext& window = Window(slot);
    TermulatorForm* terminal = TerminalOf(window);
    ASSERT_TRUE(terminal);
    terminal->ShowTerminal();
    window.Link().SetPortOpen(true);
    window.OnPort.SensorBecameOwn(window.Record.Instrument); // no connect dialog before the commands
    // The state display enables these once a sensor answers.
    for (const char* item : {"Date_Time_menu", "Transfer_menu", "Inst_Status_menu", "SamplingOptionsMenu"})
        Form(slot).SetCommandEnabled(QString::fromLatin1(item), true);
    for (const char* item : {"Set_date_time_menu", "transfer_files_menu", "Inst_Status_menu", "Baud_menu",
                             "Sampling_options_menu"})
        terminal->SetCommandEnabled(QString::fromLatin1(item), true);

    const struct {
        const char* item;
        QString dialog;
    } modals[] = {
        {"Set_date_time_menu", "SetTimeDateForm"},
        {"Sampling_options_menu", "SampleOptionsForm"},
        {"Connect_menu", "ConnectForm"},
        {"Baud_menu", "BaudRateForm"},
        {"Reset_menu", "ResetForm"},
    };
    for (const auto& c : modals) {
        SCOPED_TRACE(c.item);
        QString shown;
        QWidget* owner = nullptr;
        const ModalStep modal = OnNextModal([&](QDialog* dialog) {
            shown = dialog->objectName();
            owner = dialog->parentWidget();
            dialog->reject();
        });
        CurrentWindowIndex = 0; // the terminal's item acts on its own window all the same
        terminal->MenuItem(QString::fromLatin1(c.item))->trigger();
        QApplication::processEvents();
        EXPECT_EQ(shown, c.dialog);
        EXPECT_TRUE(owner == terminal || owner == &Form(slot));
        user.ClearRecords();
    }

    terminal->MenuItem(QStringLiteral("transfer_files_menu"))->trigger();
    auto* download = qobject_cast<TransferFilesForm*>(window.Companions.Download.data());
    ASSERT_TRUE(download);
    EXPECT_TRUE(download->isVisible());
    EXPECT_EQ(&download->Window(), &window);
    delete download;

    terminal->MenuItem(QStringLiteral("Inst_Status_menu"))->trigger();
    InstStatusForm* status = InstrumentStatusDialogIfMade();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(CurrentWindowIndex, slot);
    status->hide();
}

// Save As of the terminal is usable exactly while its main window's is, and
// then asks for the new name as the main window's does.
TEST_F(MainWindowTerminalTest, TheTerminalsSaveAsGoesWithTheMainWindowsGraphCommands)
{
    const int slot = OpenWindow();
    TermulatorForm* terminal = TerminalOf(Window(slot));
    ASSERT_TRUE(terminal);
    QAction* own = terminal->MenuItem(QStringLiteral("SaveAsItem"));
    QAction* main = Form(slot).MenuItem(QStringLiteral("SaveAsItem"));
    ASSERT_FALSE(main->isEnabled());
    EXPECT_FALSE(own->isEnabled());

    Form(slot).EnableGraphCommands(true);
    EXPECT_TRUE(own->isEnabled());
    own->trigger(); // the save dialog comes, and is cancelled
    ASSERT_EQ(user.saveRequests().size(), 1u);
    EXPECT_EQ(user.saveRequests()[0].title, "Save As");

    Form(slot).EnableGraphCommands(false);
    EXPECT_FALSE(own->isEnabled());
}

} // namespace
