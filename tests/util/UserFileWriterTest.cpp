// The one writer of files at a name the user chose, as every writer meets
// it: what stands at the name before (nothing, a file with its permissions,
// a link, something that is no file), whether the writing fails part-way,
// and what the writer says and leaves at the name afterwards. A replaced
// file keeps its permissions exactly, whoever writes it; a new one gets
// those of every new file; a failure leaves the earlier file whole and
// nothing beside it; a name that is no file is left as it was and never
// opened, so a named pipe never holds the writer up.

#include "util/UserFileWriter.h"

#include "support/ActingAsUser.h"
#include "support/FillingDisk.h"
#include "support/PermissionsBindingRoot.h"
#include "support/SpecialFiles.h"
#include "support/TakenWhileWritten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cctype>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A case's test name: the letters and digits of what it says.
template <typename Case> std::string NameOfCase(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char* p = info.param.what; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    }
    return name;
}

constexpr char Earlier[] = "earlier\r\n";
constexpr char Written[] = "written\r\n";

enum class Before {
    Nothing,
    File,       // with the row's permissions
    LinkToFile, // a link to such a file elsewhere in the folder
    DanglingLink,
    LinkIntoMissingFolder,
    MissingFolder, // the name lies in a folder that is not there
    Folder,
    Pipe,
    LinkToPipe,
    Socket,
    Device,
    LinkLoop,
};

enum class PartWay {
    None,
    FullDisk,       // the disk fills up after the first three bytes
    TakenByAPipe,   // the name is given to a named pipe before the first write
    ReadOnlyFolder, // the folder may not be written (for a user its permissions bind)
    FolderLocked,   // the folder is made read-only once the file is written, before it takes its place
    NothingWritten, // the file is committed without a byte written
};

struct Case {
    const char* what;
    Before before;
    mode_t mode; // of the earlier file
    PartWay partWay;
    bool throughDevice; // written as a picture or a printed page is
    bool bindingRoot;   // run by a user the permissions bind (the superuser gives up overriding them)
    bool superuserOnly; // only the superuser may make it, or write it
    // "%1" is the name.
    const char* message;
    // What stands at the name afterwards.
    const char* after;
};

