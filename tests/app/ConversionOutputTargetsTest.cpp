// What a conversion does with the name it writes to, on every way a raw file
// becomes a calibrated file: the command line, the batch dialog and Save As.
// A calibrated file takes the place of nothing but a file: a name that is, or
// links to, a folder, a device, a named pipe or a socket, and a loop of
// links, is refused for what it is and left as it was, in the same words on
// every way. A link to a file keeps what it always did: the link stays, and
// the file it points to becomes the calibrated file, with that file's
// permissions; a link to a name not there gets the file where it leads. The
// targets and what is found there afterwards: OutputTargets.h.

#include "ConversionProgram.h"
#include "ConversionTargetsFixture.h"
#include "filecommands/forms/ProcessFilesForm.h"
#include "instrument/WindowContext.h"
#include "util/PathUtils.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>

// A named namespace: the unity build compiles this file with others of the
// test program, whose file-local names may be the same.
namespace conversion_output_targets {

using namespace output_targets;

struct Row {
    const char* name;
    Target target;
    // The command line's exit status and its line on standard error, which
    // the batch shows too; "%1" stands for the output as each way names it.
    // "" when nothing is told.
    int status;
    QString message;
    // What Save As says of each of its files, the calibrated file and the
    // copy of the raw file alike.
    QString saveAsMessage;
    // What stands at the name afterwards (TargetFolder::Describe): "written"
    // is the file that the way writes (the calibrated file of the raw file's
    // data lines, or the copy of the raw file), "earlier" the file that was
    // there before.
    QString after;
    // What stands at Save As's names afterwards, where it differs: Save As
    // never replaces a file marked read-only.
    QString saveAsAfter = QString();
    // Only the superuser may replace the file.
    bool superuserOnly = false;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

const Row Rows[] = {
    {"Absent", Target::Absent, 0, "", "", "file 0644: written"},
    {"File", Target::File, 0, "", "", "file 0604: written"},
    {"ReadOnlyFile", Target::ReadOnlyFile, 0, "", "Error 75: %1 was not saved: the file is read-only.",
     "file 0444: written", "file 0444: earlier", true},
    {"LinkToFile", Target::LinkToFile, 0, "", "", "link to elsewhere/*, file 0604: written"},
    {"DanglingLink", Target::DanglingLink, 0, "", "", "link to elsewhere/*, file 0644: written"},
    {"Device", Target::Device, 1, "%1 is a device, not a file: nothing was written.",
     "%1 is a device, not a file: nothing was written.", "device 1,3"},
    {"LinkToDevice", Target::LinkToDevice, 1, "%1 is a device, not a file: nothing was written.",
     "%1 is a device, not a file: nothing was written.", "link to the node, device 1,3"},
    {"Pipe", Target::Pipe, 1, "%1 is a named pipe, not a file: nothing was written.",
     "%1 is a named pipe, not a file: nothing was written.", "named pipe, nothing came through"},
    {"LinkToPipe", Target::LinkToPipe, 1, "%1 is a named pipe, not a file: nothing was written.",
     "%1 is a named pipe, not a file: nothing was written.",
     "link to elsewhere/*, named pipe, nothing came through"},
    {"Socket", Target::Socket, 1, "%1 is a socket, not a file: nothing was written.",
     "%1 is a socket, not a file: nothing was written.", "socket"},
    {"Folder", Target::Folder, 1, "%1 is a folder, not a file: nothing was written.",
     "%1 is a folder, not a file: nothing was written.", "folder, empty"},
    {"LinkLoop", Target::LinkLoop, 1, "%1 is a loop of links, not a file: nothing was written.",
     "%1 is a loop of links, not a file: nothing was written.", "link to elsewhere/*, link to *"},
    {"SelfLink", Target::SelfLink, 1, "%1 is a loop of links, not a file: nothing was written.",
     "%1 is a loop of links, not a file: nothing was written.", "link to *, link to *"},
    // Not refused: the file cannot be made where the link leads.
    {"LinkIntoMissingFolder", Target::LinkIntoMissingFolder, 1,
     "%1 was not written: the folder does not exist.",
     "Error 75: %1 was not saved: the folder does not exist.", "link to elsewhere/gone/*, nothing"},
};

bool Failed(const Row& row)
{
    return row.status != 0;
}

// The row's target is a file already, which the user is asked about before
// it is replaced.
bool IsAFile(const Row& row)
{
    return row.target == Target::File || row.target == Target::ReadOnlyFile ||
           row.target == Target::LinkToFile;
}

// Whether Save As fails where the other ways may not.
bool SaveAsFails(const Row& row)
{
    return !row.saveAsMessage.isEmpty();
}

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

// Texts compared as standard strings, so that a failure prints them.
std::string Text(const QString& text)
{
    return text.toStdString();
}
std::string Text(const QStringList& texts)
{
    return texts.join(QStringLiteral("\n")).toStdString();
}

class ConversionOutputTargetsTest : public ConversionTargetsFixture<Row> {
protected:
    // Puts the row's target at each of the names; the test is skipped, saying
    // why, when this user cannot make it.
    void Prepare(const QStringList& names)
    {
        if (GetParam().superuserOnly && ::geteuid() != 0)
            GTEST_SKIP() << "only the superuser may replace this file";
        for (const QString& name : names) {
            if (!m_targets->Make(GetParam().target, name)) {
                if (!m_targets->Unavailable().isEmpty())
                    GTEST_SKIP() << m_targets->Unavailable().toStdString();
                FAIL() << "cannot make the target " << name.toStdString() << ": " << std::strerror(errno);
            }
        }
    }

