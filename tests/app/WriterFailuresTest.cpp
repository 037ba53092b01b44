// Every writer of a file at a name the user chose tells a failure in one
// form: the file, that it was not written (saved, printed), and why; Save
// As and Save put the program's error number first. Three failures each: an
// earlier file that is read-only, for a user its permissions bind (the
// superuser gives up overriding them, and the command line starts the
// program without them); a name whose folder is not there; and a disk that
// is full. The earlier file stays whole each time. The download's rows are
// with its targets (WrittenFileTargetsTest.cpp).

#include "ConversionProgram.h"
#include "ConversionTargetsFixture.h"
#include "filecommands/LogFiles.h"
#include "filecommands/forms/ProcessFilesForm.h"
#include "graphui/forms/ProgramPrinter.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/link/WindowLogs.h"
#include "support/FillingDisk.h"
#include "support/ModalDriver.h"
#include "support/PermissionsBindingRoot.h"
#include "util/PathUtils.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/securebits.h>
#include <memory>
#include <optional>
#include <ostream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

// A named namespace: the unity build compiles this file with others of the
// test program, whose file-local names may be the same.
namespace writer_failures {

using namespace output_targets;

enum class Writer { CommandLine, Batch, SaveAs, Save, SaveCalibrationFile, ExportGraph, PrintGraph };
enum class Failure { ReadOnlyFile, MissingFolder, FullDisk };

struct Row {
    const char* name;
    Writer writer;
    Failure failure;
    // Every message, "%1" standing for the folder of the test's files as
    // the writer names it ("" for the command line, which names the file as
    // the current folder's).
    QStringList told;
    // What stands at the writer's name afterwards (TargetFolder::Describe).
    QString after;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

const QString Kept =
    "\r\n\r\nThe data have been saved in the file \"untitled10.raw\" in the temporary folder.  "
    "\r\n\r\nEither use \"Save As...\" to save the file to a different destination, or click "
    "on Open Temporary Folder and copy or rename the file there.  The temporary file will be "
    "deleted the next time Keldavine starts or you use the \"New File\" command.";

const Row Rows[] = {
    {"CommandLineReadOnlyFile",
     Writer::CommandLine,
     Failure::ReadOnlyFile,
     {"cast.dat was not written: the file is read-only."},
     "file 0444: earlier"},
    // The command line writes into the current folder: a link leads the
    // name into a folder that is not there.
    {"CommandLineMissingFolder",
     Writer::CommandLine,
     Failure::MissingFolder,
     {"cast.dat was not written: the folder does not exist."},
     "link to elsewhere/gone/*, nothing"},
    // The program runs in a folder that is a full disk of its own, which goes
    // with it: the folder under it is as it was.
    {"CommandLineFullDisk",
     Writer::CommandLine,
     Failure::FullDisk,
     {"cast.dat was not written: no space left on the device."},
     "nothing"},
    {"BatchReadOnlyFile",
     Writer::Batch,
     Failure::ReadOnlyFile,
     {"%1cast.dat was not written: the file is read-only."},
     "file 0444: earlier"},
    {"BatchMissingFolder",
     Writer::Batch,
     Failure::MissingFolder,
     {"%1cast.dat was not written: the folder does not exist."},
     "link to elsewhere/gone/*, nothing"},
    {"BatchFullDisk",
     Writer::Batch,
     Failure::FullDisk,
     {"%1cast.dat was not written: no space left on the device."},
     "file 0604: earlier"},
    {"SaveAsReadOnlyFile",
     Writer::SaveAs,
     Failure::ReadOnlyFile,
     {"Error 75: %1saved.dat was not saved: the file is read-only.",
      "Error 75: %1saved.raw was not saved: the file is read-only."},
     "file 0444: earlier"},
    {"SaveAsMissingFolder",
     Writer::SaveAs,
     Failure::MissingFolder,
     {"Error 75: %1gone/saved.dat was not saved: the folder does not exist.",
      "Error 75: %1gone/saved.raw was not saved: the folder does not exist."},
     "nothing"},
    {"SaveAsFullDisk",
     Writer::SaveAs,
     Failure::FullDisk,
     {"Error 57: %1saved.dat was not saved: no space left on the device.",
      "Error 57: %1saved.raw was not saved: no space left on the device."},
     "file 0604: earlier"},
    // Save's notice names the file without its folder.
    {"SaveReadOnlyFile",
     Writer::Save,
     Failure::ReadOnlyFile,
     {"Error 75: saved.raw was not saved: the file is read-only." + Kept},
     "file 0444: earlier"},
    {"SaveMissingFolder",
     Writer::Save,
     Failure::MissingFolder,
     {"Error 75: saved.raw was not saved: the folder does not exist." + Kept},
     "nothing"},
    {"SaveFullDisk",
     Writer::Save,
     Failure::FullDisk,
     {"Error 57: saved.raw was not saved: no space left on the device." + Kept},
     "file 0604: earlier"},
    {"SaveCalibrationFileReadOnlyFile",
     Writer::SaveCalibrationFile,
     Failure::ReadOnlyFile,
     {"%1saved.cal was not saved: the file is read-only."},
     "file 0444: earlier"},
    {"SaveCalibrationFileMissingFolder",
     Writer::SaveCalibrationFile,
     Failure::MissingFolder,
     {"%1gone/saved.cal was not saved: the folder does not exist."},
     "nothing"},
    {"SaveCalibrationFileFullDisk",
     Writer::SaveCalibrationFile,
     Failure::FullDisk,
     {"%1saved.cal was not saved: no space left on the device."},
     "file 0604: earlier"},
    {"ExportGraphReadOnlyFile",
     Writer::ExportGraph,
     Failure::ReadOnlyFile,
     {"%1chart.bmp was not written: the file is read-only."},
     "file 0444: earlier"},
    {"ExportGraphMissingFolder",
     Writer::ExportGraph,
     Failure::MissingFolder,
     {"%1gone/chart.bmp was not written: the folder does not exist."},
     "nothing"},
    {"ExportGraphFullDisk",
     Writer::ExportGraph,
     Failure::FullDisk,
     {"%1chart.bmp was not written: no space left on the device."},
     "file 0604: earlier"},
    {"PrintGraphReadOnlyFile",
     Writer::PrintGraph,
     Failure::ReadOnlyFile,
     {"%1page.pdf was not printed: the file is read-only."},
     "file 0444: earlier"},
    {"PrintGraphMissingFolder",
     Writer::PrintGraph,
     Failure::MissingFolder,
     {"%1gone/page.pdf was not printed: the folder does not exist."},
     "nothing"},
    // A page cut short on a full disk: the earlier PDF stays whole.
    {"PrintGraphFullDisk",
     Writer::PrintGraph,
     Failure::FullDisk,
     {"%1page.pdf was not printed: no space left on the device."},
     "file 0604: earlier"},
};

// Texts compared as standard strings, so that a failure prints them.
std::string Text(const QStringList& texts)
{
    return texts.join(QStringLiteral("\n")).toStdString();
}

// The command line's exit status when the child could not be set up as the
// row asks.
constexpr int ChildNotSetUp = 77;

// The command line run without the superuser's power over permissions.
void WithoutOverridingPermissions()
{
    if (::geteuid() == 0 && ::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED) != 0)
        ::_exit(ChildNotSetUp);
}

bool WriteAll(int fd, const char* text)
{
    const size_t size = std::strlen(text);
    return ::write(fd, text, size) == ssize_t(size);
}

bool WriteText(const char* path, const char* text)
{
    const int fd = ::open(path, O_WRONLY);
    const bool written = fd >= 0 && WriteAll(fd, text);
    if (fd >= 0)
        ::close(fd);
    return written;
}

// The command line run in a folder that is a small disk of its own, full:
// a file system in memory, mounted over the folder where the child alone
// sees it, holding the earlier file and filled up. Only what a child between
// its start and the program may call is called.
struct FullFolder {
    QByteArray folder;
    QByteArray uidMap;
    QByteArray gidMap;