const Case Cases[] = {
    {"a new name", Before::Nothing, 0, PartWay::None, false, false, false, "", "file 0644: written"},
    {"a file", Before::File, 0604, PartWay::None, false, false, false, "", "file 0604: written"},
    {"a file for its owner only", Before::File, 0600, PartWay::None, true, false, false, "",
     "file 0600: written"},
    {"a file that others may write", Before::File, 0666, PartWay::None, false, false, false, "",
     "file 0666: written"},
    {"a file its owner may not read", Before::File, 0204, PartWay::None, false, false, false, "",
     "file 0204: written"},
    {"set-user bits", Before::File, 04755, PartWay::None, false, false, false, "", "file 0755: written"},
    // Qt would make it writable for its owner: kept read-only.
    {"a read-only file, by the superuser", Before::File, 0444, PartWay::None, false, false, true, "",
     "file 0444: written"},
    {"a read-only file, by the superuser, through the device", Before::File, 0444, PartWay::None, true, false,
     true, "", "file 0444: written"},
    {"a read-only file, by a user it binds", Before::File, 0444, PartWay::None, false, true, false,
     "%1 was not written: the file is read-only.", "file 0444: earlier"},
    {"a link to a file", Before::LinkToFile, 0640, PartWay::None, false, false, false, "",
     "link to elsewhere, file 0640: written"},
    {"a link to a read-only file, by the superuser", Before::LinkToFile, 0444, PartWay::None, false, false,
     true, "", "link to elsewhere, file 0444: written"},
    {"a link to nothing", Before::DanglingLink, 0, PartWay::None, false, false, false, "",
     "link to elsewhere, file 0644: written"},
    {"a link into a folder that is not there", Before::LinkIntoMissingFolder, 0, PartWay::None, false, false,
     false, "%1 was not written: the folder does not exist.", "link to gone/elsewhere, nothing"},
    {"a folder that is not there", Before::MissingFolder, 0, PartWay::None, false, false, false,
     "%1 was not written: the folder does not exist.", "nothing"},
    // The file is the writer's own: written in place.
    {"a folder that may not be written", Before::File, 0644, PartWay::ReadOnlyFolder, false, true, false, "",
     "file 0644: written"},
    {"a new name in a folder that may not be written", Before::Nothing, 0, PartWay::ReadOnlyFolder, false,
     true, false, "%1 was not written: the folder is read-only.", "nothing"},
    {"a folder made read-only before the file takes its place", Before::File, 0604, PartWay::FolderLocked,
     false, true, false, "%1 was not written: the folder is read-only.", "file 0604: earlier"},
    {"a full disk, a new name", Before::Nothing, 0, PartWay::FullDisk, false, false, false,
     "%1 was not written: no space left on the device.", "nothing"},
    {"a full disk, a read-only file, by the superuser", Before::File, 0444, PartWay::FullDisk, false, false,
     true, "%1 was not written: no space left on the device.", "file 0444: earlier"},
    {"a full disk, through the device", Before::File, 0604, PartWay::FullDisk, true, false, false,
     "%1 was not written: no space left on the device.", "file 0604: earlier"},
    {"a full disk, a link to a file", Before::LinkToFile, 0640, PartWay::FullDisk, false, false, false,
     "%1 was not written: no space left on the device.", "link to elsewhere, file 0640: earlier"},
    {"a file given to a pipe while written", Before::File, 0604, PartWay::TakenByAPipe, false, false, false,
     "%1 is a named pipe, not a file: nothing was written.", "named pipe, nothing came through"},
    {"a folder", Before::Folder, 0, PartWay::None, false, false, false,
     "%1 is a folder, not a file: nothing was written.", "folder"},
    {"a named pipe", Before::Pipe, 0, PartWay::None, false, false, false,
     "%1 is a named pipe, not a file: nothing was written.", "named pipe, nothing came through"},
    {"a link to a named pipe", Before::LinkToPipe, 0, PartWay::None, true, false, false,
     "%1 is a named pipe, not a file: nothing was written.",
     "link to elsewhere, named pipe, nothing came through"},
    {"a socket", Before::Socket, 0, PartWay::None, false, false, false,
     "%1 is a socket, not a file: nothing was written.", "socket"},
    {"a device of the test's own", Before::Device, 0, PartWay::None, false, false, true,
     "%1 is a device, not a file: nothing was written.", "device"},
    {"a loop of links", Before::LinkLoop, 0, PartWay::None, false, false, false,
     "%1 is a loop of links, not a file: nothing was written.", "link to elsewhere, link to the name"},
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

bool WriteFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && (file.close(), true) &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

class UserFileWriterTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_umask = ::umask(022);
    }
    void TearDown() override
    {
        if (m_pipeReader >= 0)
            ::close(m_pipeReader);
        QFile::setPermissions(m_dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ::umask(m_umask);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The name the writer is given, with what the row puts there.
    bool Prepare(const Case& c, QString& name)
    {
        name = Path(c.before == Before::MissingFolder ? "gone/saved.dat" : "saved.dat");
        const QString elsewhere = Path("elsewhere");
        switch (c.before) {
        case Before::Nothing:
        case Before::MissingFolder:
            return true;
        case Before::File:
            return WriteFile(name, Earlier, c.mode);
        case Before::LinkToFile:
            return WriteFile(elsewhere, Earlier, c.mode) && QFile::link(elsewhere, name);
        case Before::DanglingLink:
            return QFile::link(elsewhere, name);
        case Before::LinkIntoMissingFolder:
            return QFile::link(Path("gone/elsewhere"), name);
        case Before::Folder:
            return QDir().mkdir(name);
        case Before::Pipe:
            return MakeReadPipe(name);
        case Before::LinkToPipe:
            return MakeReadPipe(elsewhere) && QFile::link(elsewhere, name);
        case Before::Socket:
            return MakeSocketFile(name);
        case Before::Device:
            return MakeNullDevice(name);
        case Before::LinkLoop:
            return QFile::link(name, elsewhere) && QFile::link(elsewhere, name);
        }
        return false;
    }

    // A named pipe whose reading end the test holds open, so that a writer
    // that wrongly opened it would not wait; what came through is read at
    // the end.
    bool MakeReadPipe(const QString& path)
    {
        if (!MakeNamedPipe(path))
            return false;
        m_pipeReader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        return m_pipeReader >= 0;
    }

    // What stands at path, following one link.
    QString Describe(const QString& path)
    {
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            return QStringLiteral("nothing");
        switch (status.st_mode & S_IFMT) {
        case S_IFLNK: {
            const QString end = QFileInfo(path).symLinkTarget();
            if (end == path)
                return QStringLiteral("link to the name");
            return QStringLiteral("link to ") + QDir(m_dir.path()).relativeFilePath(end) +
                   QStringLiteral(", ") +
                   (QFileInfo(end).symLinkTarget() == path ? QStringLiteral("link to the name")
                                                           : Describe(end));
        }
        case S_IFREG: {
            QFile file(path);
            ::chmod(QFile::encodeName(path).constData(), status.st_mode | S_IRUSR);
            const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            ::chmod(QFile::encodeName(path).constData(), status.st_mode);
            return QStringLiteral("file %1: ").arg(status.st_mode & 07777, 4, 8, QLatin1Char('0')) +
                   (text == Written   ? QStringLiteral("written")
                    : text == Earlier ? QStringLiteral("earlier")
                                      : QStringLiteral("something else"));
        }
        case S_IFIFO: {
            char buffer[64];
            const ssize_t came = m_pipeReader >= 0 ? ::read(m_pipeReader, buffer, sizeof buffer) : 0;
            return came > 0 ? QStringLiteral("named pipe, something came through")
                            : QStringLiteral("named pipe, nothing came through");
        }
        case S_IFDIR:
            return QStringLiteral("folder");
        case S_IFSOCK:
            return QStringLiteral("socket");
        case S_IFCHR:
            return QStringLiteral("device");
        default:
            return QStringLiteral("something else");
        }
    }

    QTemporaryDir m_dir;
    mode_t m_umask = 0;
    int m_pipeReader = -1;
};

TEST_P(UserFileWriterTest, WritesBesideTheNameOrSaysWhyNot)
{
    const Case& c = GetParam();
    if (c.superuserOnly && ::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may make or write this";
    QString name;
    ASSERT_TRUE(Prepare(c, name)) << "cannot make what stands at the name";
    const QStringList before =
        QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    std::optional<PermissionsBindingRoot> bindingRoot;
    if (c.bindingRoot)
        bindingRoot.emplace();
    if (c.partWay == PartWay::ReadOnlyFolder)
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (c.bindingRoot && c.partWay == PartWay::ReadOnlyFolder && !WritingIsRefused(m_dir.path()))
        GTEST_SKIP() << bindingRoot->NotRefusedText();
    std::optional<ScopedFillingDisk> disk;
    if (c.partWay == PartWay::FullDisk)
        disk.emplace(3);
    std::optional<ScopedTakenWhileWritten> taken;
    if (c.partWay == PartWay::TakenByAPipe)
        taken.emplace(false);

    UserFileWriter writer(name);
    bool written = writer.Open();
    if (written && c.throughDevice)
        written = writer.Device().write(Written) == qint64(sizeof Written - 1);
    else if (written)
        written = writer.Write(Written);
    if (c.partWay == PartWay::FolderLocked) {
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (!WritingIsRefused(m_dir.path()))
            GTEST_SKIP() << bindingRoot->NotRefusedText();
    }
    written = writer.Commit() && written;
    disk.reset();
    taken.reset();
    bindingRoot.reset();
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString message = QString::fromLatin1(c.message).replace(QLatin1String("%1"), name);
    EXPECT_EQ(written, message.isEmpty());
    EXPECT_EQ(writer.Failed(), !message.isEmpty());
    if (!message.isEmpty()) {
        EXPECT_EQ(writer.FailureText(name, NotDone::Written).toStdString(), message.toStdString());
    }
    EXPECT_EQ(Describe(name).toStdString(), c.after);
    // Nothing beside the name: the new file took its place, or went.
    QStringList after =
        QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected = before;
    if (c.before == Before::Nothing && message.isEmpty())
        expected << QStringLiteral("saved.dat");
    if (c.before == Before::DanglingLink && message.isEmpty())
        expected << QStringLiteral("elsewhere");
    expected.sort();
    EXPECT_EQ(after.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, UserFileWriterTest, ::testing::ValuesIn(Cases), NameOfCase<Case>);

// A replaced file keeps its owner, group, permissions and other names, by
// whoever writes it: the superuser, or a user the permissions bind (who may
// write a file of another user through its group, but not give a new file
// to that user). Where a new file could not take the earlier file's place
// without changing it so, or could not be made beside it (a folder the user
// may not write), the file is written in place: the same file, its other
// names showing what was written. The files belong to users and groups of
// their own numbers, which need no account.
constexpr uid_t WriterUser = 65534;
constexpr uid_t OtherUser = 65533;
constexpr gid_t WriterGroup = 65534;
constexpr gid_t SharedGroup = 65532;  // the writer is a member
constexpr gid_t AnotherGroup = 65531; // the writer is not

enum class Writer { Superuser, User };

// Who owns a folder or a file, and its permissions; an owner "" for no file.
struct Owned {
    const char* owner; // "root", "writer", "other"
    const char* group; // "root", "writer", "shared", "another"
    mode_t mode;
};

struct OwnersCase {
    const char* what;
    Writer writer;
    Owned folder;
    Owned file;      // saved.dat in the folder
    bool secondName; // the file has a second name, outside the folder
    PartWay partWay; // None, or FullDisk
    bool discarded;  // the writing is given up before anything is written
    // "%1" is the name.
    const char* message;
    // What stands at the name afterwards: owner, group, permissions, whether
    // it is the same file as before, and what it holds.
    const char* after;
    // What the second name holds afterwards; "" without one.
    const char* secondNameAfter;
};

void PrintTo(const OwnersCase& c, std::ostream* out)
{
    *out << c.what;
}

const OwnersCase OwnersCases[] = {
    {"another owner, by the superuser",
     Writer::Superuser,
     {"root", "shared", 0775},
     {"other", "shared", 0664},
     false,
     PartWay::None,
     false,
     "",
     "file 0664 other:shared, new inode: written",
     ""},
    {"another group, by the superuser",
     Writer::Superuser,
     {"root", "shared", 0775},
     {"root", "shared", 0664},
     false,
     PartWay::None,
     false,
     "",
     "file 0664 root:shared, new inode: written",
     ""},
    {"a second name, by the superuser",
     Writer::Superuser,
     {"root", "root", 0755},
     {"other", "shared", 0640},
     true,
     PartWay::None,
     false,
     "",
     "file 0640 other:shared, same inode: written",
     "written"},
    {"a folder only the superuser may write",
     Writer::Superuser,
     {"other", "other", 0555},
     {"other", "shared", 0644},
     false,
     PartWay::None,
     false,
     "",
     "file 0644 other:shared, new inode: written",
     ""},
    {"a second name, a full disk, by the superuser",
     Writer::Superuser,
     {"root", "root", 0755},
     {"root", "root", 0644},
     true,
     PartWay::FullDisk,
     false,
     "%1 was not written: no space left on the device.",
     "file 0644 root:root, same inode: written in part",
     "written in part"},
    // What was written, nothing, is what the file then holds.
    {"a second name, committed with nothing written",
     Writer::Superuser,
     {"root", "root", 0755},
     {"root", "root", 0644},
     true,
     PartWay::NothingWritten,
     false,
     "",
     "file 0644 root:root, same inode: empty",
     "empty"},
    {"a second name, given up before anything is written",
     Writer::Superuser,
     {"root", "root", 0755},
     {"root", "root", 0644},
     true,
     PartWay::None,
     true,
     "",
     "file 0644 root:root, same inode: earlier",
     "earlier"},
    {"another owner, by a member of its group",
     Writer::User,
     {"root", "shared", 0775},
     {"other", "shared", 0664},
     false,
     PartWay::None,
     false,
     "",
     "file 0664 other:shared, same inode: written",
     ""},
    {"another owner's file the group may only read",
     Writer::User,
     {"root", "shared", 0775},
     {"other", "shared", 0644},
     false,
     PartWay::None,
     false,
     "%1 was not written: the file is read-only.",
     "file 0644 other:shared, same inode: earlier",
     ""},
    {"a group the writer is in, by its owner",
     Writer::User,
     {"root", "shared", 0775},
     {"writer", "shared", 0664},
     false,
     PartWay::None,
     false,
     "",
     "file 0664 writer:shared, new inode: written",
     ""},
    {"a group the writer is not in, by its owner",
     Writer::User,
     {"root", "shared", 0775},
     {"writer", "another", 0664},
     false,
     PartWay::None,
     false,
     "",
     "file 0664 writer:another, same inode: written",
     ""},
    {"a second name, by its owner",
     Writer::User,
     {"writer", "writer", 0755},
     {"writer", "writer", 0644},
     true,
     PartWay::None,
     false,
     "",
     "file 0644 writer:writer, same inode: written",
     "written"},
    {"the writer's file in a folder the writer may not write",
     Writer::User,
     {"root", "root", 0755},
     {"writer", "writer", 0666},
     false,
     PartWay::None,
     false,
     "",
     "file 0666 writer:writer, same inode: written",
     ""},
    {"a read-only file in a folder the writer may not write",
     Writer::User,
     {"root", "root", 0755},
     {"writer", "writer", 0444},
     false,
     PartWay::None,
     false,
     "%1 was not written: the file is read-only.",
     "file 0444 writer:writer, same inode: earlier",
     ""},
    {"a new name in a folder the writer may not write",
     Writer::User,
     {"root", "root", 0755},
     {"", "", 0},
     false,
     PartWay::None,
     false,
     "%1 was not written: the folder is read-only.",
     "nothing",
     ""},
};

uid_t UserId(const QString& name)
{
    return name == QLatin1String("writer") ? WriterUser : name == QLatin1String("other") ? OtherUser : 0;
}

gid_t GroupId(const QString& name)
{
    return name == QLatin1String("writer")    ? WriterGroup
           : name == QLatin1String("shared")  ? SharedGroup
           : name == QLatin1String("another") ? AnotherGroup
           : name == QLatin1String("other")   ? OtherUser
                                              : 0;
}

QString UserName(uid_t id)
{
    return id == 0            ? QStringLiteral("root")
           : id == WriterUser ? QStringLiteral("writer")
           : id == OtherUser  ? QStringLiteral("other")
                              : QString::number(id);
}

QString GroupName(gid_t id)
{
    return id == 0              ? QStringLiteral("root")
           : id == WriterGroup  ? QStringLiteral("writer")
           : id == SharedGroup  ? QStringLiteral("shared")
           : id == AnotherGroup ? QStringLiteral("another")
           : id == OtherUser    ? QStringLiteral("other")
                                : QString::number(id);
}

bool GiveTo(const QString& path, const Owned& owned)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), UserId(QLatin1String(owned.owner)),
                   GroupId(QLatin1String(owned.group))) == 0 &&
           ::chmod(name.constData(), owned.mode) == 0;
}

