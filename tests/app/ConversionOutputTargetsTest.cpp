// What a conversion does with the name it writes to, on every way a raw file
// becomes a calibrated file: the command line, the batch dialog and Save As.
// A calibrated file takes the place of nothing but a file: a name that is, or
// links to, a folder, a device, a named pipe or a socket is refused for what
// it is and left as it was. A link to a file keeps what it always did: the
// link stays, and the file it points to becomes the calibrated file.
//
// The devices are nodes of the null device made in the test's own folder, so
// that a conversion that wrongly wrote there could harm nothing of the
// system's. Only the superuser may make one; another user's run links to the
// system's null device instead, which it may not replace, and leaves out the
// row that needs a node of its own.

#include "ConversionProgram.h"
#include "ProgramWindowsFixture.h"
#include "filecommands/forms/ProcessFilesForm.h"
#include "instrument/WindowContext.h"
#include "support/SpecialFiles.h"
#include "util/PathUtils.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// A named namespace: the unity build compiles this file with others of the
// test program, whose file-local names may be the same.
namespace conversion_output_targets {

// What stands at the output's name before the conversion.
enum class Target { Absent, File, LinkToFile, Device, LinkToDevice, Pipe, LinkToPipe, Socket, Folder };

struct Row {
    const char* name;
    Target target;
    // The command line's exit status and its line on standard error, which
    // the batch and Save As show too; "%1" stands for the output as each way
    // names it. "" when nothing is told.
    int status;
    QString message;
    // What a failed copy of Save As says of its raw file.
    QString copyMessage;
    // What stands at the name afterwards: "written" is the file that the way
    // writes (the calibrated file of the raw file's data lines, or the copy
    // of the raw file), "earlier" the file that was there before; a link is
    // told with where it leads ("*" for a name like its own).
    QString after;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

const Row Rows[] = {
    {"Absent", Target::Absent, 0, "", "", "file: written"},
    {"File", Target::File, 0, "", "", "file: written"},
    {"LinkToFile", Target::LinkToFile, 0, "", "", "link to elsewhere/*, file: written"},
    {"Device", Target::Device, 1, "%1 is a device, not a file: nothing was written.",
     "Error 75 (It is a device, not a file) occurred while saving %1", "device 1,3"},
    {"LinkToDevice", Target::LinkToDevice, 1, "%1 is a device, not a file: nothing was written.",
     "Error 75 (It is a device, not a file) occurred while saving %1", "link to the node, device 1,3"},
    {"Pipe", Target::Pipe, 1, "%1 is a named pipe, not a file: nothing was written.",
     "Error 75 (It is a named pipe, not a file) occurred while saving %1", "named pipe"},
    {"LinkToPipe", Target::LinkToPipe, 1, "%1 is a named pipe, not a file: nothing was written.",
     "Error 75 (It is a named pipe, not a file) occurred while saving %1", "link to elsewhere/*, named pipe"},
    {"Socket", Target::Socket, 1, "%1 is a socket, not a file: nothing was written.",
     "Error 75 (It is a socket, not a file) occurred while saving %1", "socket"},
    {"Folder", Target::Folder, 1, "%1 is a folder, not a file: nothing was written.",
     "Error 75 (It is a folder, not a file) occurred while saving %1", "folder, empty"},
};

bool Refused(const Row& row)
{
    return row.status != 0;
}

// The row's target is a file already, which the user is asked about before
// it is replaced.
bool IsAFile(const Row& row)
{
    return row.target == Target::File || row.target == Target::LinkToFile;
}

constexpr char EarlierText[] = "an earlier file\r\n";

// Whether a file holds what the way wrote.
using WrittenCheck = std::function<bool(const QByteArray& text)>;

// A calibrated file of as many data lines as the fixture's hand-computed one.
bool IsConverted(const QByteArray& text)
{
    const auto dataLines = [](const QByteArray& dat) {
        const qsizetype data = dat.indexOf("\r\n[Data]\r\n");
        return data < 0 ? -1 : dat.mid(data + 10).count("\r\n");
    };
    static const qsizetype expected =
        dataLines(ReadBytes(TestDataPath(QStringLiteral("conversion/lumivane6.dat.expected"))));
    return text.startsWith("[Header]") && dataLines(text) == expected;
}

// What stands at path, with no link followed, in the words of the table.
QString Kind(const QString& path, const WrittenCheck& written)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    switch (status.st_mode & S_IFMT) {
    case S_IFREG: {
        const QByteArray text = ReadBytes(path);
        return QStringLiteral("file: ") + (written(text)         ? QStringLiteral("written")
                                           : text == EarlierText ? QStringLiteral("earlier")
                                                                 : QStringLiteral("something else"));
    }
    case S_IFCHR:
        return QStringLiteral("device %1,%2").arg(major(status.st_rdev)).arg(minor(status.st_rdev));
    case S_IFIFO:
        return QStringLiteral("named pipe");
    case S_IFSOCK:
        return QStringLiteral("socket");
    case S_IFDIR:
        return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                   ? QStringLiteral("folder, empty")
                   : QStringLiteral("folder with something in it");
    default:
        return QStringLiteral("something else");
    }
}

bool WriteEarlier(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(EarlierText) == qint64(std::strlen(EarlierText));
}

// Texts compared as standard strings, so that a failure prints them.
std::string Text(const QString& text)
{
    return text.toStdString();
}
std::string Text(const QStringList& texts)
{
    return texts.join(QStringLiteral("\n")).toStdString();
}

class ConversionOutputTargetsTest : public ProgramWindowsFixture, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        ProgramWindowsFixture::SetUp();
        SaveSetting("Sigma", "aStar", "0.05");
        m_folder = temp.filePath(QStringLiteral("files"));
        ASSERT_TRUE(QDir().mkpath(Path("elsewhere")));
        ASSERT_TRUE(QFile::copy(TestDataPath("conversion/lumivane6.raw"), Path("cast.raw")));
        ASSERT_TRUE(QFile::copy(TestDataPath("conversion/lumivane6.cal"), Path("unit.cal")));
    }

    QString Path(const QString& name) const { return m_folder + u'/' + name; }

    // Puts the row's target at each of the names; the test is skipped, saying
    // why, when this user cannot make it.
    void Prepare(const QStringList& names)
    {
        for (const QString& name : names) {
            errno = 0;
            if (!MakeTarget(name)) {
                if (!m_unavailable.isEmpty())
                    GTEST_SKIP() << m_unavailable.toStdString();
                FAIL() << "cannot make the target " << name.toStdString() << ": " << std::strerror(errno);
            }
        }
    }

    // What stands at the output's name, a link told with where it leads.
    QString Describe(const QString& name, const WrittenCheck& written) const
    {
        const QString path = Path(name);
        const QFileInfo info(path);
        if (!info.isSymLink())
            return Kind(path, written);
        const QString end = info.symLinkTarget();
        QString to = QDir(m_folder).relativeFilePath(end);
        if (end == m_node)
            to = QStringLiteral("the node");
        else if (to == QStringLiteral("elsewhere/") + name)
            to = QStringLiteral("elsewhere/*");
        return QStringLiteral("link to ") + to + QStringLiteral(", ") + Kind(end, written);
    }

    // The row's message as a way names the output.
    static QString Message(const QString& message, const QString& output)
    {
        return QString(message).replace(QLatin1String("%1"), output);
    }

    // Every name in the folder, and in the folder the links lead to: what
    // the test made and the output, nothing left behind beside them.
    void ExpectNothingElse(QStringList names) const
    {
        const auto entries = [](const QString& folder) {
            return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                          QDir::NoDotAndDotDot);
        };
        names << QStringLiteral("cast.raw") << QStringLiteral("elsewhere") << QStringLiteral("unit.cal");
        names.sort();
        EXPECT_EQ(Text(entries(m_folder)), Text(names));
        EXPECT_EQ(Text(entries(Path("elsewhere"))), Text(m_madeElsewhere));
    }

    template <typename Control> Control* Find(QWidget* form, const char* name) const
    {
        auto* control = form->findChild<Control*>(QLatin1String(name));
        EXPECT_TRUE(control) << name;
        return control;
    }