    void operator()() const
    {
        const bool superuser = ::geteuid() == 0;
        if (::unshare(CLONE_NEWNS | (superuser ? 0 : CLONE_NEWUSER)) != 0)
            ::_exit(ChildNotSetUp);
        if (!superuser && (!WriteText("/proc/self/setgroups", "deny") ||
                           !WriteText("/proc/self/uid_map", uidMap.constData()) ||
                           !WriteText("/proc/self/gid_map", gidMap.constData())))
            ::_exit(ChildNotSetUp);
        // Nothing mounted here reaches the test's own view of the folders.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", folder.constData(), "tmpfs", 0, "size=16k") != 0 ||
            ::chdir(folder.constData()) != 0)
            ::_exit(ChildNotSetUp);
        const int earlier = ::open("cast.dat", O_WRONLY | O_CREAT | O_EXCL, 0604);
        if (earlier < 0 || !WriteAll(earlier, EarlierText) || ::fchmod(earlier, 0604) != 0)
            ::_exit(ChildNotSetUp);
        ::close(earlier);
        static const char block[4096] = {};
        const int filler = ::open("filler", O_WRONLY | O_CREAT | O_EXCL, 0600);
        while (filler >= 0 && ::write(filler, block, sizeof block) > 0) {
        }
        if (filler < 0)
            ::_exit(ChildNotSetUp);
        ::close(filler);
    }
};

