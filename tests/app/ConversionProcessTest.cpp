// End-to-end: the built program started as a process, as a user starts it,
// on fixture files of each sensor family.

#include "ConversionProgram.h"
#include "support/SpecialFiles.h"
#include "support/TestEnvironment.h"
#include "util/ProgramVersion.h"
#include "util/SettingsStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The superuser reads a file whatever its permissions. Started without the
// superuser's capabilities, the program meets them as any other user does;
// where the system does not let the test give them up, the program is not
// started and this is its exit status.
constexpr int CannotGiveUpPrivileges = 77;

void GiveUpPrivileges()
{
    if (::geteuid() == 0 && ::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED) != 0)
        ::_exit(CannotGiveUpPrivileges);
}

using RunResult = ProgramRun;

// The creation time differs from run to run.
QByteArray WithoutCreationDate(QByteArray text)
{
    static const QRegularExpression date(
        QStringLiteral("CreationDate=\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\r\n"));
    QString latin = QString::fromLatin1(text);
    latin.replace(date, QStringLiteral("CreationDate=*\r\n"));
    return latin.toLatin1();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The y of the line "x,y" of a two-column table, read here without the
// program's table reader.
double TableLineValue(const QString& path, int x)
{
    const QByteArray prefix = QByteArray::number(x) + ',';
    for (const QByteArray& line : ReadBytes(path).split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().toDouble();
    }
    return std::nan("");
}

// The data lines of a calibrated data file, each split into its columns by
// the names of the column headings.
QList<QMap<QString, double>> DataColumns(const QByteArray& dat)
{
    const QStringList lines = QString::fromLatin1(dat).split(QStringLiteral("\r\n"));
    const qsizetype headings = lines.indexOf(QStringLiteral("[ColumnHeadings]"));
    const qsizetype data = lines.indexOf(QStringLiteral("[Data]"));
    QList<QMap<QString, double>> rows;
    if (headings < 0 || data != headings + 2)
        return rows;
    const QStringList names = lines[headings + 1].split(u',');
    for (qsizetype i = data + 1; i < lines.size() && !lines[i].isEmpty(); ++i) {
        const QStringList values = lines[i].split(u',');
        QMap<QString, double> row;
        for (qsizetype c = 0; c < names.size() && c < values.size(); ++c)
            row.insert(names[c], values[c].toDouble());
        rows << row;
    }
    return rows;
}

class ConversionProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFileInfo::exists(Program())) << "build the program first: " << Program().toStdString();
        // The program shares this test's private settings file.
        ClearAllSettings();
        SaveSetting("App", "Path", m_dir.path() + u'/');
        SaveSetting("Sigma", "aStar", "0.05");
        for (const QString& name : QDir(TestDataPath("conversion")).entryList(QDir::Files))
            QFile::copy(TestDataPath("conversion/" + name), Path(name));
    }

    static QString Program() { return ConversionProgram(); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    RunResult Run(const QStringList& arguments, const QProcessEnvironment& extra = {},
                  bool withoutPrivileges = false)
    {
        QProcessEnvironment environment = EnvironmentWithoutDisplay();
        for (const QString& key : extra.keys())
            environment.insert(key, extra.value(key));
        return RunConversionProgram(arguments, m_dir.path(), environment,
                                    withoutPrivileges ? GiveUpPrivileges : std::function<void()>());
    }

    QTemporaryDir m_dir;
};

TEST_F(ConversionProcessTest, EachFamilyConvertsToTheHandComputedFile)
{
    for (const QString stem : {"lumivane6", "acorvo", "ccorvo", "xcorvo", "nerio2"}) {
        const RunResult result = Run({stem + ".raw;" + stem + ".cal"});
        EXPECT_EQ(result.status, 0) << stem.toStdString() << ": " << result.errors.toStdString();
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(WithoutCreationDate(ReadBytes(Path(stem + ".dat"))),
                  ReadBytes(Path(stem + ".dat.expected")))
            << stem.toStdString();
    }
}

