// The processing-parameter dialogs reach the main windows through the object
// their openers pass them: the sigma dialog from the menu and at a start with
// a missing table file, the windows it lists, the recalculation after OK, and
// the visibility dialog's "Open...".

#include "ProgramWindowsFixture.h"
#include "app/ProgramParamsDialogWindows.h"
#include "calibration/CalibrationDataClass.h"
#include "mainwindows/WindowTitles.h"
#include "optics/forms/TuroParamsForm.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <memory>

namespace {

using ParamsDialogWindowsTest = ProgramWindowsFixture;

TEST_F(ParamsDialogWindowsTest, TheDialogsSeeTheWindowsInUseByTheirTitles)
{
    OpenWindow();
    OpenWindow();
    Window(1).Record.Files.LoadedDatFile = "/data/cast2.dat";
    Window(1).Record.Files.LoadedInstrument.DeviceType = DeviceACorvo;
    UpdateWindowTitles(Window(1));
    ASSERT_TRUE(Form(0).close());
    ParamsDialogWindows& dialogWindows = MainWindowsForParamsDialogs();
    const std::vector<MainWindowInfo> windows = dialogWindows.WindowsInUse();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].slot, 1);
    EXPECT_EQ(windows[0].caption, "cast2.dat - Keldavine");
    EXPECT_EQ(windows[0].deviceType, DeviceACorvo);

    SetActiveMainForm(1);
    EnsureCalibration(InstInfo(1)).DeviceType = DeviceLumivane4;
    EXPECT_EQ(dialogWindows.ActiveWindowCalDeviceType(), DeviceLumivane4);

    dialogWindows.RecalculateWindow(1);
    EXPECT_EQ(user.messages(),
              QStringList{"Data in 'cast2.dat - Keldavine' will not be recalculated because they "
                          "were read from a calibrated file.  "});
}

TEST_F(ParamsDialogWindowsTest, TheSigmaItemOpensTheSigmaDialog)
{
    OpenWindow();
    QString shown;
    const ModalStep modal = OnNextModal([&](QDialog* dialog) {
        shown = dialog->objectName();
        dialog->reject();
    });
    Choose(0, "SigmaParamsItem");
    EXPECT_EQ(shown, "SigmaParamsFormNew");
}

// "Open..." in a list of the visibility dialog runs
// Open... of the window the dialogs act on; once that window has closed, of
// the window activated last.
TEST_F(ParamsDialogWindowsTest, TheVisibilityDialogsOpenEntryOpensAFileInTheCurrentWindow)
{
    OpenWindow();
    OpenWindow();
    SetActiveMainForm(0);
    CurrentWindowIndex = 1;
    ShowTuroParamsDialog(MainWindowsForParamsDialogs(), &Form(0), false); // as "Open Turo..." does
    std::unique_ptr<QWidget> dialog;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "TuroParamsForm" && widget->isVisible())
            dialog.reset(widget);
    }
    ASSERT_TRUE(dialog);
    auto* list = dialog->findChild<QComboBox*>("cWindowCombo");
    ASSERT_NE(list, nullptr);
    auto openThrough = [&](const char* name) {
        const QString path = temp.filePath(QString::fromLatin1(name));
        QFile::copy(TestDataPath("conversion/lumivane6.dat.expected"), path);
        user.QueueFilesToOpen({path});
        list->setCurrentIndex(list->count() - 1);
        emit list->activated(list->count() - 1); // the person picks "Open..."
        QApplication::processEvents();
        return path;
    };
    const QString first = openThrough("first.dat");
    EXPECT_EQ(InstInfo(1).Files.LoadedDatFile, first);
    EXPECT_TRUE(InstInfo(0).Files.LoadedDatFile.isEmpty());

    ASSERT_TRUE(Form(1).close());
    const QString second = openThrough("second.dat");
    EXPECT_EQ(InstInfo(0).Files.LoadedDatFile, second);
    EXPECT_TRUE(user.messages().isEmpty());
}

} // namespace
