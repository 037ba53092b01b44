// Save As of what a window shows: a raw file converted and copied, a
// calibrated file copied, and nothing shown ever written onto itself or over
// a file marked read-only. Dialogs and questions are scripted.

#include "filecommands/SaveAsCommand.h"
#include "LogFilesFixture.h"
#include "datafiles/RawConverter.h"
#include "util/PathUtils.h"

#include <QDir>
#include <QFile>

namespace {

class SaveAsCommandTest : public LogFilesFixture {
protected:
    void SetUp() override
    {
        LogFilesFixture::SetUp();
        Record().Calibration->SetSourceFile(TestDataPath("conversion/nerio2.cal"));
        ASSERT_EQ(Record().Calibration->SourceFile(), TestDataPath("conversion/nerio2.cal"));
        Record().Instrument.DeviceType = DeviceNerio2;
        shownRaw = Copy("conversion/nerio2.raw", "shown/cast.raw");
    }
    void TearDown() override
    {
        for (const QString& path : readOnly)
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        LogFilesFixture::TearDown();
    }

    QString Copy(const QString& fixture, const QString& name)
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(GetFolder(path));
        if (!QFile::copy(TestDataPath(fixture), path))
            ADD_FAILURE() << "cannot copy " << fixture.toStdString();
        return path;
    }
    QString Write(const QString& name, const QByteArray& bytes, bool makeReadOnly = false)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        file.close();
        if (makeReadOnly) {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
            readOnly << path;
        }
        return path;
    }

    QString shownRaw;
    QStringList readOnly;
};

TEST_F(SaveAsCommandTest, AShownRawFileIsConvertedAndCopiedAndTheWindowNamesTheCopy)
{
    Files().LoadedRawFile = shownRaw;
    user.QueueFileToSave(folder.filePath("saved/data.txt"), 1); // "Raw and Calibrated Data"
    QDir().mkpath(folder.filePath("saved"));
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), 1);

    ASSERT_EQ(user.saveRequests().size(), 1u);
    EXPECT_EQ(user.saveRequests()[0].proposedName, "cast.raw");
    EXPECT_EQ(user.saveRequests()[0].startFolder, GetFolder(shownRaw));
    EXPECT_EQ(ReadBytes(folder.filePath("saved/data.raw")), ReadBytes(shownRaw));
    const QString dat = QString::fromLatin1(ReadBytes(folder.filePath("saved/data.dat")));
    EXPECT_TRUE(dat.contains("FileType=dat\r\n"));
    EXPECT_EQ(dat.mid(dat.indexOf("[Data]")).count("\r\n"), 3); // "[Data]", the heading and two samples
    EXPECT_EQ(Files().LoadedRawFile, folder.filePath("saved/data.raw"));
    EXPECT_FALSE(QFile::exists(folder.filePath("saved/data.txt")));
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(SaveAsCommandTest, TheShownFileIsNeverWrittenOntoItself)
{
    const QByteArray before = ReadBytes(shownRaw);
    struct Case {
        const char* what;
        QString shownAs;
        QString typed;
        int filterIndex;
    };
    const Case cases[] = {
        {"same name, raw only", shownRaw, shownRaw, 2},
        {"the same file by another path", shownRaw, folder.filePath("shown/../shown/./cast"), 2},
        {"through a link", shownRaw, folder.filePath("link/cast.raw"), 2},
    };
    QFile::link(folder.filePath("shown"), folder.filePath("link"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeUserServices user;
        Files().LoadedRawFile = c.shownAs;
        user.QueueFileToSave(c.typed, c.filterIndex);
        user.QueueAnswers({AnswerYes}); // replace it
        EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), 1);
        EXPECT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(Files().LoadedRawFile, c.shownAs);
        EXPECT_EQ(ReadBytes(shownRaw), before);
        EXPECT_TRUE(user.messages().isEmpty());
    }
    EXPECT_EQ(QDir(folder.filePath("shown")).entryList(QDir::Files), QStringList{"cast.raw"});

    // A raw file with the calibrated extension would be replaced by its own
    // conversion: refused.
    const QString oddName = Copy("conversion/nerio2.raw", "odd/cast.dat");
    Files().LoadedRawFile = oddName;
    user.QueueFileToSave(oddName, 3);
    user.QueueAnswers({AnswerYes});
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), -1);
    EXPECT_EQ(ReadBytes(oddName), before);
    EXPECT_EQ(user.messages(), QStringList{"Error  75 occurred while saving " + BreakablePath(oddName)});
}

TEST_F(SaveAsCommandTest, AReadOnlyTargetIsReportedAndKeptWhole)
{
    Files().LoadedRawFile = shownRaw;
    const QString raw = Write("locked.raw", "old raw", true);
    const QString dat = Write("locked.dat", "old dat", true);

    user.QueueFileToSave(folder.filePath("locked"), 2);
    user.QueueAnswers({AnswerYes});
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), -1);
    EXPECT_EQ(ReadBytes(raw), "old raw");
    EXPECT_EQ(Files().LoadedRawFile, shownRaw);
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_EQ(user.messages()[0],
              "Error 75 (The file is read-only) occurred while saving " + BreakablePath(raw));

    // Both asked for: the conversion fails, the raw copy is still tried.
    user.ClearRecords();
    user.QueueFileToSave(folder.filePath("locked"), 1);
    user.QueueAnswers({AnswerYes});
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), -1);
    EXPECT_EQ(user.messages().size(), 2);
    EXPECT_EQ(user.messages().value(0), "Error  75 occurred while saving " + BreakablePath(dat));
    EXPECT_EQ(ReadBytes(dat), "old dat");
    EXPECT_EQ(ReadBytes(raw), "old raw");
    EXPECT_EQ(QDir(folder.path()).entryList({"locked*"}, QDir::Files),
              (QStringList{"locked.dat", "locked.raw"}));
}

TEST_F(SaveAsCommandTest, AShownCalibratedFileIsCopied)
{
    const QString shown =
        Write("cast.dat", "[Header]\r\nFileType=dat\r\nDeviceType=Nerio-2\r\n[Data]\r\n1,2\r\n");
    Files().LoadedDatFile = shown;
    user.QueueFileToSave(folder.filePath("copy"), 1);
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), 1);
    ASSERT_EQ(user.saveRequests().size(), 1u);
    EXPECT_EQ(user.saveRequests()[0].filters, QStringList{"Calibrated Data (*.dat)"});
    EXPECT_EQ(ReadBytes(folder.filePath("copy.dat")), ReadBytes(shown));
    EXPECT_EQ(Files().LoadedDatFile, folder.filePath("copy.dat"));
    EXPECT_FALSE(QFile::exists(folder.filePath("copy.raw")));
}

TEST_F(SaveAsCommandTest, NothingToSaveOrACancelledDialogWritesNothing)
{
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), -1); // cancelled
    EXPECT_TRUE(user.messages().isEmpty());
    user.QueueFileToSave(folder.filePath("live"), 1);
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), 0);
    EXPECT_EQ(user.messages(), QStringList{"No data loaded.  Cannot save any files."});
    EXPECT_TRUE(Files().RawFileName.isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

} // namespace
