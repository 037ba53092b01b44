// What the files a window writes besides its conversions do with the name
// the user chose: a page printed to a PDF file, a calibration saved, a chart
// exported as a picture, the raw log copied by Save, and the files of casts
// downloaded from the sensor. Each takes the place of nothing but a file: a
// name that is, or links to, a device, a named pipe, a socket or a folder,
// and a loop of links, is refused before anything is written or opened there
// (and, for a download, before the sensor is asked for anything), in the
// words the conversions use, and left as it was; a named pipe never holds
// the program up. A file replaced keeps its permissions, a read-only one too
// (the superuser may replace it; Save never does), and a new one gets those
// of every new file. The targets and what is found there afterwards:
// OutputTargets.h.

#include "CastDownloadFixture.h"
#include "OutputTargets.h"
#include "ProgramWindowsFixture.h"
#include "app/WindowTick.h"
#include "graphui/forms/ProgramPrinter.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/StartLogging.h"
#include "support/FillingDisk.h"
#include "support/ModalDriver.h"
#include "support/PermissionsBindingRoot.h"
#include "support/SimulatedSensorLines.h"
#include "util/PathUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <unistd.h>

// A named namespace: the unity build compiles this file with others of the
// test program, whose file-local names may be the same.
namespace written_file_targets {

using namespace output_targets;

struct Row {
    const char* name;
    Target target;
    // What the user is told, "%1" standing for the name as the way names it;
    // "" when nothing is told.
    QString message;
    // What stands at the name afterwards (TargetFolder::Describe): "written"
    // is the file the way writes, "earlier" the file that was there before.
    QString after;
    // What Save's copy of the raw log says and leaves, where it differs: it
    // never replaces a file marked read-only.
    QString copyMessage = QString();
    QString copyAfter = QString();
    // Only the superuser may replace the file.
    bool superuserOnly = false;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

const Row Rows[] = {
    {"Absent", Target::Absent, "", "file 0644: written"},
    {"File", Target::File, "", "file 0604: written"},
    // Longer than what is written: a file written over and not emptied
    // keeps its tail.
    {"LongFile", Target::LongFile, "", "file 0604: written"},
    {"ReadOnlyFile", Target::ReadOnlyFile, "", "file 0444: written",
     "Error 75: saved.raw was not saved: the file is read-only.", "file 0444: earlier", true},
    {"LinkToFile", Target::LinkToFile, "", "link to elsewhere/*, file 0604: written"},
    {"DanglingLink", Target::DanglingLink, "", "link to elsewhere/*, file 0644: written"},
    {"Device", Target::Device, "%1 is a device, not a file: nothing was written.", "device 1,3"},
    {"LinkToDevice", Target::LinkToDevice, "%1 is a device, not a file: nothing was written.",
     "link to the node, device 1,3"},
    {"Pipe", Target::Pipe, "%1 is a named pipe, not a file: nothing was written.",
     "named pipe, nothing came through"},
    {"LinkToPipe", Target::LinkToPipe, "%1 is a named pipe, not a file: nothing was written.",
     "link to elsewhere/*, named pipe, nothing came through"},
    {"PipeNobodyReads", Target::PipeNobodyReads, "%1 is a named pipe, not a file: nothing was written.",
     "named pipe, nothing came through"},
    {"Socket", Target::Socket, "%1 is a socket, not a file: nothing was written.", "socket"},
    {"Folder", Target::Folder, "%1 is a folder, not a file: nothing was written.", "folder, empty"},
    {"LinkLoop", Target::LinkLoop, "%1 is a loop of links, not a file: nothing was written.",
     "link to elsewhere/*, link to *"},
    {"SelfLink", Target::SelfLink, "%1 is a loop of links, not a file: nothing was written.",
     "link to *, link to *"},
};

bool Refused(const Row& row)
{
    return !row.message.isEmpty();
}

// The row's target is a file already, which the save dialog asks about.
bool IsAFile(const Row& row)
{
    return row.target == Target::File || row.target == Target::LongFile ||
           row.target == Target::ReadOnlyFile || row.target == Target::LinkToFile;
}

// Save's copy: what it says and leaves.
QString CopyMessage(const Row& row)
{
    return row.copyMessage.isEmpty() ? row.message : row.copyMessage;
}
QString CopyAfter(const Row& row)
{
    return row.copyAfter.isEmpty() ? row.after : row.copyAfter;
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

class WrittenFileTargetsTest : public ProgramWindowsFixture, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        ProgramWindowsFixture::SetUp();
        m_targets = std::make_unique<TargetFolder>(temp.filePath(QStringLiteral("files")));
        ASSERT_TRUE(QFile::copy(TestDataPath("cal/lumivane6.cal"), Path("unit.cal")));
    }
    void TearDown() override
    {
        m_targets.reset();
        ProgramWindowsFixture::TearDown();
    }

