// A window logging its sensor, driven through its own menus offscreen: the
// logs open as the sensor is started, Save copies them under the names Save
// As chose, and Close (menu item and the chart's "X") asks as the data
// demand and hides itself once the logs are closed.

#include "ProgramWindowsFixture.h"
#include "app/WindowTick.h"
#include "calibration/CalibrationDataClass.h"
#include "filecommands/LogFiles.h"
#include "instrument/commands/StartLogging.h"
#include "support/SimulatedSensorLines.h"

#include <QAction>
#include <QFile>
#include <QRadioButton>
#include <QToolButton>

namespace {

class LogFileMenusTest : public ProgramWindowsFixture {
protected:
    // A Lumivane-6 on port 1 of the window, stopped.
    void Connect(int slot) { ConnectLumivaneOnPortOne(Window(slot)); }

    // The sensor sends data lines; the window's tick reads them.
    void SensorSends(int slot, int lines)
    {
        auto& link = dynamic_cast<FakeSerialLink&>(Window(slot).Link());
        for (int i = 0; i < lines; ++i) {
            m_sequence++;
            link.Receive(
                SensorLines::DataLine(DeviceLumivane6, m_sequence, 1'765'000'000'000 + m_sequence * 1000)
                    .toLatin1() +
                "\r");
        }
        RunWindowTick(slot);
    }