// A user without settings gets the aStar table that lies beside the program.
// With a linear sigma term s1 on a channel, the chlorophyll part of the
// modelled absorption, 0.06 x aStar x C^0.65 x (1 + 0.2 exp(-gammay (w - 440))),
// raises the channel's sigma factor (betaSigma / beta) by s1 times itself over
// a conversion with aStar 0.
TEST_F(ConversionProcessTest, AFreshUserGetsTheAStarTableBesideTheProgram)
{
    const QString table = QFileInfo(Program()).canonicalPath() + QStringLiteral("/aStar.csv");
    const double aStar510 = TableLineValue(table, 510);
    ASSERT_FALSE(std::isnan(aStar510)) << "no 510 nm line in " << table.toStdString();
    QByteArray cal = ReadBytes(Path("lumivane6.cal"));
    const qsizetype channel = cal.indexOf("Name=510nm\r\n");
    ASSERT_GE(channel, 0);
    const qsizetype linear = cal.indexOf("Sigma2=0\r\n", channel);
    ASSERT_GT(linear, channel);
    cal.replace(linear, 10, "Sigma2=0.5\r\n");
    WriteBytes(Path("lumivane6.cal"), cal);

    ClearAllSettings();
    const RunResult fresh = Run({"lumivane6.raw;lumivane6.cal"});
    ASSERT_EQ(fresh.status, 0) << fresh.errors.toStdString();
    EXPECT_FALSE(fresh.errors.contains("sigma correction")) << fresh.errors.toStdString();
    EXPECT_FALSE(fresh.errors.contains("could not be loaded")) << fresh.errors.toStdString();
    const QByteArray withTable = ReadBytes(Path("lumivane6.dat"));
    EXPECT_TRUE(withTable.contains("\r\naStarFile=" + table.toLocal8Bit() + "\r\n"));

    SaveSetting("Sigma", "aStar", "0");
    ASSERT_EQ(Run({"lumivane6.raw;lumivane6.cal"}).status, 0);
    const QByteArray withoutChlorophyll = ReadBytes(Path("lumivane6.dat"));
    ASSERT_TRUE(withoutChlorophyll.contains("\r\naStarValue=0\r\n"));

    // The default water model: C 0.1, gammay 0.014.
    const double expected = 0.5 * 0.06 * aStar510 * std::pow(0.1, 0.65) * (1 + 0.2 * std::exp(-0.014 * 70));
    const QList<QMap<QString, double>> rows = DataColumns(withTable);
    const QList<QMap<QString, double>> zeroRows = DataColumns(withoutChlorophyll);
    ASSERT_EQ(rows.size(), zeroRows.size());
    int compared = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const double beta = rows[i].value("beta510nmuncorr");
        if (beta == 0) // a channel with an invalid gain
            continue;
        ASSERT_EQ(zeroRows[i].value("beta510nmuncorr"), beta);
        const double factor = rows[i].value("beta510nm") / beta;
        const double zeroFactor = zeroRows[i].value("beta510nm") / beta;
        EXPECT_NEAR(factor - zeroFactor, expected, 1e-6) << "data line " << i + 1;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

TEST_F(ConversionProcessTest, BetaColumnsFollowTheSetting)
{
    SaveSetting("bbPrefs", "IncludeBetaInDatFiles", "False");
    for (const QString stem : {"lumivane6", "acorvo"}) {
        EXPECT_EQ(Run({stem + ".raw;" + stem + ".cal"}).status, 0);
        EXPECT_EQ(WithoutCreationDate(ReadBytes(Path(stem + ".dat"))),
                  ReadBytes(Path(stem + ".nobeta.dat.expected")));
    }
}

// A path given in several arguments with blanks around the ";" works, and the
// calibrated file lands in the current folder, not beside the raw file.
TEST_F(ConversionProcessTest, TheOutputLandsInTheCurrentFolder)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("cast folder"));
    ASSERT_TRUE(QFile::rename(Path("nerio2.raw"), Path("cast folder/nerio2.raw")));
    const RunResult result = Run({" cast", "folder/nerio2.raw", ";", "nerio2.cal "});
    EXPECT_EQ(result.status, 0) << result.errors.toStdString();
    EXPECT_FALSE(QFile::exists(Path("cast folder/nerio2.dat")));
    const QByteArray dat = ReadBytes(Path("nerio2.dat"));
    EXPECT_TRUE(dat.contains("\r\nDataSource=cast folder/nerio2.raw\r\n"));
    const QByteArray expected = ReadBytes(Path("nerio2.dat.expected"));
    EXPECT_EQ(dat.mid(dat.indexOf("[Data]")), expected.mid(expected.indexOf("[Data]")));
}

