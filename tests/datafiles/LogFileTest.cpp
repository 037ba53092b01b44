// A window's log file: every character written as its byte, and a failed
// write remembered and final, so the file never holds a gap.

#include "datafiles/LogFile.h"
#include "datafiles/LogFileSet.h"
#include "util/UserFileWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

QByteArray AllBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

} // namespace

TEST(LogFileTest, WritesEveryCharacterAsItsByteAndAppendsWhenAsked)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("untitled11.raw");
    {
        LogFile log(path);
        ASSERT_TRUE(log.Open(QIODevice::Truncate));
        EXPECT_TRUE(log.Write(QString::fromLatin1(AllBytes())));
        EXPECT_TRUE(log.Write(u""));
        EXPECT_TRUE(log.WriteLine(u"end"));
    }
    EXPECT_EQ(Contents(path), AllBytes() + "end\r\n");
    LogFile again(path);
    ASSERT_TRUE(again.Open(QIODevice::Append));
    EXPECT_TRUE(again.Write(u"more"));
    again.Close();
    EXPECT_EQ(Contents(path), AllBytes() + "end\r\nmore");
    ASSERT_TRUE(again.Open(QIODevice::Truncate));
    again.Close();
    EXPECT_EQ(Contents(path), "");
}

TEST(LogFileTest, TheFirstFailureIsKeptAndEndsTheWriting)
{
    QTemporaryDir folder;
    LogFile missing(folder.filePath("no such folder/untitled11.raw"));
    EXPECT_FALSE(missing.Open(QIODevice::Truncate));
    EXPECT_TRUE(missing.Failed());
    EXPECT_FALSE(missing.ErrorText().isEmpty());

    // A disk that is full.
    LogFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.Open(QIODevice::Append));
    EXPECT_FALSE(full.Write(u"*D1234"));
    EXPECT_TRUE(full.Failed());
    EXPECT_EQ(full.ErrorText(), "no space left on the device");

    // A file that goes away under the writer: what came before stays, and
    // nothing after the failure is written, so the file holds no gap.
    const QString path = folder.filePath("cast.raw");
    LogFile log(path);
    ASSERT_TRUE(log.Open(QIODevice::Truncate));
    EXPECT_TRUE(log.Write(u"first"));
    log.Close();
    EXPECT_FALSE(log.Write(u"lost"));
    const QString reason = log.ErrorText();
    ASSERT_TRUE(QFile(path).open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.Write(u"later"));
    EXPECT_EQ(log.ErrorText(), reason) << "the first reason is kept";
    EXPECT_EQ(Contents(path), "first");
}

TEST(LogFileTest, AWriteCutShortIsTakenBackOutSoTheFileEndsWithAWholeRow)
{
    // The disk fills part-way through a row: a file size limit makes the
    // system take some of the row's bytes and then refuse the rest, as a
    // full disk does.
    QTemporaryDir folder;
    const QString path = folder.filePath("cast.dat");
    LogFile log(path);
    ASSERT_TRUE(log.Open(QIODevice::Truncate));
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = 12;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool firstRow = log.WriteLine(u"  1.5");
    const bool secondRow = log.WriteLine(u"  2.5");
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(firstRow);
    EXPECT_FALSE(secondRow);
    EXPECT_EQ(Contents(path), "  1.5\r\n");
    EXPECT_EQ(log.ErrorText(), CauseText(QString::fromLocal8Bit(std::strerror(EFBIG))));
}

TEST(LogFileTest, AnAttachedLogHasANumberAndClosingClearsIt)
{
    QTemporaryDir folder;
    LogFileSet files;
    auto raw = std::make_shared<LogFile>(folder.filePath("a.raw"));
    ASSERT_TRUE(raw->Open(QIODevice::Truncate));
    AttachRawLog(files, raw);
    EXPECT_NE(files.RawFileNum, 0);
    EXPECT_EQ(files.DatFileNum, 0);
    auto dat = std::make_shared<LogFile>(folder.filePath("a.dat"));
    ASSERT_TRUE(dat->Open(QIODevice::Truncate));
    AttachDatLog(files, dat);
    EXPECT_NE(files.DatFileNum, 0);
    EXPECT_NE(files.DatFileNum, files.RawFileNum);
    CloseRawLog(files);
    EXPECT_EQ(files.RawFileNum, 0);
    EXPECT_EQ(files.RawLog, nullptr);
    EXPECT_FALSE(raw->IsOpen());
    CloseDatLog(files);
    EXPECT_EQ(files.DatFileNum, 0);
    EXPECT_FALSE(dat->IsOpen());
}
