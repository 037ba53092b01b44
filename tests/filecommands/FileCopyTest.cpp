// Copying onto a disk that fills up: the failure names its cause and the
// file the name held stays whole. The small disk is a tmpfs of 64 KiB mounted
// in a user and mount namespace of a child process, so no privilege is
// needed; where the system allows no such namespace the test is skipped.

#include "filecommands/FileCopy.h"
#include "support/TakenWhileWritten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char Skipped[] = "skip: ";

bool WriteText(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

// Runs `use` in a child process that sees a 64 KiB tmpfs at mountPoint and
// returns what it returned; "skip: ..." when the child could not mount one.
QByteArray InSmallFileSystem(const QString& mountPoint, QByteArray (*use)(const QString& mountPoint))
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return QByteArray(Skipped) + "no pipe";
    const QByteArray uidMap = "0 " + QByteArray::number(::getuid()) + " 1";
    const QByteArray gidMap = "0 " + QByteArray::number(::getgid()) + " 1";
    const QByteArray target = QFile::encodeName(mountPoint);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        QByteArray answer;
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteText("/proc/self/setgroups", "deny") ||
            !WriteText("/proc/self/uid_map", uidMap) || !WriteText("/proc/self/gid_map", gidMap) ||
            ::mount("none", target.constData(), "tmpfs", 0, "size=64k") != 0)
            answer = QByteArray(Skipped) + "no user namespace with a tmpfs here";
        else
            answer = use(mountPoint);
        [[maybe_unused]] const auto sent = ::write(pipeFds[1], answer.constData(), size_t(answer.size()));
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return answer;
}

TEST(FileCopyTest, AFullDiskIsNamedAndTheEarlierFileStaysWhole)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString mountPoint = temp.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QString source = temp.filePath(QStringLiteral("cast.raw"));
    QFile big(source);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(200 * 1024, 'x'));
    big.close();
    qputenv("KELDAVINE_COPY_SOURCE", QFile::encodeName(source));

    const QByteArray answer = InSmallFileSystem(mountPoint, [](const QString& disk) -> QByteArray {
        const QString destination = disk + QStringLiteral("/cast.raw");
        QFile earlier(destination);
        if (!earlier.open(QIODevice::WriteOnly) || earlier.write("saved before\r") != 13)
            return "could not write the earlier file";
        earlier.close();
        const auto failure = CopyFileSafely(QFile::decodeName(qgetenv("KELDAVINE_COPY_SOURCE")), destination);
        if (!failure)
            return "the copy claims success";
        QFile kept(destination);
        kept.open(QIODevice::ReadOnly);
        return QByteArray::number(failure->number) + "|" + failure->description.toUtf8() + "|" +
               kept.readAll() + "|" + QDir(disk).entryList(QDir::Files).join(u',').toUtf8();
    });
    qunsetenv("KELDAVINE_COPY_SOURCE");
    if (answer.startsWith(Skipped))
        GTEST_SKIP() << answer.constData();
    EXPECT_EQ(answer, "57|no space left on the device|saved before\r|cast.raw");
}

// A name given to a named pipe, or to a link to one, while the copy is
// written is refused when the copy would take it, as a name that was a pipe
// from the start is: nothing takes the pipe's place, nothing is left beside it.
TEST(FileCopyTest, ANameGivenToAPipeWhileCopiedIsRefused)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString source = temp.filePath(QStringLiteral("cast.raw"));
    QFile raw(source);
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    raw.write("[Header]\r\n[EndHeader]\r\n*D1234\r");
    raw.close();
    for (const bool byLink : {false, true}) {
        SCOPED_TRACE(byLink ? "a link to a pipe" : "a pipe");
        const QString destination =
            temp.filePath(byLink ? QStringLiteral("linked.raw") : QStringLiteral("saved.raw"));
        std::optional<CopyFailure> failure;
        {
            const ScopedTakenWhileWritten taken(byLink);
            failure = CopyFileSafely(source, destination);
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->number, 75);
        EXPECT_EQ(failure->description, "it is a named pipe, not a file");
        EXPECT_EQ(failure->notAFile, "a named pipe");
        const QFileInfo taken(destination);
        EXPECT_EQ(taken.isSymLink(), byLink);
        EXPECT_EQ(QFileInfo(taken.canonicalFilePath()).isFile(), false);
    }
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"cast.raw", "linked.raw", "linked.raw.pipe", "saved.raw"}));
}

} // namespace