// Whatever converts nothing ends with a failure, told in one line that names
// each file for what it is: a script takes the exit status for the answer.
TEST_F(ConversionProcessTest, EveryFailureIsToldAndEndsWithAFailureStatus)
{
    WriteBytes(Path("empty.cal"), "");
    WriteBytes(Path("nonsense.cal"), "just some words\r\n");
    WriteBytes(Path("empty.raw"), "");
    WriteBytes(Path("notes.txt"), "Cast 1 at the harbour mouth, 12:00\r\nCast 2 postponed\r\n");
    WriteBytes(Path("quiet.raw"), ReadBytes(Path("acorvo.raw")).split('*').first());
    WriteBytes(Path("taken.raw"), ReadBytes(Path("acorvo.raw")));
    for (const QString name : {"noread.raw", "noread.cal"}) {
        ASSERT_TRUE(QFile::copy(Path("lumivane6" + name.mid(6)), Path(name)));
        ASSERT_TRUE(QFile(Path(name)).setPermissions({}));
    }
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.raw"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.cal"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("taken.dat"));
    ASSERT_TRUE(MakeNamedPipe(Path("pipe.raw")));
    ASSERT_TRUE(MakeSocketFile(Path("socket.raw")));
    ASSERT_TRUE(QFile::link("loop2.raw", Path("loop.raw")));
    ASSERT_TRUE(QFile::link("loop.raw", Path("loop2.raw")));
    ASSERT_TRUE(QFile::link("self.cal", Path("self.cal")));
    const QString usage = "The command line must name a raw file and a calibration file separated by \";\", "
                          "for example: keldavine 'cast1.raw;unit.cal'";
    struct Case {
        QStringList arguments;
        int status;
        QString message; // the whole of standard error
        QString absent;  // no calibrated file by this name afterwards
        bool withoutPrivileges = false;
    };
    const Case cases[] = {
        {{"lumivane6.raw"}, 2, usage, "lumivane6.dat"},
        {{"lumivane6.raw;"}, 2, usage, "lumivane6.dat"},
        {{";lumivane6.cal"}, 2, usage, ".dat"},
        {{"missing.raw;lumivane6.cal"}, 1, "Raw file not found: missing.raw", "missing.dat"},
        {{"lumivane6.raw;missing.cal"}, 1, "Calibration file not found: missing.cal", "lumivane6.dat"},
        {{"lumivane6.raw;nonsense.cal"},
         1,
         "No calibration data found in file: nonsense.cal",
         "lumivane6.dat"},
        {{"lumivane6.raw;empty.cal"}, 1, "No calibration data found in file: empty.cal", "lumivane6.dat"},
        {{"acorvo.raw;lumivane6.cal"},
         1,
         "The raw file acorvo.raw holds a-Corvo data, but the calibration file lumivane6.cal is for the "
         "Lumivane-6.",
         "acorvo.dat"},
        {{"nerio2.raw;ccorvo.cal"},
         1,
         "The raw file nerio2.raw holds Nerio-2 data, but the calibration file ccorvo.cal is for the "
         "c-Corvo.",
         "nerio2.dat"},
        {{"lumivane6.cal;lumivane6.cal"},
         1,
         "lumivane6.cal is the calibration file, not a raw file.",
         "lumivane6.dat"},
        {{"acorvo.cal;lumivane6.cal"},
         1,
         "acorvo.cal is not a raw file: it starts with neither a raw file's header nor a sensor's data line.",
         "acorvo.dat"},
        {{"notes.txt;lumivane6.cal"},
         1,
         "notes.txt is not a raw file: it starts with neither a raw file's header nor a sensor's data line.",
         "notes.dat"},
        {{"empty.raw;lumivane6.cal"}, 1, "empty.raw is empty, not a raw file.", "empty.dat"},
        {{"noread.raw;lumivane6.cal"},
         1,
         "The raw file noread.raw could not be read. Error opening file: Permission denied.",
         "noread.dat",
         true},
        {{"lumivane6.raw;noread.cal"},
         1,
         "The calibration file noread.cal could not be read. Error opening file: Permission denied.",
         "lumivane6.dat",
         true},
        {{"folder.raw;lumivane6.cal"}, 1, "folder.raw is a folder, not a raw file.", "folder.dat"},
        {{"lumivane6.raw;folder.cal"}, 1, "folder.cal is a folder, not a calibration file.", "lumivane6.dat"},
        {{"/dev/null;lumivane6.cal"}, 1, "/dev/null is a device, not a raw file.", "null.dat"},
        {{"pipe.raw;lumivane6.cal"}, 1, "pipe.raw is a named pipe, not a raw file.", "pipe.dat"},
        {{"socket.raw;lumivane6.cal"}, 1, "socket.raw is a socket, not a raw file.", "socket.dat"},
        {{"lumivane6.raw;/dev/null"}, 1, "/dev/null is a device, not a calibration file.", "lumivane6.dat"},
        {{"loop.raw;lumivane6.cal"}, 1, "loop.raw is a loop of links, not a raw file.", "loop.dat"},
        {{"lumivane6.raw;self.cal"},
         1,
         "self.cal is a loop of links, not a calibration file.",
         "lumivane6.dat"},
        {{"taken.raw;acorvo.cal"}, 1, "taken.dat is a folder, not a file: nothing was written.", "taken.dat"},
        {{"quiet.raw;acorvo.cal"},
         1,
         "No data lines were found in quiet.raw; quiet.dat was not written.",
         "quiet.dat"},
    };
    QStringList notShown;
    for (const Case& c : cases) {
        const RunResult result = Run(c.arguments, {}, c.withoutPrivileges);
        const std::string what = c.arguments.join(u' ').toStdString();
        if (c.withoutPrivileges && result.status == CannotGiveUpPrivileges) {
            notShown << c.arguments.join(u' ');
            continue;
        }
        EXPECT_EQ(result.status, c.status) << what << ": " << result.errors.toStdString();
        EXPECT_EQ(result.errors, c.message + u'\n') << what;
        EXPECT_FALSE(QFileInfo(Path(c.absent)).isFile()) << what;
    }
    EXPECT_TRUE(QFileInfo(Path("taken.dat")).isDir());

    // An earlier calibrated file stays as it was when nothing is converted.
    WriteBytes(Path("quiet.dat"), "earlier");
    EXPECT_EQ(Run({"quiet.raw;acorvo.cal"}).status, 1);
    EXPECT_EQ(ReadBytes(Path("quiet.dat")), "earlier");
    if (!notShown.isEmpty())
        GTEST_SKIP() << "the superuser's privileges could not be given up for: "
                     << notShown.join(", ").toStdString();
}