class WriterFailuresTest : public ConversionTargetsFixture<Row> {
protected:
    // The name the writer is given (in the test's folder, or in a folder
    // there that is not), with the row's earlier file.
    QString Prepare(const QString& name)
    {
        switch (GetParam().failure) {
        case Failure::ReadOnlyFile:
            EXPECT_TRUE(m_targets->Make(Target::ReadOnlyFile, name));
            return Path(name);
        case Failure::MissingFolder:
            return Path("gone/" + name);
        case Failure::FullDisk:
            EXPECT_TRUE(m_targets->Make(Target::File, name));
            return Path(name);
        }
        return QString();
    }

    // The permissions bind this thread, and the threads it starts, for a
    // read-only file; the disk is full for a full one.
    struct Conditions {
        std::optional<PermissionsBindingRoot> bindingRoot;
        std::optional<ScopedFillingDisk> disk;
    };
    void MakeConditions(Conditions& conditions)
    {
        if (GetParam().failure == Failure::ReadOnlyFile)
            conditions.bindingRoot.emplace();
        if (GetParam().failure == Failure::FullDisk)
            conditions.disk.emplace(0);
    }

    // The row's messages, naming the test's folder as the writer does.
    QStringList Told(const QString& folder) const
    {
        QStringList told = GetParam().told;
        for (QString& message : told)
            message.replace(QLatin1String("%1"), folder);
        return told;
    }
};