    QString Path(const QString& name) const { return m_targets->Path(name); }
    QString Describe(const QString& name, const WrittenCheck& written)
    {
        return m_targets->Describe(name, written);
    }

    // Puts the row's target at name; the test is skipped, saying why, when
    // this user cannot make it or replace it.
    void Prepare(const QString& name)
    {
        if (GetParam().superuserOnly && ::geteuid() != 0)
            GTEST_SKIP() << "only the superuser may replace this file";
        if (!m_targets->Make(GetParam().target, name)) {
            if (!m_targets->Unavailable().isEmpty())
                GTEST_SKIP() << m_targets->Unavailable().toStdString();
            FAIL() << "cannot make the target " << name.toStdString() << ": " << std::strerror(errno);
        }
    }

    // The row's message with the name as the way names it.
    static QString Message(const QString& shownName)
    {
        return QString(GetParam().message).replace(QLatin1String("%1"), shownName);
    }

    // What the user was told and asked, what stands at the name, and that
    // nothing was left beside it.
    void ExpectOutcome(const QString& name, const QString& told, const QString& asked,
                       const WrittenCheck& written)
    {
        const Row& row = GetParam();
        EXPECT_EQ(Text(user.questionTexts()), Text(IsAFile(row) ? asked : QString()));
        EXPECT_EQ(Text(user.messages()), Text(Refused(row) ? told : QString()));
        EXPECT_EQ(Text(m_targets->Describe(name, written)), Text(row.after));
        ExpectNothingElse(name);
    }

    // Nothing was left beside the name, nor where its links lead.
    void ExpectNothingElse(const QString& name)
    {
        QStringList names{name, "elsewhere", "unit.cal"};
        names.sort();
        EXPECT_EQ(Text(m_targets->Entries()), Text(names));
        EXPECT_EQ(Text(m_targets->ElsewhereEntries()), Text(m_targets->MadeElsewhere()));
    }

    // A window whose graph commands are on.
    int GraphWindow()
    {
        const int slot = OpenWindow();
        Form(slot).EnableGraphCommands(true);
        return slot;
    }

    // A window logging a Lumivane-6 on port 1, with data not yet saved.
    int LoggingWindow()
    {
        const int slot = OpenWindow();
        WindowContext& window = Window(slot);
        ConnectLumivaneOnPortOne(window);
        EXPECT_EQ(PrepareStartLogging(window), 1);
        window.Record.State = StateSampling;
        auto& link = dynamic_cast<FakeSerialLink&>(window.Link());
        for (int sequence = 1; sequence <= 3; ++sequence) {
            link.Receive(SensorLines::DataLine(DeviceLumivane6, sequence, 1'765'000'000'000 + sequence * 1000)
                             .toLatin1() +
                         "\r");
        }
        RunWindowTick(slot);
        EXPECT_TRUE(window.Record.UnsavedData);
        return slot;
    }