// Asking for help or the version is no mistake: the text goes to standard
// output, and the program ends well without converting anything. The help
// says how the program is called, what it ends with and which environment
// variable it reads; a wrong command line gets the one-line usage only.
TEST_F(ConversionProcessTest, HelpAndVersionPrintTheirTextAndSucceed)
{
    const RunResult wrong = Run({"lumivane6.raw"});
    ASSERT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.errors.trimmed().count(u'\n'), 0) << wrong.errors.toStdString();
    // An option the program does not know is named, and the usage line and
    // --help follow it.
    for (const QStringList& arguments :
         {QStringList{"--bogus"}, QStringList{"-help"}, QStringList{"-v", "x"}}) {
        const RunResult unknown = Run(arguments);
        const std::string what = arguments.join(u' ').toStdString();
        EXPECT_EQ(unknown.status, 2) << what;
        const QStringList lines = unknown.errors.trimmed().split(u'\n');
        ASSERT_EQ(lines.size(), 2) << what << ": " << unknown.errors.toStdString();
        EXPECT_EQ(lines[0],
                  "Unknown option " + arguments[0] + "; keldavine --help tells how the program is called.");
        EXPECT_EQ(lines[1], wrong.errors.trimmed()) << "the usage line";
        EXPECT_TRUE(unknown.output.isEmpty()) << what;
    }
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const RunResult help = Run({option});
        EXPECT_EQ(help.status, 0) << option.toStdString() << ": " << help.errors.toStdString();
        EXPECT_TRUE(help.errors.isEmpty()) << help.errors.toStdString();
        for (const char* part : {"keldavine 'cast1.raw;unit.cal'", "opens the main window", "cast1.dat",
                                 "Exit status", "0 ", "1 ", "2 ", "KELDAVINE_PORTS", "--version"})
            EXPECT_TRUE(help.output.contains(QString::fromLatin1(part)))
                << option.toStdString() << " lacks " << part << ":\n"
                << help.output.toStdString();
        EXPECT_FALSE(QFile::exists(Path(option + ".dat")));
    }
    const RunResult version = Run({"--version"});
    EXPECT_EQ(version.status, 0) << version.errors.toStdString();
    EXPECT_TRUE(version.errors.isEmpty()) << version.errors.toStdString();
    EXPECT_EQ(version.output, "Keldavine " + QString::fromLatin1(ProgramVersionText) + "\n");
}

