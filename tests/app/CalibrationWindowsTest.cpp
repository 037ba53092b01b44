// A window's calibration as the user reaches it from the main window: the
// select and save items, the calibration-source box, and the save-changes
// question when the window closes.

#include "MainWindowFixture.h"
#include "app/forms/ProgramHooks.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/ConnectionHooks.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>

namespace {

class CalibrationWindowsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        m_previousConnectionHooks = InstallConnectionHooks({});
        InstallProgramWindowHooks();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        InstallConnectionHooks(m_previousConnectionHooks);
    }

    QString CopyOf(const char* fixture)
    {
        const QString path = temp.filePath(QString::fromLatin1(fixture).section(u'/', -1));
        QFile::copy(TestDataPath(fixture), path);
        return path;
    }

private:
    ConnectionHooks m_previousConnectionHooks;
};

TEST_F(CalibrationWindowsTest, ASelectedCalibrationShowsInTheWindow)
{
    const int slot = OpenWindow();
    EXPECT_FALSE(Form(slot).MenuItem("SaveCalFileItem")->isEnabled());
    user.QueueFilesToOpen({CopyOf("cal/nerio2.cal")});
    Choose(slot, "SelectCalItem");
    EXPECT_EQ(qobject_cast<QLineEdit*>(Form(slot).Control("CalSourceBox"))->text(), "Cal: nerio2.cal");
    EXPECT_TRUE(Form(slot).MenuItem("SaveCalFileItem")->isEnabled());
    EXPECT_EQ(InstInfo(slot).Instrument.DeviceType, DeviceNerio2);

    user.QueueFilesToSave({temp.filePath("copy.cal")});
    Choose(slot, "SaveCalFileItem");
    EXPECT_TRUE(QFile::exists(temp.filePath("copy.cal")));
    EXPECT_EQ(qobject_cast<QLineEdit*>(Form(slot).Control("CalSourceBox"))->text(), "Cal: copy.cal");
}

// Closing a window with a changed calibration asks first; Cancel keeps the
// window, Don't Save lets it close.
TEST_F(CalibrationWindowsTest, ClosingAWindowOffersToSaveItsChangedCalibration)
{
    const int slot = OpenWindow();
    user.QueueFilesToOpen({CopyOf("cal/nerio2.cal")});
    Choose(slot, "SelectCalItem");
    EnsureCalibration(InstInfo(slot)).Changed = CalPartGain;
    user.QueueAnswers({AnswerCancel});
    EXPECT_FALSE(Form(slot).close());
    EXPECT_TRUE(MainFormOf(slot));
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions().front().captions, (QStringList{"Save As...", "Don't Save", "Cancel"}));
    user.QueueAnswers({AnswerNo});
    EXPECT_TRUE(Form(slot).close());
}

} // namespace
