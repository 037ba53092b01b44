// Save As of what a window shows: a raw file converted and copied, a
// calibrated file copied, and nothing shown ever written onto itself or over
// a file marked read-only; a failure is told with its cause. Dialogs and
// questions are scripted.

#include "filecommands/SaveAsCommand.h"
#include "LogFilesFixture.h"
#include "datafiles/RawConverter.h"
#include "support/FillingDisk.h"
#include "util/PathUtils.h"

#include <QDir>
#include <QFile>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

// Texts compared as one standard string, so that a failure prints them.
std::string Text(const QStringList& texts)
{
    return texts.join(u'\n').toStdString();
}

// Each test starts with a window that has a calibration and a device type, which a conversion can
// use, and with a private copy of the raw fixture, so what a test writes never touches the test
// data.
class SaveAsCommandTest : public LogFilesFixture {
protected:
    void SetUp() override
    {
        LogFilesFixture::SetUp();
        Record().Calibration->SetSourceFile(TestDataPath("conversion/nerio2.cal"));
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with a
        // calibration that was not taken. TearDown still runs.
        ASSERT_EQ(Record().Calibration->SourceFile(), TestDataPath("conversion/nerio2.cal"));
        Record().Instrument.DeviceType = DeviceNerio2;
        shownRaw = Copy("conversion/nerio2.raw", "shown/cast.raw");
    }
    void TearDown() override
    {
        // Owner write permission comes back before the base class tears down. The loop does
        // nothing for a test that marked no file.
        for (const QString& path : readOnly)
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        LogFilesFixture::TearDown();
    }

    QString Copy(const QString& fixture, const QString& name)
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(GetFolder(path));
        // QFile::copy neither creates folders nor replaces a file, hence the mkpath before it. A
        // second copy to the same name fails the test, and the path is returned all the same.
        if (!QFile::copy(TestDataPath(fixture), path))
            ADD_FAILURE() << "cannot copy " << fixture.toStdString();
        return path;
    }
    // Unlike Copy, this creates no folder: the caller must make it first. An existing file of the
    // name is emptied and rewritten, and a short write counts as a failure.
    QString Write(const QString& name, const QByteArray& bytes, bool makeReadOnly = false)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        file.close();
        if (makeReadOnly) {
            // Marked only after the bytes are written and the file is closed. The two flags are
            // mode 0440, which the table of causes below expects to find.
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
    // The target folder is made by hand, since the command creates none: the "gone/saved" case
    // below expects an error for a missing one.
    QDir().mkpath(folder.filePath("saved"));
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), 1);

    ASSERT_EQ(user.saveRequests().size(), 1u);
    EXPECT_EQ(user.saveRequests()[0].proposedName, "cast.raw");
    EXPECT_EQ(user.saveRequests()[0].startFolder, GetFolder(shownRaw));
    // The typed extension is replaced, not kept: "data.txt" gives data.raw and data.dat.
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
    // The link is to the folder, so link/cast.raw is another path to the very file shown. The
    // table holds only path texts, so the link need only exist before the loop.
    QFile::link(folder.filePath("shown"), folder.filePath("link"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hides the fixture's member of the same name, so the counts below cover one row only.
        FakeUserServices user;
        Files().LoadedRawFile = c.shownAs;
        user.QueueFileToSave(c.typed, c.filterIndex);
        user.QueueAnswers({AnswerYes}); // replace it
        // Saving the raw file onto itself counts as a success, 1, although its bytes stay as they
        // were.
        EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), 1);
        EXPECT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(Files().LoadedRawFile, c.shownAs);
        EXPECT_EQ(ReadBytes(shownRaw), before);
        EXPECT_TRUE(user.messages().isEmpty());
    }
    // Neither a converted file nor a leftover may appear beside the shown one.
    EXPECT_EQ(QDir(folder.filePath("shown")).entryList(QDir::Files), QStringList{"cast.raw"});

    // A raw file with the calibrated extension would be replaced by its own
    // conversion: refused.
    const QString oddName = Copy("conversion/nerio2.raw", "odd/cast.dat");
    Files().LoadedRawFile = oddName;
    user.QueueFileToSave(oddName, 3);
    user.QueueAnswers({AnswerYes});
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), -1);
    // Both files are copies of the same fixture, so the bytes taken from shownRaw serve here too.
    EXPECT_EQ(ReadBytes(oddName), before);
    EXPECT_EQ(user.messages(),
              QStringList{"Error 75: " + BreakablePath(oddName) +
                          " was not saved: it is an input of the conversion and is left unchanged."});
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
    // A failed save leaves the window on the file it showed before.
    EXPECT_EQ(Files().LoadedRawFile, shownRaw);
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_EQ(user.messages()[0],
              "Error 75: " + BreakablePath(raw) + " was not saved: the file is read-only.");

    // Both asked for: the conversion fails, the raw copy is still tried.
    user.ClearRecords();
    user.QueueFileToSave(folder.filePath("locked"), 1);
    user.QueueAnswers({AnswerYes});
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), -1);
    EXPECT_EQ(user.messages().size(), 2);
    // value(0) gives an empty string for an empty list, which matters because the size check
    // before it does not end the test.
    EXPECT_EQ(user.messages().value(0),
              "Error 75: " + BreakablePath(dat) + " was not saved: the file is read-only.");
    EXPECT_EQ(ReadBytes(dat), "old dat");
    EXPECT_EQ(ReadBytes(raw), "old raw");
    // The pattern also catches a leftover whose name starts with "locked". QDir sorts by name, so
    // the .dat comes first.
    EXPECT_EQ(QDir(folder.path()).entryList({"locked*"}, QDir::Files),
              (QStringList{"locked.dat", "locked.raw"}));
}