// A data file named as the calibration names a model and a serial number in
// its head but holds no channel calibration: converting with it would write
// 0 for every value.
TEST_F(ConversionProcessTest, ADataFileNamedAsCalibrationIsRefused)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("out"));
    ASSERT_TRUE(QFile::copy(Path("acorvo.dat.expected"), Path("out/acorvo.dat")));
    for (const QString calibration : {"acorvo.raw", "out/acorvo.dat"}) {
        const RunResult result = Run({"acorvo.raw;" + calibration});
        EXPECT_EQ(result.status, 1) << calibration.toStdString();
        EXPECT_TRUE(result.errors.contains("No calibration data found in file: " + calibration))
            << result.errors.toStdString();
        EXPECT_FALSE(QFile::exists(Path("acorvo.dat"))) << calibration.toStdString();
    }
}

TEST_F(ConversionProcessTest, InputFilesAreNeverOverwritten)
{
    // cast.dat is a raw file whose calibrated file would be cast.dat itself;
    // unit.dat is a calibration whose name the output would take.
    ASSERT_TRUE(QFile::copy(Path("lumivane6.raw"), Path("cast.dat")));
    ASSERT_TRUE(QFile::copy(Path("lumivane6.cal"), Path("unit.dat")));
    ASSERT_TRUE(QFile::copy(Path("lumivane6.raw"), Path("unit.raw")));
    for (const QString& line :
         {QStringLiteral("cast.dat;lumivane6.cal"), QStringLiteral("unit.raw;unit.dat")}) {
        const RunResult result = Run({line});
        EXPECT_EQ(result.status, 1) << line.toStdString();
        EXPECT_TRUE(result.errors.contains("it is an input of the conversion"))
            << result.errors.toStdString();
    }
    EXPECT_EQ(ReadBytes(Path("cast.dat")), ReadBytes(Path("lumivane6.raw")));
    EXPECT_EQ(ReadBytes(Path("unit.dat")), ReadBytes(Path("lumivane6.cal")));
}