private:
    bool MakeTarget(const QString& name)
    {
        const QString path = Path(name);
        const QString end = Path(QStringLiteral("elsewhere/") + name);
        switch (GetParam().target) {
        case Target::Absent:
            return true;
        case Target::File:
            return WriteEarlier(path);
        case Target::LinkToFile:
            return WriteEarlier(end) && MadeElsewhere(name) && QFile::link(end, path);
        case Target::Device:
            return MakeNullDevice(path) || Unavailable("only the superuser may make a device node");
        case Target::LinkToDevice:
            return MakeNode() && QFile::link(m_node, path);
        case Target::Pipe:
            return MakeNamedPipe(path);
        case Target::LinkToPipe:
            return MakeNamedPipe(end) && MadeElsewhere(name) && QFile::link(end, path);
        case Target::Socket:
            return MakeSocketFile(path);
        case Target::Folder:
            return QDir().mkdir(path);
        }
        return false;
    }

    // The null device the links lead to: a node of the test's own; for a
    // user who may not make one, the system's, which such a user cannot
    // replace. The superuser is never pointed at the system's.
    bool MakeNode()
    {
        if (!m_node.isEmpty())
            return true;
        const QString node = Path(QStringLiteral("elsewhere/node"));
        if (MakeNullDevice(node)) {
            m_node = node;
            return MadeElsewhere(QStringLiteral("node"));
        }
        if (::geteuid() == 0)
            return Unavailable("the superuser may not make a device node here");
        m_node = QStringLiteral("/dev/null");
        return true;
    }

    bool MadeElsewhere(const QString& name)
    {
        m_madeElsewhere << name;
        m_madeElsewhere.sort();
        return true;
    }

    bool Unavailable(const char* why)
    {
        m_unavailable = QString::fromLatin1(why);
        return false;
    }

    QString m_folder;
    QString m_node;
    QStringList m_madeElsewhere;
    QString m_unavailable;
};

