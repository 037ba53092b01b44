// The batch dialog and the header viewer opened from a main window's menus,
// and the save-failure notice a failed save shows.

#include "ProgramWindowsFixture.h"
#include "filecommands/LogFiles.h"
#include "filecommands/forms/ProcessFilesForm.h"
#include "instrument/commands/StartLogging.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using BatchCommandsTest = MainWindowFixture;

TEST_F(BatchCommandsTest, ProcessRawFilesShowsTheOneModelessBatchDialog)
{
    OpenWindow();
    OpenWindow();
    Window(0).CurrentCalFile = "/cal/first.cal";
    Window(1).CurrentCalFile = "/cal/second.cal";
    Choose(0, "ProcessFilesItem");
    Choose(1, "ProcessFilesItem");
    QList<ProcessFilesForm*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<ProcessFilesForm*>(window); form && form->isVisible())
            shown << form;
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown.front()->isModal());
    // It starts with the calibration file of the window it was first opened from.
    EXPECT_EQ(shown.front()->findChild<QLineEdit*>("CalFileText")->text(), "/cal/first.cal");
    shown.front()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(BatchCommandsTest, ShowFileHeaderShowsTheWindowsHeader)
{
    const int slot = OpenWindow();
    Window(slot).Record.Files.LoadedHeader = "[Header]\r\nFileType=raw";
    CurrentWindowIndex = slot;
    Form(slot).SetCommandEnabled("FileHeaderMenu", true); // as showing a file does
    QString text;
    QString caption;
    const ModalStep modal = OnNextModal([&](QDialog* dialog) {
        text = dialog->findChild<QPlainTextEdit*>("Text1")->toPlainText();
        caption = dialog->windowTitle();
        dialog->reject();
    });
    Choose(slot, "FileHeaderMenu");
    EXPECT_EQ(text, "[Header]\nFileType=raw");
    EXPECT_EQ(caption, "Header-" + Window(slot).SlotInfo.Caption);
}

// With the program's hooks installed, as the log-file menu test does.
using SaveFailureNoticeTest = ProgramWindowsFixture;

TEST_F(SaveFailureNoticeTest, AFailedSaveIsToldInTheSaveFailureNotice)
{
    OpenWindow();
    QString shownBy;
    QString text;
    const ModalStep modal = OnNextModal([&](QDialog* dialog) {
        shownBy = dialog->metaObject()->className();
        text = dialog->findChild<QLabel*>("MessageLabel")->text();
        dialog->reject();
    });
    SaveFileErrorDialog(Window(0), CopyFailure{28, "No space left on device", {}}, "/media/card/cast.raw",
                        "/tmp/Keldavine/Temp1.raw");
    EXPECT_EQ(shownBy, "SaveErrorAlert");
    EXPECT_TRUE(text.contains("No space left on device")) << text.toStdString();
    EXPECT_TRUE(text.contains("Temp1.raw")) << text.toStdString();
}

} // namespace