    static QString Asked(const QString& path)
    {
        return BreakablePath(path) + " already exists.  Replace it?";
    }

private:
    std::unique_ptr<TargetFolder> m_targets;
};

TEST_P(WrittenFileTargetsTest, PrintToAPdfFile)
{
    ASSERT_NO_FATAL_FAILURE(Prepare("page.pdf"));
    if (IsSkipped())
        return;
    const int slot = GraphWindow();
    ASSERT_EQ(CurrentPrinterName(), PdfPrinterName);
    user.QueueFilesToSave({Path("page.pdf")});
    const ModalStep print =
        OnNextModal([](QDialog* dialog) { dialog->findChild<QPushButton*>("OKButton")->click(); });
    Choose(slot, "Print_menu");
    EXPECT_TRUE(print.Done());
    ExpectOutcome("page.pdf", Message(Path("page.pdf")), QString(),
                  [](const QByteArray& text) { return text.startsWith("%PDF-"); });
}

TEST_P(WrittenFileTargetsTest, SaveCalibrationFile)
{
    ASSERT_NO_FATAL_FAILURE(Prepare("saved.cal"));
    if (IsSkipped())
        return;
    const int slot = OpenWindow();
    ASSERT_TRUE(LoadCalFileForWindow(Path("unit.cal"), Window(slot), true).ok);
    user.QueueFilesToSave({Path("saved.cal")});
    if (IsAFile(GetParam()))
        user.QueueAnswers({AnswerYes});
    Choose(slot, "SaveCalFileItem");
    EXPECT_EQ(Text(EnsureCalibration(InstInfo(slot)).SourceFile()),
              Text(Path(Refused(GetParam()) ? "unit.cal" : "saved.cal")));
    // The calibration as its file holds it, saved by this program.
    const QByteArray unit = ReadBytes(Path("unit.cal"));
    ExpectOutcome(
        "saved.cal", Message(Path("saved.cal")), Asked(Path("saved.cal")), [&unit](const QByteArray& text) {
            return text.contains("[General]") && text.contains("\r\nSerial=LV120345\r\n") &&
                   text.endsWith("[End]\r\n") && text.count("\r\n[Channel") == unit.count("\r\n[Channel");
        });
}

TEST_P(WrittenFileTargetsTest, ExportGraph)
{
    ASSERT_NO_FATAL_FAILURE(Prepare("chart.bmp"));
    if (IsSkipped())
        return;
    const int slot = GraphWindow();
    user.QueueFileToSave(Path("chart.bmp"), 1); // "Bitmap"
    if (IsAFile(GetParam()))
        user.QueueAnswers({AnswerYes});
    Choose(slot, "ExportGraph_menu");
    ExpectOutcome("chart.bmp", Message(Path("chart.bmp")), Asked(Path("chart.bmp")),
                  [](const QByteArray& text) { return text.startsWith("BM"); });
}

// The raw log saved under the name Save As gave it earlier: a name refused
// is told in the save-failure notice, which says where the data are kept.
TEST_P(WrittenFileTargetsTest, SaveCopiesTheRawLog)
{
    ASSERT_NO_FATAL_FAILURE(Prepare("saved.raw"));
    if (IsSkipped())
        return;
    const int slot = LoggingWindow();
    LogFileSet& files = InstInfo(slot).Files;
    files.RawFileName = Path("saved.raw");
    files.DatFileName.clear(); // the calibrated log is not saved
    files.Untitled = false;
    QString notice;
    const ModalStep alert = OnNextModal([&notice](QDialog* dialog) {
        notice = dialog->findChild<QLabel*>("MessageLabel")->text();
        dialog->accept();
    });
    Choose(slot, "SaveFileItem");

    const QString kept = "\r\n\r\nThe data have been saved in the file \"" +
                         QFileInfo(files.RawTempFile).fileName() +
                         "\" in the temporary folder.  \r\n\r\n"
                         "Either use \"Save As...\" to save the file to a different destination, or click on "
                         "Open Temporary Folder and copy or rename the file there.  "
                         "The temporary file will be deleted the next time Keldavine starts or you use the "
                         "\"New File\" command.";
    const QString told = QString(CopyMessage(GetParam())).replace(QLatin1String("%1"), "saved.raw");
    EXPECT_EQ(Text(notice), Text(told.isEmpty() ? QString() : told + kept));
    EXPECT_EQ(InstInfo(slot).UnsavedData, !told.isEmpty());
    const QByteArray log = ReadBytes(files.RawTempFile);
    EXPECT_EQ(Text(user.questionTexts()), "");
    EXPECT_EQ(Text(user.messages()), "");
    EXPECT_EQ(Text(Describe("saved.raw", [&log](const QByteArray& text) { return text == log; })),
              Text(CopyAfter(GetParam())));
    ExpectNothingElse("saved.raw");
}

INSTANTIATE_TEST_SUITE_P(Targets, WrittenFileTargetsTest, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

// The files of a download of casts 1 and 2 of a Lumivane-6, raw and
// calibrated: the row's target stands at one of them. A name refused is
// refused before the sensor is asked for anything: nothing is sent to it,
// no file of the download is written, and the dialog still shows the
// directory loaded. Otherwise both casts are downloaded, into the target
// too, after the question a file there asks.
struct CastFile {
    const char* name;
    int cast;
    bool raw;
};

const CastFile CastFiles[] = {
    {"Run1.raw", 1, true}, {"Run1.dat", 1, false}, {"Run2.raw", 2, true}, {"Run2.dat", 2, false}};

// A Lumivane-6 with casts 1 and 2, its download dialog, and the targets in
// the folder the casts' files go to.
template <typename Param>
class DownloadFixture : public CastDownloadFixture, public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartSensor(DeviceLumivane6));
        m_targets = std::make_unique<TargetFolder>(folder.path());
    }
    void TearDown() override
    {
        m_targets.reset();
        StopSensor();
    }

    // Whether a file holds the cast the download writes there: the raw file
    // its header and the cast as sent, the calibrated file its header and
    // nothing of the file it replaced.
    WrittenCheck CastWritten(const CastFile& file)
    {
        const QByteArray cast = CastBytes(file.cast);
        return [cast, file](const QByteArray& text) {
            return file.raw ? text.startsWith("[Header]") && text.endsWith(cast)
                            : text.contains(QStringLiteral("Instrument Cast %1").arg(file.cast).toLatin1()) &&
                                  !text.contains(EarlierText);
        };
    }

    // What the sensor heard since it had heard `before` commands, up to a
    // line the test sends after everything the program sent.
    QStringList HeardSince(qsizetype before)
    {
        using namespace std::chrono_literals;
        QueueToInstrument(Window(0), QStringLiteral("end of the test\r"));
        EXPECT_TRUE(PollUntil([&] { return Sim().Commands().contains("end of the test"); }, 5s));
        QStringList heard = Sim().Commands().mid(before);
        heard.removeAll("end of the test");
        return heard;
    }

    std::unique_ptr<TargetFolder> m_targets;
};