TEST_P(ConversionOutputTargetsTest, TheCommandLine)
{
    const Row& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(Prepare({"cast.dat"}));
    if (IsSkipped())
        return;
    const ProgramRun run = RunConversionProgram({QStringLiteral("cast.raw;unit.cal")}, Path("."));
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(Text(run.errors), Text(Refused(row) ? Message(row.message, "cast.dat") + u'\n' : QString()));
    EXPECT_EQ(Text(Describe("cast.dat", IsConverted)), Text(row.after));
    ExpectNothingElse({"cast.dat"});
}

TEST_P(ConversionOutputTargetsTest, TheBatch)
{
    const Row& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(Prepare({"cast.dat"}));
    if (IsSkipped())
        return;
    ProcessFilesForm form(Path("unit.cal"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Find<QLineEdit>(&form, "SourceFileText")->setText(Path(""));
    form.ListFiles();
    auto* list = Find<QListWidget>(&form, "List1");
    const QList<QListWidgetItem*> items = list->findItems("cast.raw", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    items.front()->setSelected(true);
    if (IsAFile(row))
        user.QueueAnswers({AnswerYes});
    form.ProcessButton_Click();

    const QString asked = "1 of the 1 files you selected will overwrite existing data files. "
                          "Do you wish to overwrite them?";
    EXPECT_EQ(Text(user.questionTexts()), Text(IsAFile(row) ? asked : QString()));
    EXPECT_EQ(Text(user.messages()), Text(Refused(row) ? Message(row.message, Path("cast.dat")) : QString()));
    EXPECT_EQ(Text(Find<QLabel>(&form, "ResultLabel")->text()),
              Refused(row) ? "0 of 1 file converted.  Not converted: cast.raw." : "1 file converted.");
    EXPECT_EQ(items.front()->isSelected(), Refused(row));
    EXPECT_EQ(Text(Describe("cast.dat", IsConverted)), Text(row.after));
    ExpectNothingElse({"cast.dat"});
}

// A shown raw file saved as raw and calibrated data to names that are both
// the row's target: the calibrated file is told as the other ways tell it,
// and the copy of the raw file as a failed copy.
TEST_P(ConversionOutputTargetsTest, SaveAs)
{
    const Row& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(Prepare({"saved.dat", "saved.raw"}));
    if (IsSkipped())
        return;
    const int slot = OpenWindow();
    user.QueueFilesToOpen({Path("cast.raw"), Path("unit.cal")});
    user.QueueAnswers({AnswerYes}); // "Select Cal": the window has none
    Choose(slot, "Open_File_menu");
    ASSERT_EQ(InstInfo(slot).Files.LoadedRawFile, Path("cast.raw"));
    user.ClearRecords();

    user.QueueFileToSave(Path("saved"), 1); // "Raw and Calibrated Data"
    if (IsAFile(row))
        user.QueueAnswers({AnswerYes});
    Choose(slot, "SaveAsItem");

    const QString dat = BreakablePath(Path("saved.dat"));
    const QString raw = BreakablePath(Path("saved.raw"));
    const QString asked = raw + " and " + Path("saved.dat") + " already exist.  Replace them?";
    EXPECT_EQ(Text(user.questionTexts()), Text(IsAFile(row) ? asked : QString()));
    const QStringList told{Message(row.message, dat), Message(row.copyMessage, raw)};
    EXPECT_EQ(Text(user.messages()), Text(Refused(row) ? told : QStringList()));
    EXPECT_EQ(Text(InstInfo(slot).Files.LoadedRawFile), Text(Path(Refused(row) ? "cast.raw" : "saved.raw")));
    EXPECT_EQ(Text(Describe("saved.dat", IsConverted)), Text(row.after));
    const QByteArray rawText = ReadBytes(Path("cast.raw"));
    const WrittenCheck isCopy = [&rawText](const QByteArray& text) { return text == rawText; };
    EXPECT_EQ(Text(Describe("saved.raw", isCopy)), Text(row.after));
    ExpectNothingElse({"saved.dat", "saved.raw"});
}

INSTANTIATE_TEST_SUITE_P(Targets, ConversionOutputTargetsTest, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace conversion_output_targets