TEST_P(WriterFailuresTest, SaysWhichFileWasNotWrittenAndWhy)
{
    const Row& row = GetParam();
    QStringList told;
    QString name;
    QString folder = Path("");
    switch (row.writer) {
    case Writer::CommandLine: {
        name = "cast.dat";
        std::function<void()> child;
        if (row.failure == Failure::ReadOnlyFile) {
            ASSERT_TRUE(m_targets->Make(Target::ReadOnlyFile, name));
            child = WithoutOverridingPermissions;
        } else if (row.failure == Failure::MissingFolder) {
            ASSERT_TRUE(m_targets->Make(Target::LinkIntoMissingFolder, name));
        } else {
            name = "disk/cast.dat";
            ASSERT_TRUE(QDir().mkpath(Path("disk")));
            const QByteArray uid = QByteArray::number(::getuid());
            const QByteArray gid = QByteArray::number(::getgid());
            child = FullFolder{QFile::encodeName(Path("disk")), "0 " + uid + " 1", "0 " + gid + " 1"};
        }
        const ProgramRun run = RunConversionProgram(
            {Path("cast.raw") + ';' + Path("unit.cal")},
            row.failure == Failure::FullDisk ? Path("disk") : Path("."), EnvironmentWithoutDisplay(), child);
        if (run.status == ChildNotSetUp)
            GTEST_SKIP() << "the program could not be started as the row asks here";
        EXPECT_EQ(run.status, 1);
        told = run.errors.trimmed().split(u'\n');
        folder.clear();
        break;
    }
    case Writer::Batch: {
        name = "cast.dat";
        if (row.failure == Failure::MissingFolder)
            ASSERT_TRUE(m_targets->Make(Target::LinkIntoMissingFolder, name));
        else
            Prepare(name);
        ProcessFilesForm form(Path("unit.cal"));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.findChild<QLineEdit*>("SourceFileText")->setText(Path(""));
        form.ListFiles();
        const QList<QListWidgetItem*> items =
            form.findChild<QListWidget*>("List1")->findItems("cast.raw", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        items.front()->setSelected(true);
        if (row.failure != Failure::MissingFolder)
            user.QueueAnswers({AnswerYes}); // overwrite it
        {
            Conditions conditions;
            MakeConditions(conditions);
            form.ProcessButton_Click();
        }
        told = user.messages();
        EXPECT_EQ(form.findChild<QLabel*>("ResultLabel")->text(),
                  "0 of 1 file converted.  Not converted: cast.raw.");
        break;
    }
    case Writer::SaveAs: {
        const int slot = OpenWindow();
        user.QueueFilesToOpen({Path("cast.raw"), Path("unit.cal")});
        user.QueueAnswers({AnswerYes}); // "Select Cal": the window has none
        Choose(slot, "Open_File_menu");
        user.ClearRecords();
        const QString raw = Prepare("saved.raw");
        name = row.failure == Failure::MissingFolder ? "gone/saved.dat" : "saved.dat";
        Prepare("saved.dat");
        user.QueueFileToSave(raw.chopped(4), 1); // "Raw and Calibrated Data"
        if (row.failure != Failure::MissingFolder)
            user.QueueAnswers({AnswerYes}); // replace them
        {
            Conditions conditions;
            MakeConditions(conditions);
            Choose(slot, "SaveAsItem");
        }
        // Save As names a path so that a message box can wrap it: at every
        // "/" but the first few, a space of no width.
        told = user.messages();
        for (QString& message : told)
            message.remove(QChar(0x200B));
        EXPECT_EQ(InstInfo(slot).Files.LoadedRawFile, Path("cast.raw"));
        break;
    }
    case Writer::Save: {
        const int slot = OpenWindow();
        WindowContext& window = Window(slot);
        ConnectLumivaneOnPortOne(window);
        ASSERT_EQ(OpenDataFiles(window, "raw", false), 1);
        ASSERT_TRUE(WriteToRawLog(window, "*data\r"));
        InstInfo(slot).UnsavedData = true; // as the input side marks what it logged
        name = row.failure == Failure::MissingFolder ? "gone/saved.raw" : "saved.raw";
        LogFileSet& files = InstInfo(slot).Files;
        files.RawFileName = Prepare("saved.raw");
        files.Untitled = false;
        QString notice;
        const ModalStep alert = OnNextModal([&notice](QDialog* dialog) {
            notice = dialog->findChild<QLabel*>("MessageLabel")->text();
            dialog->accept();
        });
        {
            Conditions conditions;
            MakeConditions(conditions);
            Choose(slot, "SaveFileItem");
        }
        told = QStringList{notice.replace(QFileInfo(files.RawTempFile).fileName(), "untitled10.raw")};
        EXPECT_TRUE(InstInfo(slot).UnsavedData);
        break;
    }
    case Writer::SaveCalibrationFile: {
        const int slot = OpenWindow();
        ASSERT_TRUE(LoadCalFileForWindow(Path("unit.cal"), Window(slot), true).ok);
        name = row.failure == Failure::MissingFolder ? "gone/saved.cal" : "saved.cal";
        user.QueueFilesToSave({Prepare("saved.cal")});
        if (row.failure != Failure::MissingFolder)
            user.QueueAnswers({AnswerYes}); // replace it
        {
            Conditions conditions;
            MakeConditions(conditions);
            Choose(slot, "SaveCalFileItem");
        }
        told = user.messages();
        EXPECT_EQ(EnsureCalibration(InstInfo(slot)).SourceFile(), Path("unit.cal"));
        break;
    }
    case Writer::ExportGraph: {
        const int slot = OpenWindow();
        Form(slot).EnableGraphCommands(true);
        name = row.failure == Failure::MissingFolder ? "gone/chart.bmp" : "chart.bmp";
        user.QueueFileToSave(Prepare("chart.bmp"), 1); // "Bitmap"
        if (row.failure != Failure::MissingFolder)
            user.QueueAnswers({AnswerYes}); // replace it
        {
            Conditions conditions;
            MakeConditions(conditions);
            Choose(slot, "ExportGraph_menu");
        }
        told = user.messages();
        break;
    }
    case Writer::PrintGraph: {
        const int slot = OpenWindow();
        Form(slot).EnableGraphCommands(true);
        ASSERT_EQ(CurrentPrinterName(), PdfPrinterName);
        name = row.failure == Failure::MissingFolder ? "gone/page.pdf" : "page.pdf";
        user.QueueFilesToSave({Prepare("page.pdf")});
        const ModalStep print =
            OnNextModal([](QDialog* dialog) { dialog->findChild<QPushButton*>("OKButton")->click(); });
        {
            Conditions conditions;
            MakeConditions(conditions);
            Choose(slot, "Print_menu");
        }
        EXPECT_TRUE(print.Done());
        told = user.messages();
        break;
    }
    }
    EXPECT_EQ(Text(told), Text(Told(folder)));
    const auto written = [](const QByteArray& text) { return text != EarlierText; };
    EXPECT_EQ(m_targets->Describe(name, written).toStdString(), row.after.toStdString());
    // Nothing is left beside the name.
    const QStringList left =
        m_targets->Entries().filter(QRegularExpression("^(saved|cast|chart|page)\\..*\\..+"));
    EXPECT_EQ(Text(left), "");
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterFailuresTest, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace writer_failures
