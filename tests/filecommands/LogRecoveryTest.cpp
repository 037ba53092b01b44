// The logs a copy of the program left when it ended without closing them:
// those that hold data are moved aside under recovered names, whole; the
// others, and every file that is not that copy's log, stay as they are.

#include "filecommands/LogRecovery.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <optional>

namespace {

const QByteArray RawHeader = "[Header]\r\nKeldavineVersion=2.95\r\nCreationDate=12/16/26 17:01:02\r\n"
                             "FileType=raw\r\nDeviceType=Nerio-4\r\nDataSource=N40918\r\n"
                             "CalSource=Nerio-4\r\nSerial=N40918\r\nConfig=\r\n[EndHeader]\r\n";
const QByteArray DatHeader = "[Header]\r\nKeldavineVersion=2.95\r\nCreationDate=12/16/26 17:01:02\r\n"
                             "FileType=dat\r\nDeviceType=Nerio-4\r\n[Channels]\r\n\"c450\",\"c530\"\r\n"
                             "[ColumnHeadings]\r\nTime,Depth,c450,c530,IntT\r\n[Data]\r\n";
// The user's own lines above a header, typed to look like a header's end and data.
const QByteArray UserLines = "[UserHeader]\r\nStation 4\r\n[EndHeader]\r\n[Data]\r\n*D 1 2 3\r\n";
const QByteArray RawData = "N4 00A1 00B2 00C3 0D4\rN4 00A2 00B3 00C4 0D5\r";
const QByteArray DatData = "46372.709,1.25,0.114,0.201,21.5\r\n";

// The time of the recovery, and the part of the names it gives.
const QDateTime Now(QDate(2026, 12, 16), QTime(17, 33, 58));
const QString Recovered = QStringLiteral("-recovered-2026-12-16-1733");

class LogRecoveryTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_folder.filePath(name); }
    QString Folder() const { return m_folder.path() + u'/'; }

    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QStringList Names(const QStringList& paths) const
    {
        QStringList names;
        for (const QString& path : paths) {
            EXPECT_EQ(QFileInfo(path).path() + u'/', Folder()) << path.toStdString();
            names << QFileInfo(path).fileName();
        }
        return names;
    }

    QStringList Listing() const { return QDir(m_folder.path()).entryList(QDir::Files, QDir::Name); }

private:
    QTemporaryDir m_folder;
};

struct RecoveryCase {
    const char* name;
    std::optional<QByteArray> raw; // untitled10.raw as the copy left it; none: no such file
    std::optional<QByteArray> dat; // untitled10.dat
    QStringList recovered;         // the names the recovery returns
    QStringList left;              // every file of the folder afterwards
};

class LogRecoveryCaseTest : public LogRecoveryTest, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(LogRecoveryCaseTest, RecoversTheLogsThatHoldDataWhole)
{
    const RecoveryCase& c = GetParam();
    std::map<QString, QByteArray> held; // extension -> bytes
    if (c.raw) {
        Write("untitled10.raw", *c.raw);
        held["raw"] = *c.raw;
    }
    if (c.dat) {
        Write("untitled10.dat", *c.dat);
        held["dat"] = *c.dat;
    }
    EXPECT_EQ(Names(RecoverLogs(Folder(), 1, Now)), c.recovered);
    EXPECT_EQ(Listing(), c.left);
    for (const QString& name : Listing())
        EXPECT_EQ(ReadBytes(Path(name)), held[QFileInfo(name).suffix()]) << name.toStdString();
}

const QString RawKept = "untitled10" + Recovered + ".raw";
const QString DatKept = "untitled10" + Recovered + ".dat";

