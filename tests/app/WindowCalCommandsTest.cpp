// The main window's calibration commands: choosing a calibration file for
// the window against what it shows or is connected to, viewing the window's
// calibration, and the calibration-source box.

#include "ProgramWindowsFixture.h"

#include "calview/WindowCalCommands.h"
#include "calview/forms/CalibrationForm.h"
#include "instrument/WindowCalibration.h"
#include "support/ModalDriver.h"

#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {


QString CalPath(const char* name)
{
    return TestDataPath(QStringLiteral("cal/") + QLatin1String(name));
}

class WindowCalCommandsTest : public ProgramWindowsFixture {
protected:
    int WindowWithCalibration(const char* file)
    {
        const int slot = OpenWindow();
        EXPECT_TRUE(LoadCalFileForWindow(CalPath(file), slot, true).ok);
        return slot;
    }
};

TEST_F(WindowCalCommandsTest, AMissingFileIsNamedAndChangesNothing)
{
    const int slot = WindowWithCalibration("lumivane4.cal");
    user.QueueFilesToOpen({temp.filePath("gone.cal")});
    EXPECT_EQ(SelectCalCommand(Window(slot), &Form(slot)), AnswerCancel);
    EXPECT_EQ(user.messages(), QStringList{"Could not find '" + temp.filePath("gone.cal") + "'"});
    EXPECT_EQ(InstInfo(slot).Instrument.DeviceType, DeviceLumivane4);
}

TEST_F(WindowCalCommandsTest, AMovedNerioFileCannotBeShown)
{
    const QString moved = temp.filePath("nerio4.cal");
    ASSERT_TRUE(QFile::copy(CalPath("nerio4.cal"), moved));
    const int slot = OpenWindow();
    ASSERT_TRUE(LoadCalFileForWindow(moved, slot, true).ok);
    Choose(slot, "ViewCalItem");
    EXPECT_EQ(user.openedTargets(), QStringList{moved});
    ASSERT_TRUE(QFile::remove(moved));
    Choose(slot, "ViewCalItem");
    EXPECT_EQ(user.messages(), QStringList{"Cannot find calibration file."});
}

// The viewer on the window's own calibration: "OK" without changes leaves
// the data alone; edits saved with "Save As..." stay in the window after
// "Close".
TEST_F(WindowCalCommandsTest, TheViewerWorksOnTheWindowsOwnCalibration)
{
    const int slot = WindowWithCalibration("lumivane4.cal");
    OnNextModal([](QDialog* shown) {
        ASSERT_TRUE(qobject_cast<CalibrationForm*>(shown));
        shown->findChild<QPushButton*>("OK_Button")->click();
    });
    Choose(slot, "ViewCalItem");
    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_TRUE(Window(slot).Companions.CalViewer.isNull()) << "gone with its window";

    const QString saved = temp.filePath("saved.cal");
    user.QueueFilesToSave({saved});
    OnNextModal([](QDialog* shown) {
        auto* comment = shown->findChild<QWidget*>("CommentBox");
        QMetaObject::invokeMethod(comment, "setPlainText", Q_ARG(QString, QStringLiteral("edited")));
        shown->findChild<QPushButton*>("SaveButton")->click();
        shown->findChild<QPushButton*>("Cancel_Button")->click();
    });
    Choose(slot, "ViewCalItem");
    EXPECT_EQ(EnsureCalibration(InstInfo(slot)).Comment, "edited");
    EXPECT_TRUE(QFile::exists(saved));
}

TEST_F(WindowCalCommandsTest, AClickOnTheSourceBoxOfAWindowWithoutCalibrationShowsAnEmptyOne)
{
    const int slot = OpenWindow();
    InstInfo(slot).Calibration.reset();
    Form(slot).UpdateCalSourceBox();
    auto* box = Form(slot).findChild<QLineEdit*>("CalSourceBox");
    ASSERT_TRUE(box);
    box->setEnabled(true);
    box->show();
    QString caption;
    OnNextModal([&](QDialog* shown) {
        caption = shown->windowTitle();
        shown->reject();
    });
    QTest::mouseClick(box, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(InstInfo(slot).Calibration);
    EXPECT_EQ(InstInfo(slot).Calibration->DeviceType, DeviceUnknown);
    EXPECT_FALSE(caption.isEmpty()) << "the viewer was shown";
}

} // namespace