    QString Describe(const QString& name, const WrittenCheck& written)
    {
        return m_targets->Describe(name, written);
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
        names << QStringLiteral("cast.raw") << QStringLiteral("elsewhere") << QStringLiteral("unit.cal");
        names.sort();
        EXPECT_EQ(Text(m_targets->Entries()), Text(names));
        EXPECT_EQ(Text(m_targets->ElsewhereEntries()), Text(m_targets->MadeElsewhere()));
    }

    template <typename Control> Control* Find(QWidget* form, const char* name) const
    {
        auto* control = form->findChild<Control*>(QLatin1String(name));
        EXPECT_TRUE(control) << name;
        return control;
    }
};

TEST_P(ConversionOutputTargetsTest, TheCommandLine)
{
    const Row& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(Prepare({"cast.dat"}));
    if (IsSkipped())
        return;
    const ProgramRun run = RunConversionProgram({QStringLiteral("cast.raw;unit.cal")}, Path("."));
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(Text(run.errors), Text(Failed(row) ? Message(row.message, "cast.dat") + u'\n' : QString()));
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
    EXPECT_EQ(Text(user.messages()), Text(Failed(row) ? Message(row.message, Path("cast.dat")) : QString()));
    EXPECT_EQ(Text(Find<QLabel>(&form, "ResultLabel")->text()),
              Failed(row) ? "0 of 1 file converted.  Not converted: cast.raw." : "1 file converted.");
    EXPECT_EQ(items.front()->isSelected(), Failed(row));
    EXPECT_EQ(Text(Describe("cast.dat", IsConverted)), Text(row.after));
    ExpectNothingElse({"cast.dat"});
}

// A shown raw file saved as raw and calibrated data to names that are both
// the row's target: a refused name is told as the other ways tell it, for
// the calibrated file and the copy of the raw file alike; a file that cannot
// be made is told with the error number and its cause.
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
    const QStringList told{Message(row.saveAsMessage, dat), Message(row.saveAsMessage, raw)};
    EXPECT_EQ(Text(user.messages()), Text(SaveAsFails(row) ? told : QStringList()));
    EXPECT_EQ(Text(InstInfo(slot).Files.LoadedRawFile),
              Text(Path(SaveAsFails(row) ? "cast.raw" : "saved.raw")));
    const QString after = row.saveAsAfter.isEmpty() ? row.after : row.saveAsAfter;
    EXPECT_EQ(Text(Describe("saved.dat", IsConverted)), Text(after));
    const QByteArray rawText = ReadBytes(Path("cast.raw"));
    const WrittenCheck isCopy = [&rawText](const QByteArray& text) { return text == rawText; };
    EXPECT_EQ(Text(Describe("saved.raw", isCopy)), Text(after));
    ExpectNothingElse({"saved.dat", "saved.raw"});
}

INSTANTIATE_TEST_SUITE_P(Targets, ConversionOutputTargetsTest, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace conversion_output_targets