// Each way a file of Save As cannot be written is told with the program's
// error number and the cause, in one wording for the calibrated file and the
// copy of the raw file; the names keep what they held, and nothing is left
// beside them.
TEST_F(SaveAsCommandTest, AFileThatCannotBeWrittenIsToldWithItsCause)
{
    Files().LoadedRawFile = shownRaw;
    struct Case {
        const char* what;
        QString typed;        // the name typed, without its extension
        bool earlier;         // files of the name hold "old dat" and "old raw" before
        bool readOnly;        // and are marked read-only
        qint64 room;          // bytes left on the disk; -1: as much as there is
        int number;           // the error number told
        QString cause;        // and its cause
        QStringList leftHere; // what the folder holds afterwards
    };
    const Case cases[] = {
        {"read-only files",
         "locked",
         true,
         true,
         -1,
         75,
         "the file is read-only",
         {"locked.dat 0440: old dat", "locked.raw 0440: old raw"}},
        {"a folder that is not there", "gone/saved", false, false, -1, 75, "the folder does not exist", {}},
        {"a full disk",
         "full",
         true,
         false,
         64,
         57,
         "no space left on the device",
         {"full.dat 0644: old dat", "full.raw 0644: old raw"}},
    };
    // Pins the mode of newly made files: 0666 without 022 is the 0644 that the full disk row
    // expects.
    const mode_t umaskBefore = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a folder of its own, so the listing at the end shows the files of that row
        // alone.
        const QString base = folder.filePath(QStringLiteral("cases/") + c.what + u'/');
        ASSERT_TRUE(QDir().mkpath(base));
        const QString target = base + c.typed;
        if (c.earlier) {
            Write(QStringLiteral("cases/") + c.what + u'/' + c.typed + ".dat", "old dat", c.readOnly);
            Write(QStringLiteral("cases/") + c.what + u'/' + c.typed + ".raw", "old raw", c.readOnly);
        }
        user.ClearRecords();
        user.QueueFileToSave(target, 1); // "Raw and Calibrated Data"
        if (c.earlier)
            user.QueueAnswers({AnswerYes});
        {
            // The limit lasts only for this block: the earlier files are written before it, and
            // the folder is listed after it. A row with room -1 gets no limit.
            std::optional<ScopedFillingDisk> disk;
            if (c.room >= 0)
                disk.emplace(c.room);
            EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), -1);
        }
        const auto told = [&c](const QString& file) {
            return QStringLiteral("Error %1: ").arg(c.number) + BreakablePath(file) +
                   " was not saved: " + c.cause + '.';
        };
        // The order counts: the calibrated file is told first, and the raw copy is still tried
        // after that failure.
        EXPECT_EQ(Text(user.messages()), Text({told(target + ".dat"), told(target + ".raw")}));
        // One question covers both existing files; with none there, nothing is asked.
        EXPECT_EQ(user.questions().size(), c.earlier ? 1u : 0u);
        QStringList left;
        // Hidden entries and folders are listed too, so a hidden leftover or a newly made "gone"
        // folder would show up.
        for (const QString& name :
             QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            // Zeroed first, so a failed stat shows as mode 0000 instead of a random value.
            struct stat status {};
            ::stat(QFile::encodeName(base + name).constData(), &status);
            // The mask drops the file type bits: 0100440 becomes 0440, printed in octal with four
            // digits, as in "locked.dat 0440: old dat".
            left << name + QStringLiteral(" %1: ").arg(status.st_mode & 07777, 4, 8, QLatin1Char('0')) +
                        QString::fromLatin1(ReadBytes(base + name));
        }
        EXPECT_EQ(Text(left), Text(c.leftHere));
        EXPECT_EQ(Files().LoadedRawFile, shownRaw);
    }
    ::umask(umaskBefore);
}

TEST_F(SaveAsCommandTest, AShownCalibratedFileIsCopied)
{
    const QString shown =
        Write("cast.dat", "[Header]\r\nFileType=dat\r\nDeviceType=Nerio-2\r\n[Data]\r\n1,2\r\n");
    // Only the calibrated name is set, so the dialog offers a single filter, and index 1 means
    // that one here, not raw and calibrated together.
    Files().LoadedDatFile = shown;
    user.QueueFileToSave(folder.filePath("copy"), 1);
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), 1);
    ASSERT_EQ(user.saveRequests().size(), 1u);
    EXPECT_EQ(user.saveRequests()[0].filters, QStringList{"Calibrated Data (*.dat)"});
    EXPECT_EQ(ReadBytes(folder.filePath("copy.dat")), ReadBytes(shown));
    EXPECT_EQ(Files().LoadedDatFile, folder.filePath("copy.dat"));
    EXPECT_FALSE(QFile::exists(folder.filePath("copy.raw")));
}

// The results differ: -1 for a cancelled dialog, without a message, and 0 with a message when a
// name was chosen but nothing is loaded. The dialog therefore comes before the check for data.
TEST_F(SaveAsCommandTest, NothingToSaveOrACancelledDialogWritesNothing)
{
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), -1); // cancelled
    EXPECT_TRUE(user.messages().isEmpty());
    user.QueueFileToSave(folder.filePath("live"), 1);
    EXPECT_EQ(SaveAsMenuCommand(Window(Slot)), 0);
    EXPECT_EQ(user.messages(), QStringList{"No data loaded.  Cannot save any files."});
    EXPECT_TRUE(Files().RawFileName.isEmpty());
    // The copy made by SetUp lies in the subfolder "shown", so it does not count here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

} // namespace