    // Data lines behind the raw header, each ended by CR.
    static qsizetype DataLines(const QByteArray& raw)
    {
        const QByteArray end = "[EndHeader]\r\n";
        const qsizetype data = raw.indexOf(end);
        return data < 0 ? -1 : raw.mid(data + end.size()).count('\r');
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    int m_sequence = 0;
};

TEST_F(LogFileMenusTest, LoggingSaveAndCloseThroughTheMenus)
{
    const int slot = OpenWindow();
    Connect(slot);
    QAction* close = Form(slot).MenuItem(QStringLiteral("CloseFile_menu"));
    QWidget* closeButton = Form(slot).Control(QStringLiteral("CloseFileButton"));
    EXPECT_FALSE(close->isEnabled());
    EXPECT_TRUE(closeButton->isHidden());

    ASSERT_EQ(PrepareStartLogging(Window(slot)), 1); // as START does
    const LogFileSet& files = InstInfo(slot).Files;
    ASSERT_NE(files.RawFileNum, 0);
    EXPECT_TRUE(close->isEnabled());
    EXPECT_FALSE(closeButton->isHidden());
    EXPECT_FALSE(Form(slot).Control(QStringLiteral("SigmaOption_0"))->isEnabled());
    const QString rawHeader = QString::fromLatin1(Read(files.RawTempFile));
    EXPECT_TRUE(rawHeader.startsWith(QStringLiteral("[Header]\r\nKeldavineVersion=2.95\r\n")));
    EXPECT_TRUE(rawHeader.contains(QStringLiteral("\r\nDataSource=LV6-0042\r\n")));
    EXPECT_TRUE(rawHeader.endsWith(QStringLiteral("[EndHeader]\r\n")));

    InstInfo(slot).State = StateSampling;
    SensorSends(slot, 3);
    ASSERT_TRUE(InstInfo(slot).UnsavedData);
    EXPECT_TRUE(Form(slot).MenuItem(QStringLiteral("SaveFileItem"))->isEnabled());

    // Save while untitled is Save As, which names the logs and copies them.
    user.QueueFileToSave(temp.filePath(QStringLiteral("cast")), 1);
    Choose(slot, "SaveFileItem");
    ASSERT_EQ(user.saveRequests().size(), 1u);
    EXPECT_EQ(user.saveRequests()[0].proposedName, "LV6-0042"); // the sensor's serial number
    EXPECT_EQ(user.saveRequests()[0].startFolder, "");
    EXPECT_FALSE(InstInfo(slot).UnsavedData);
    const QByteArray saved = Read(temp.filePath(QStringLiteral("cast.raw")));
    EXPECT_EQ(saved, Read(files.RawTempFile));
    EXPECT_EQ(DataLines(saved), 3);

    // More data, then Close: the sensor is sending and nothing is unsaved
    // until the tick reads it; the question is answered Cancel, then No.
    SensorSends(slot, 2);
    user.QueueAnswers({AnswerCancel});
    Choose(slot, "CloseFile_menu");
    EXPECT_NE(files.RawFileNum, 0);
    const QString rawTemp = files.RawTempFile;
    user.QueueAnswers({AnswerNo});
    ASSERT_TRUE(qobject_cast<QToolButton*>(closeButton));
    qobject_cast<QToolButton*>(closeButton)->click();
    QApplication::processEvents();
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(user.questions()[1].text,
              QStringLiteral("The graph contains unsaved data from Lumivane-6 LV6-0042.  "
                             "Save the data before proceeding?"));
    EXPECT_EQ(files.RawFileNum, 0);
    EXPECT_FALSE(QFile::exists(rawTemp));                              // "No": the unsaved tail is dropped
    EXPECT_EQ(Read(temp.filePath(QStringLiteral("cast.raw"))), saved); // the saved copy stays as saved
    EXPECT_FALSE(close->isEnabled());
    EXPECT_TRUE(closeButton->isHidden());
    EXPECT_TRUE(Form(slot).Control(QStringLiteral("SigmaOption_0"))->isEnabled());
}

TEST_F(LogFileMenusTest, CloseWindowWithUnsavedDataSavesOnYesOrStaysOpenOnCancel)
{
    const int slot = OpenWindow();
    Connect(slot);
    ASSERT_EQ(PrepareStartLogging(Window(slot)), 1);
    SensorSends(slot, 2);

    user.QueueAnswers({AnswerCancel});
    Choose(slot, "CloseWindowMenu");
    EXPECT_NE(MainFormOf(slot), nullptr);
    EXPECT_NE(InstInfo(slot).Files.RawFileNum, 0);

    // Save the logs, then close without putting the sensor to sleep.
    user.QueueAnswers({AnswerYes, AnswerNo});
    user.QueueFileToSave(temp.filePath(QStringLiteral("cast")), 1);
    Choose(slot, "CloseWindowMenu");
    EXPECT_EQ(user.saveRequests().size(), 1u);
    EXPECT_EQ(DataLines(Read(temp.filePath(QStringLiteral("cast.raw")))), 2);
    EXPECT_TRUE(QFile::exists(temp.filePath(QStringLiteral("cast.dat"))));
    EXPECT_FALSE(WindowInUse(slot));
}

// New File on a connected window with the calibration loaded: both logs
// start with the user's two header lines, then take the sensor's lines, and
// Save copies them whole.
TEST_F(LogFileMenusTest, NewFileLogsWithTheUsersHeaderLines)
{
    const int slot = OpenWindow();
    CalibrationDataClass& calibration = EnsureCalibration(InstInfo(slot));
    calibration.SetSourceFile(QStringLiteral(KELDAVINE_TEST_DATA "/cal/lumivane6.cal"));
    InstInfo(slot).CalLoaded = true;
    Connect(slot);
    SaveSetting("App", "UserHeader", "Cruise 12\nStation 4");

    Choose(slot, "New_File_Menu");
    const LogFileSet& files = InstInfo(slot).Files;
    ASSERT_NE(files.RawFileNum, 0);
    ASSERT_NE(files.DatFileNum, 0);
    const QByteArray user = "[UserHeader]\r\nCruise 12\r\nStation 4\r\n[Header]\r\n";
    EXPECT_TRUE(Read(files.RawTempFile).startsWith(user)) << Read(files.RawTempFile).left(80).toStdString();
    EXPECT_TRUE(Read(files.DatTempFile).startsWith(user)) << Read(files.DatTempFile).left(80).toStdString();

    InstInfo(slot).State = StateSampling;
    SensorSends(slot, 3);
    this->user.QueueFileToSave(temp.filePath(QStringLiteral("cast")), 1); // the names Save asks for
    Choose(slot, "SaveFileItem");
    const QByteArray raw = Read(temp.filePath(QStringLiteral("cast.raw")));
    EXPECT_TRUE(raw.startsWith(user));
    EXPECT_EQ(DataLines(raw), 3);
    const QByteArray dat = Read(temp.filePath(QStringLiteral("cast.dat")));
    EXPECT_TRUE(dat.startsWith(user));
    const qsizetype data = dat.indexOf("[Data]\r\n");
    ASSERT_GE(data, 0);
    EXPECT_EQ(dat.mid(data).count('\n'), 4) << "the heading line and one line per sample";
}

} // namespace