using DownloadTargetsTest = DownloadFixture<std::tuple<Row, CastFile>>;

TEST_P(DownloadTargetsTest, TheCastFiles)
{
    const auto& [row, file] = GetParam();
    if (row.superuserOnly && ::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may replace this file";
    if (!m_targets->Make(row.target, file.name)) {
        if (!m_targets->Unavailable().isEmpty())
            GTEST_SKIP() << m_targets->Unavailable().toStdString();
        FAIL() << "cannot make the target " << file.name << ": " << std::strerror(errno);
    }
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    const qsizetype heardBefore = Sim().Commands().size();
    const bool refused = !row.message.isEmpty();
    if (IsAFile(row))
        user.QueueAnswers({AnswerYes}); // overwrite it
    DownloadAll(form);

    const QString path = m_targets->Path(file.name);
    EXPECT_EQ(Text(user.questionTexts()),
              Text(IsAFile(row) ? QString(file.name) + " already exists.  Overwrite it?" : QString()));
    EXPECT_EQ(Text(user.messages()), Text(QString(row.message).replace(QLatin1String("%1"), path)));
    EXPECT_EQ(Text(Label(form, "Status")), refused ? "Transfer Failed" : "Transfer Complete");
    // What the sensor heard once Download was pressed: the two casts asked
    // for and the end of the download, or nothing.
    using namespace std::chrono_literals;
    const QStringList sent{"DOWNLOAD,1", "DOWNLOAD,2", "stop"};
    if (!refused) {
        EXPECT_TRUE(PollUntil([&] { return Sim().Commands().size() >= heardBefore + sent.size(); }, 5s));
    }
    EXPECT_EQ(Text(Sim().Commands().mid(heardBefore)), Text(refused ? QStringList() : sent));
    EXPECT_EQ(Text(m_targets->Describe(file.name, CastWritten(file))), Text(row.after));
    // The other files of the download, all or none.
    QStringList names{"elsewhere"};
    for (const CastFile& other : CastFiles) {
        if (QLatin1String(other.name) == QLatin1String(file.name) || !refused)
            names << other.name;
    }
    names.sort();
    EXPECT_EQ(Text(m_targets->Entries()), Text(names));
    EXPECT_EQ(Text(m_targets->ElsewhereEntries()), Text(m_targets->MadeElsewhere()));
}

INSTANTIATE_TEST_SUITE_P(Targets, DownloadTargetsTest,
                         ::testing::Combine(::testing::ValuesIn(Rows), ::testing::ValuesIn(CastFiles)),
                         [](const auto& info) {
                             QString file = QString::fromLatin1(std::get<1>(info.param).name);
                             file.remove(u'.');
                             return std::string(std::get<0>(info.param).name) + "_" + file.toStdString();
                         });

// Files of the download that this user may not write, refused before the
// sensor is asked for anything, in one message naming each (one a line):
// read-only files, files of another user that others may only read, and new
// names in a folder this user may not write, for a user the permissions bind
// (the superuser gives up overriding them). The other file of each refused
// file's cast holds an earlier file, which stays whole: no file of the
// download is opened, no question asked.
struct DownloadRefusal {
    const char* name;
    Target target;
    QStringList refused;       // where the target stands
    QStringList earlier;       // where an earlier file stands
    QString message;           // "%1" is the folder of the files
    QString refusedAfter;      // at each refused name
    bool lockedFolder = false; // the folder of the files may not be written
};

void PrintTo(const DownloadRefusal& row, std::ostream* out)
{
    *out << row.name;
}

const QString ReadOnly = "file 0444: earlier";
const QString Others = "file 0644: earlier";

const DownloadRefusal DownloadRefusals[] = {
    {"ReadOnlyRun1raw",
     Target::ReadOnlyFile,
     {"Run1.raw"},
     {"Run1.dat"},
     "%1Run1.raw was not written: the file is read-only.",
     ReadOnly},
    {"ReadOnlyRun1dat",
     Target::ReadOnlyFile,
     {"Run1.dat"},
     {"Run1.raw"},
     "%1Run1.dat was not written: the file is read-only.",
     ReadOnly},
    {"ReadOnlyRun2raw",
     Target::ReadOnlyFile,
     {"Run2.raw"},
     {"Run2.dat"},
     "%1Run2.raw was not written: the file is read-only.",
     ReadOnly},
    {"ReadOnlyRun2dat",
     Target::ReadOnlyFile,
     {"Run2.dat"},
     {"Run2.raw"},
     "%1Run2.dat was not written: the file is read-only.",
     ReadOnly},
    {"OthersRun1raw",
     Target::OthersFile,
     {"Run1.raw"},
     {"Run1.dat"},
     "%1Run1.raw was not written: the file is read-only.",
     Others},
    {"OthersRun1dat",
     Target::OthersFile,
     {"Run1.dat"},
     {"Run1.raw"},
     "%1Run1.dat was not written: the file is read-only.",
     Others},
    {"OthersRun2raw",
     Target::OthersFile,
     {"Run2.raw"},
     {"Run2.dat"},
     "%1Run2.raw was not written: the file is read-only.",
     Others},
    {"OthersRun2dat",
     Target::OthersFile,
     {"Run2.dat"},
     {"Run2.raw"},
     "%1Run2.dat was not written: the file is read-only.",
     Others},
    {"ReadOnlyRun1datAndRun2raw",
     Target::ReadOnlyFile,
     {"Run1.dat", "Run2.raw"},
     {"Run1.raw", "Run2.dat"},
     "%1Run1.dat was not written: the file is read-only.\n"
     "%1Run2.raw was not written: the file is read-only.",
     ReadOnly},
    // The earlier file, which the user may write, would be written in place.
    {"LockedFolder",
     Target::Absent,
     {"Run1.dat", "Run2.raw", "Run2.dat"},
     {"Run1.raw"},
     "%1Run1.dat was not written: the folder is read-only.\n"
     "%1Run2.raw was not written: the folder is read-only.\n"
     "%1Run2.dat was not written: the folder is read-only.",
     "nothing",
     true},
};

using DownloadRefusalTest = DownloadFixture<DownloadRefusal>;

TEST_P(DownloadRefusalTest, NothingIsAskedForNorWritten)
{
    const DownloadRefusal& row = GetParam();
    for (const QString& name : row.refused) {
        if (!m_targets->Make(row.target, name)) {
            if (!m_targets->Unavailable().isEmpty())
                GTEST_SKIP() << m_targets->Unavailable().toStdString();
            FAIL() << "cannot make the target " << name.toStdString() << ": " << std::strerror(errno);
        }
    }
    for (const QString& name : row.earlier)
        ASSERT_TRUE(m_targets->Make(Target::File, name));
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    const qsizetype heardBefore = Sim().Commands().size();
    {
        const PermissionsBindingRoot bindingRoot;
        if (row.lockedFolder) {
            QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            if (!WritingIsRefused(folder.path()))
                ADD_FAILURE() << bindingRoot.NotRefusedText();
        }
        DownloadAll(form);
        QFile::setPermissions(folder.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    EXPECT_EQ(Text(user.questionTexts()), "");
    EXPECT_EQ(Text(user.messages()),
              Text(QString(row.message).replace(QLatin1String("%1"), folder.path() + u'/')));
    // The status line no longer reads as if the listing were all there is.
    EXPECT_EQ(Text(Label(form, "Status")), "Transfer Failed");
    EXPECT_EQ(Text(HeardSince(heardBefore)), "");
    const auto nothingWritten = [](const QByteArray&) { return false; };
    for (const QString& name : row.refused)
        EXPECT_EQ(Text(m_targets->Describe(name, nothingWritten)), Text(row.refusedAfter))
            << name.toStdString();
    for (const QString& name : row.earlier)
        EXPECT_EQ(Text(m_targets->Describe(name, nothingWritten)), "file 0604: earlier")
            << name.toStdString();
    QStringList names = row.earlier;
    if (!row.lockedFolder)
        names << row.refused;
    names << "elsewhere";
    names.sort();
    EXPECT_EQ(Text(m_targets->Entries()), Text(names));
}

INSTANTIATE_TEST_SUITE_P(Refusals, DownloadRefusalTest, ::testing::ValuesIn(DownloadRefusals),
                         [](const ::testing::TestParamInfo<DownloadRefusal>& info) {
                             return std::string(info.param.name);
                         });

// A cast file that cannot be written once the download has begun, told as
// every writer tells it: the file, that it was not written, and why. A name
// leading into a folder that is not there stops the download before its
// cast is asked for; so does a disk that is full before the cast's headers
// are written, at the first cast or the second (the first then downloaded
// whole). The sensor hears the casts asked for and the end of the download.
struct DownloadFailure {
    const char* name;
    const char* at; // the name of the row's target and, with room, of the full disk
    Target target;
    qint64 room; // left on the disk at that name; -1: no full disk
    QStringList sent;
    QString message;   // "%1" is the folder of the files
    QString after;     // at the row's name
    QStringList files; // the download's files afterwards
};

void PrintTo(const DownloadFailure& row, std::ostream* out)
{
    *out << row.name;
}

const DownloadFailure DownloadFailures[] = {
    {"MissingFolder",
     "Run1.raw",
     Target::LinkIntoMissingFolder,
     -1,
     {"stop"},
     "%1Run1.raw was not written: the folder does not exist.",
     "link to elsewhere/gone/*, nothing",
     {"Run1.raw"}},
    // Emptied when both its files were open, it holds nothing of the cast.
    {"FullDiskFirstCast",
     "Run1.raw",
     Target::File,
     0,
     {"stop"},
     "%1Run1.raw was not written: no space left on the device.  Cast 1 was not downloaded.",
     "file 0604: something else",
     {"Run1.dat", "Run1.raw"}},
    {"FullDiskSecondCast",
     "Run2.raw",
     Target::File,
     0,
     {"DOWNLOAD,1", "stop"},
     "%1Run2.raw was not written: no space left on the device.  Cast 2 was not downloaded.\n\n"
     "Downloaded whole: %1Run1.raw, %1Run1.dat.",
     "file 0604: something else",
     {"Run1.dat", "Run1.raw", "Run2.dat", "Run2.raw"}},
};

using DownloadFailureTest = DownloadFixture<DownloadFailure>;

TEST_P(DownloadFailureTest, NamesTheFileAndWhy)
{
    const DownloadFailure& row = GetParam();
    ASSERT_TRUE(m_targets->Make(row.target, row.at));
    TransferFilesForm* form = OpenLoaded();
    ASSERT_TRUE(form);
    const qsizetype heardBefore = Sim().Commands().size();
    if (row.target != Target::LinkIntoMissingFolder)
        user.QueueAnswers({AnswerYes}); // overwrite it
    {
        std::optional<ScopedFillingDisk> disk;
        if (row.room >= 0)
            disk.emplace(row.room, row.at);
        DownloadAll(form);
    }
    EXPECT_EQ(Text(Label(form, "Status")), "Transfer Failed");
    EXPECT_EQ(Text(user.messages()),
              Text(QString(row.message).replace(QLatin1String("%1"), folder.path() + u'/')));
    using namespace std::chrono_literals;
    EXPECT_TRUE(PollUntil([&] { return Sim().Commands().size() >= heardBefore + row.sent.size(); }, 5s));
    EXPECT_EQ(Text(Sim().Commands().mid(heardBefore)), Text(row.sent));
    EXPECT_EQ(Text(m_targets->Describe(row.at, [](const QByteArray&) { return false; })), Text(row.after));
    if (QString(row.name) == "FullDiskSecondCast") {
        EXPECT_EQ(Text(m_targets->Describe("Run1.raw", CastWritten({"Run1.raw", 1, true}))),
                  "file 0644: written");
        EXPECT_EQ(Text(m_targets->Describe("Run1.dat", CastWritten({"Run1.dat", 1, false}))),
                  "file 0644: written");
    }
    QStringList names = row.files;
    names << "elsewhere";
    names.sort();
    EXPECT_EQ(Text(m_targets->Entries()), Text(names));
}

INSTANTIATE_TEST_SUITE_P(Failures, DownloadFailureTest, ::testing::ValuesIn(DownloadFailures),
                         [](const ::testing::TestParamInfo<DownloadFailure>& info) {
                             return std::string(info.param.name);
                         });

} // namespace written_file_targets
