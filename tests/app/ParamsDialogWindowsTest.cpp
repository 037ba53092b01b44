// The processing-parameter dialogs reach the main windows through the hooks
// the program installs at start-up: the sigma dialog from the menu and at a
// start with a missing table file, the windows it lists, and the
// recalculation after OK.

#include "ProgramWindowsFixture.h"
#include "app/forms/ProgramHooks.h"
#include "calibration/CalibrationDataClass.h"
#include "optics/ParamsDialogHooks.h"
#include "support/ModalDriver.h"
#include "windowregistry/WindowTitles.h"

#include <QAction>
#include <QDialog>

namespace {

using ParamsDialogWindowsTest = ProgramWindowsFixture;

TEST_F(ParamsDialogWindowsTest, TheDialogsSeeTheWindowsInUseByTheirTitles)
{
    OpenWindow();
    OpenWindow();
    Window(1).Record.Files.LoadedDatFile = "/data/cast2.dat";
    Window(1).Record.Files.LoadedInstrument.DeviceType = DeviceACorvo;
    UpdateWindowTitles(1);
    ASSERT_TRUE(Form(0).close());
    const std::vector<MainWindowInfo> windows = WindowHooks::WindowsInUse();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].slot, 1);
    EXPECT_EQ(windows[0].caption, "cast2.dat - Keldavine");
    EXPECT_EQ(windows[0].deviceType, DeviceACorvo);

    SetActiveMainForm(1);
    EnsureCalibration(InstInfo(1)).DeviceType = DeviceLumivane4;
    EXPECT_EQ(WindowHooks::ActiveWindowCalDeviceType(), DeviceLumivane4);

    WindowHooks::RecalculateWindow(1);
    EXPECT_EQ(user.messages(),
              QStringList{"Data in 'cast2.dat - Keldavine' will not be recalculated because they "
                          "were read from a calibrated file.  "});
}

TEST_F(ParamsDialogWindowsTest, TheSigmaItemOpensTheSigmaDialog)
{
    OpenWindow();
    QString shown;
    OnNextModal([&](QDialog* dialog) {
        shown = dialog->objectName();
        dialog->reject();
    });
    Choose(0, "SigmaParamsItem");
    EXPECT_EQ(shown, "SigmaParamsFormNew");
}

} // namespace
