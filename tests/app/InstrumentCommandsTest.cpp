// The main window's instrument commands: the baud and reset dialogs open for
// the window whose menu was chosen, and the calibration reminder shows once
// the program has installed its hooks.

#include "MainWindowFixture.h"
#include "app/forms/ProgramHooks.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/CalReminder.h"
#include "instrument/forms/BaudRateForm.h"
#include "instrument/forms/ResetForm.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QDialog>

namespace {

class InstrumentCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        m_previousReminder = InstallCalReminderPresenter({});
        InstallProgramWindowHooks();
    }
    void TearDown() override
    {
        InstallCalReminderPresenter(m_previousReminder);
        MainWindowFixture::TearDown();
    }

private:
    CalReminderPresenter m_previousReminder;
};

TEST_F(InstrumentCommandsTest, TheBaudAndResetDialogsWorkOnTheWindowWhoseMenuWasChosen)
{
    OpenWindow();
    const int slot = OpenWindow();
    ASSERT_EQ(slot, 1);
    QString shown;
    int dialogSlot = -1;
    OnNextModal([&](QDialog* dialog) {
        shown = dialog->objectName();
        if (auto* reset = qobject_cast<ResetForm*>(dialog))
            dialogSlot = reset->Slot();
        dialog->reject();
    });
    Choose(slot, "Reset_menu");
    EXPECT_EQ(shown, "ResetForm");
    EXPECT_EQ(dialogSlot, slot);

    // The state display enables the baud item once a port is open.
    Form(slot).SetCommandEnabled(QStringLiteral("Baud_menu"), true);
    OnNextModal([&](QDialog* dialog) {
        shown = dialog->objectName();
        if (auto* baud = qobject_cast<BaudRateForm*>(dialog))
            dialogSlot = baud->Slot();
        dialog->reject();
    });
    dialogSlot = -1;
    Choose(slot, "Baud_menu");
    EXPECT_EQ(shown, "BaudRateForm");
    EXPECT_EQ(dialogSlot, slot);
}

TEST_F(InstrumentCommandsTest, AnOldCalibrationShowsTheReminder)
{
    OpenWindow();
    CalibrationDataClass calibration;
    calibration.SerialNum = "LV6-0456";
    const double now = CurrentDayNumber();
    calibration.CalTime = now - 400;
    QString shown;
    OnNextModal([&](QDialog* dialog) {
        shown = dialog->objectName();
        dialog->accept();
    });
    EXPECT_TRUE(CheckCalReminder(calibration, now));
    EXPECT_EQ(shown, "CalReminderForm");
}

} // namespace