INSTANTIATE_TEST_SUITE_P(
    Logs, LogRecoveryCaseTest,
    ::testing::Values(
        RecoveryCase{"NothingReceived", RawHeader, DatHeader, {}, {"untitled10.dat", "untitled10.raw"}},
        RecoveryCase{"EmptyFiles", "", "", {}, {"untitled10.dat", "untitled10.raw"}},
        RecoveryCase{"CutInsideTheHeader",
                     RawHeader.left(40),
                     DatHeader.left(120),
                     {},
                     {"untitled10.dat", "untitled10.raw"}},
        RecoveryCase{"OnlyTheUsersLinesAboveTheHeader",
                     UserLines + RawHeader,
                     UserLines + DatHeader,
                     {},
                     {"untitled10.dat", "untitled10.raw"}},
        RecoveryCase{"BlankLinesAfterTheHeader",
                     RawHeader + "\r\r\n",
                     DatHeader + "\r\n  \r\n",
                     {},
                     {"untitled10.dat", "untitled10.raw"}},
        RecoveryCase{
            "DataInBoth", RawHeader + RawData, DatHeader + DatData, {RawKept, DatKept}, {DatKept, RawKept}},
        RecoveryCase{"DataAfterTheUsersLines",
                     UserLines + RawHeader + RawData,
                     UserLines + DatHeader + DatData,
                     {RawKept, DatKept},
                     {DatKept, RawKept}},
        RecoveryCase{
            "DataInTheRawLogOnly", RawHeader + RawData, DatHeader, {RawKept}, {RawKept, "untitled10.dat"}},
        RecoveryCase{"DataInTheCalibratedLogOnly", std::nullopt, DatHeader + DatData, {DatKept}, {DatKept}},
        RecoveryCase{"ALineCutShort", RawHeader + "N4 00A1 00", std::nullopt, {RawKept}, {RawKept}},
        RecoveryCase{"NoHeader", RawData, std::nullopt, {RawKept}, {RawKept}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every window's logs of the copy are recovered, each window's two under one
// name; a name an earlier recovery took is never overwritten; another copy's
// logs (copy 10's window 0 is "untitled100", copy 2's "untitled20") are not
// touched.
TEST_F(LogRecoveryTest, EachWindowsLogsGetOneFreeNameAndOtherCopiesLogsStay)
{
    const QByteArray earlier = DatHeader + "46371.5,0.5,0.1,0.2,21\r\n";
    Write("untitled10" + Recovered + ".dat", earlier);
    Write("untitled10.raw", RawHeader + RawData);
    Write("untitled10.dat", DatHeader + DatData);
    Write("untitled13.raw", RawHeader + "N4 slot 3\r");
    Write("untitled15.dat", DatHeader); // window 5 received nothing
    Write("untitled100.raw", RawHeader + "N4 copy 10\r");
    Write("untitled20.raw", RawHeader + "N4 copy 2\r");

    EXPECT_EQ(Names(RecoverLogs(Folder(), 1, Now)),
              (QStringList{"untitled10" + Recovered + "-2.raw", "untitled10" + Recovered + "-2.dat",
                           "untitled13" + Recovered + ".raw"}));
    EXPECT_EQ(Listing(),
              (QStringList{"untitled10" + Recovered + "-2.dat", "untitled10" + Recovered + "-2.raw",
                           "untitled10" + Recovered + ".dat", "untitled100.raw",
                           "untitled13" + Recovered + ".raw", "untitled15.dat", "untitled20.raw"}));
    EXPECT_EQ(ReadBytes(Path("untitled10" + Recovered + ".dat")), earlier);
    EXPECT_EQ(ReadBytes(Path("untitled10" + Recovered + "-2.raw")), RawHeader + RawData);
    EXPECT_EQ(ReadBytes(Path("untitled10" + Recovered + "-2.dat")), DatHeader + DatData);
    EXPECT_EQ(ReadBytes(Path("untitled13" + Recovered + ".raw")), RawHeader + "N4 slot 3\r");
    EXPECT_EQ(ReadBytes(Path("untitled100.raw")), RawHeader + "N4 copy 10\r");
    EXPECT_EQ(ReadBytes(Path("untitled20.raw")), RawHeader + "N4 copy 2\r");

    // Copy 10's turn: its window 0 is "untitled100".
    EXPECT_EQ(Names(RecoverLogs(Folder(), 10, Now)), QStringList{"untitled100" + Recovered + ".raw"});
}

// The logs a copy recovered stay noted as untold, for its number alone, until
// the user has read of them: a later start with the number tells them again,
// less those the user has removed meanwhile, with what it recovered itself.
TEST_F(LogRecoveryTest, RecoveredLogsStayUntoldUntilForgottenForTheirNumberOnly)
{
    for (const char* name : {"a-recovered.raw", "a-recovered.dat", "b-recovered.raw", "c-recovered.raw"})
        Write(name, RawHeader + RawData);

    EXPECT_EQ(Names(NoteUntoldLogs(Folder(), 1, {Path("a-recovered.raw"), Path("a-recovered.dat")})),
              (QStringList{"a-recovered.raw", "a-recovered.dat"}));
    EXPECT_EQ(ReadBytes(Path("recovered-untold-1.txt")), "a-recovered.raw\na-recovered.dat\n");
    // The copy ended before its user read of them: the next start tells them.
    EXPECT_EQ(Names(NoteUntoldLogs(Folder(), 1, {})), (QStringList{"a-recovered.raw", "a-recovered.dat"}));
    EXPECT_TRUE(NoteUntoldLogs(Folder(), 2, {}).isEmpty()); // another copy's number
    // The user removed one meanwhile; the start recovers another.
    ASSERT_TRUE(QFile::remove(Path("a-recovered.dat")));
    EXPECT_EQ(Names(NoteUntoldLogs(Folder(), 1, {Path("b-recovered.raw")})),
              (QStringList{"a-recovered.raw", "b-recovered.raw"}));
    EXPECT_EQ(ReadBytes(Path("recovered-untold-1.txt")), "a-recovered.raw\nb-recovered.raw\n");

    ForgetUntoldLogs(Folder(), 1);
    EXPECT_TRUE(NoteUntoldLogs(Folder(), 1, {}).isEmpty());
    EXPECT_EQ(Listing(), (QStringList{"a-recovered.raw", "b-recovered.raw", "c-recovered.raw"}));

    // A list that names what is no file of the folder gives nothing of it,
    // also where a file of that name lies in a folder below.
    ASSERT_TRUE(QDir(Folder()).mkdir("sub"));
    Write("sub/c-recovered.raw", RawHeader + RawData);
    Write("recovered-untold-3.txt",
          "../c-recovered.raw\n\nsub/c-recovered.raw\ngone.raw\n  c-recovered.raw \n");
    EXPECT_EQ(Names(NoteUntoldLogs(Folder(), 3, {})), QStringList{"c-recovered.raw"});
    // Nor does one longer than any list the program writes (64 KB).
    Write("recovered-untold-4.txt", "c-recovered.raw\n" + QByteArray(64 * 1024 - 16 + 1, '\n'));
    EXPECT_TRUE(NoteUntoldLogs(Folder(), 4, {}).isEmpty());
}

} // namespace