// What stands at the name before: longer than what is written, so that a
// file written in place and not emptied shows.
constexpr char LongerEarlier[] = "an earlier, longer file\r\n";

// What a file holds: what was written, the start of it, the earlier text.
QString Held(const QString& path)
{
    QFile file(path);
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
    if (text.isEmpty())
        return QStringLiteral("empty");
    if (text == Written)
        return QStringLiteral("written");
    if (!text.isEmpty() && QByteArray(Written).startsWith(text))
        return QStringLiteral("written in part");
    return text == LongerEarlier ? QStringLiteral("earlier") : QStringLiteral("something else");
}

class UserFileWriterOwnersTest : public ::testing::TestWithParam<OwnersCase> {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only the superuser may give files to other users and act as another user";
        ASSERT_TRUE(m_dir.isValid());
        // The other users find their way to the folder: through the folders
        // above it (the test program's private ones), which they may not
        // list, and into it.
        for (QString folder = m_dir.path(); folder != QLatin1String("/"); folder = QFileInfo(folder).path()) {
            struct stat status {};
            const QByteArray path = QFile::encodeName(folder);
            ASSERT_EQ(::stat(path.constData(), &status), 0);
            if ((status.st_mode & S_IXOTH) != 0)
                continue;
            m_searchable.emplace_back(path, status.st_mode & 07777);
            ASSERT_EQ(::chmod(path.constData(), (status.st_mode & 07777) | S_IXOTH), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    }
    void TearDown() override
    {
        for (const auto& [path, mode] : m_searchable)
            ::chmod(path.constData(), mode);
        ::umask(m_umask);
    }

    QTemporaryDir m_dir;
    mode_t m_umask = ::umask(022);
    std::vector<std::pair<QByteArray, mode_t>> m_searchable; // the folders made searchable, as they were
};

TEST_P(UserFileWriterOwnersTest, KeepsOwnerGroupAndNamesOrWritesInPlace)
{
    const OwnersCase& c = GetParam();
    const QString folder = m_dir.filePath("folder");
    const QString name = folder + "/saved.dat";
    const QString second = m_dir.filePath("second.dat");
    ASSERT_TRUE(QDir().mkdir(folder));
    ino_t before = 0;
    if (*c.file.owner) {
        ASSERT_TRUE(WriteFile(name, LongerEarlier, 0600));
        ASSERT_TRUE(GiveTo(name, c.file));
        if (c.secondName) {
            ASSERT_EQ(::link(QFile::encodeName(name).constData(), QFile::encodeName(second).constData()), 0);
        }
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &status), 0);
        before = status.st_ino;
    }
    ASSERT_TRUE(GiveTo(folder, c.folder));

    UserFileWriter writer(name);
    bool written = false;
    {
        std::optional<ActingAsUser> user;
        if (c.writer == Writer::User) {
            user.emplace(WriterUser, WriterGroup, std::vector<gid_t>{WriterGroup, SharedGroup});
            ASSERT_TRUE(user->Acting()) << user->NotActingText();
        }
        std::optional<ScopedFillingDisk> disk;
        if (c.partWay == PartWay::FullDisk)
            disk.emplace(3);
        written = writer.Open();
        if (c.discarded) {
            writer.Discard();
            written = false;
        } else {
            if (c.partWay != PartWay::NothingWritten)
                written = written && writer.Write(Written);
            written = writer.Commit() && written;
        }
    }

    const QString message = QString::fromLatin1(c.message).replace(QLatin1String("%1"), name);
    EXPECT_EQ(written, message.isEmpty() && !c.discarded);
    EXPECT_EQ(writer.Failed(), !message.isEmpty());
    if (!message.isEmpty()) {
        EXPECT_EQ(writer.FailureText(name, NotDone::Written).toStdString(), message.toStdString());
    }
    struct stat status {};
    QString after = QStringLiteral("nothing");
    if (::stat(QFile::encodeName(name).constData(), &status) == 0) {
        after = QStringLiteral("file %1 %2:%3, %4: %5")
                    .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'))
                    .arg(UserName(status.st_uid), GroupName(status.st_gid),
                         status.st_ino == before ? QStringLiteral("same inode") : QStringLiteral("new inode"),
                         Held(name));
    }
    EXPECT_EQ(after.toStdString(), c.after);
    EXPECT_EQ((c.secondName ? Held(second) : QString()).toStdString(), c.secondNameAfter);
    // Nothing beside the name.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList(*c.file.owner || written ? QStringList{"saved.dat"} : QStringList()));
}