TEST_F(ConversionProcessTest, ACalibratedFileIsNoRawFile)
{
    ASSERT_EQ(Run({"lumivane6.raw;lumivane6.cal"}).status, 0);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("out"));
    ASSERT_TRUE(QFile::rename(Path("lumivane6.dat"), Path("out/lumivane6.dat")));
    const RunResult result = Run({"out/lumivane6.dat;lumivane6.cal"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.errors.contains("out/lumivane6.dat is a calibrated data file, not a raw file."));
    EXPECT_FALSE(QFile::exists(Path("lumivane6.dat")));
}

// A raw file that ends in a line cut short, as a download that hung up leaves
// it: the cut line gives no data line, though its commas make it another
// record, and the conversion says so.
TEST_F(ConversionProcessTest, ALastLineCutShortByTheEndOfTheFileGivesNoDataLine)
{
    const QByteArray raw = ReadBytes(Path("nerio2.raw"));
    ASSERT_TRUE(raw.endsWith('\r'));
    const QByteArray last = raw.mid(raw.lastIndexOf('\r', raw.size() - 2) + 1);
    const QByteArray cut = last.left(last.indexOf(",2200")); // five commas: a short Corvo record
    WriteBytes(Path("cut.raw"), raw + cut);
    const RunResult result = Run({"cut.raw;nerio2.cal"});
    EXPECT_EQ(result.status, 0) << result.errors.toStdString();
    EXPECT_EQ(result.errors, "The last line of cut.raw had no line end and was left out.\n");
    const auto data = [](const QByteArray& dat) { return dat.mid(dat.indexOf("[Data]")); };
    EXPECT_EQ(data(ReadBytes(Path("cut.dat"))), data(ReadBytes(Path("nerio2.dat.expected"))));
}

TEST_F(ConversionProcessTest, AnOutputThatCannotBeWrittenIsReported)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("acorvo.dat"));
    const RunResult result = Run({"acorvo.raw;acorvo.cal"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "acorvo.dat is a folder, not a file: nothing was written.\n");
    EXPECT_TRUE(QFileInfo(Path("acorvo.dat")).isDir());
}

// Notices go to standard error; nothing waits for an answer.
TEST_F(ConversionProcessTest, NoticesDoNotStopTheConversion)
{
    ClearAllSettings(); // first run, and a bTilde table that has gone
    SaveSetting("Sigma", "bTilde", Path("nowhere/bTilde.csv"));
    const RunResult result = Run({"acorvo.raw;acorvo.cal"});
    EXPECT_EQ(result.status, 0) << result.errors.toStdString();
    const qsizetype notice = result.errors.indexOf("does not yet have Keldavine preferences");
    EXPECT_GE(notice, 0);
    EXPECT_GT(result.errors.indexOf("Files needed for sigma correction were not found."), notice);
    const QByteArray dat = ReadBytes(Path("acorvo.dat"));
    EXPECT_TRUE(dat.contains("[Data]\r\n") && !dat.endsWith("[Data]\r\n")) << "data lines follow the header";
}

// With a display the same conversion runs under the progress window; here the
// display is Qt's offscreen one.
TEST_F(ConversionProcessTest, WithADisplayTheConversionShowsProgressAndEnds)
{
    QProcessEnvironment display;
    display.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    display.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const RunResult result = Run({"ccorvo.raw;ccorvo.cal"}, display);
    EXPECT_EQ(result.status, 0) << result.errors.toStdString();
    EXPECT_EQ(WithoutCreationDate(ReadBytes(Path("ccorvo.dat"))), ReadBytes(Path("ccorvo.dat.expected")));
    const RunResult failed = Run({"ccorvo.raw;missing.cal"}, display);
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.errors.contains("Calibration file not found: missing.cal"));
}

} // namespace