INSTANTIATE_TEST_SUITE_P(Cases, UserFileWriterOwnersTest, ::testing::ValuesIn(OwnersCases),
                         NameOfCase<OwnersCase>);

// A file taken as data come: a file or a new name is opened (emptied, to be
// added to, or as it is, to be emptied later), and a name that is no file is
// refused for what it is, a named pipe nobody reads without waiting for a
// reader. The earlier files are longer than what is written, so that what
// was not emptied shows.
TEST(StreamedFileTest, OnlyAFileOrANewNameIsOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
    constexpr char Longer[] = "an earlier, longer file\r\n";
    ASSERT_TRUE(WriteFile(path("file.raw"), Longer, 0644));
    ASSERT_TRUE(WriteFile(path("added.raw"), Longer, 0644));
    ASSERT_TRUE(WriteFile(path("kept.raw"), Longer, 0644));
    ASSERT_TRUE(MakeNamedPipe(path("pipe.raw")));
    ASSERT_TRUE(QFile::link(path("pipe.raw"), path("to-pipe.raw")));
    ASSERT_TRUE(QDir().mkdir(path("folder.raw")));
    const struct {
        const char* name;
        QIODevice::OpenMode mode;
        const char* notAFile;
        const char* cause;
        const char* holds; // afterwards, once "written\r\n" is written
    } cases[] = {
        {"new.raw", QIODevice::Truncate, "", "", "written\r\n"},
        {"file.raw", QIODevice::Truncate, "", "", "written\r\n"},
        {"added.raw", QIODevice::Append, "", "", "an earlier, longer file\r\nwritten\r\n"},
        {"kept.raw", QIODevice::WriteOnly, "", "", "written\r\nr, longer file\r\n"},
        {"gone/new.raw", QIODevice::Truncate, "", "the folder does not exist", ""},
        {"pipe.raw", QIODevice::Truncate, "a named pipe", "", ""},
        {"to-pipe.raw", QIODevice::Truncate, "a named pipe", "", ""},
        {"folder.raw", QIODevice::Truncate, "a folder", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamedFile opened = OpenStreamedFile(path(c.name), c.mode);
        EXPECT_EQ(opened.notAFile, c.notAFile);
        EXPECT_EQ(opened.cause, c.cause);
        ASSERT_EQ(opened.file != nullptr, *c.holds != 0);
        if (!opened.file)
            continue;
        EXPECT_EQ(opened.file->write(Written), qint64(sizeof Written - 1));
        opened.file->close();
        QFile result(path(c.name));
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        EXPECT_EQ(result.readAll(), c.holds);
    }
}

} // namespace
