/*
 * Puts a chosen kind of file, link, device, pipe or socket at a name and later tells in words what
 * stands there. Make builds the target, notes what it leaves in the subfolder and gives each pipe
 * a thread that drains it. The program under test runs next, and Describe comes after it, because
 * it stops the drains for good before it takes their byte counts. Describe then looks at the name
 * and, for a link, at one step beyond. The umask belongs to the whole process, so folders that
 * live at the same time must end in the reverse order of their making.
 */
#include "OutputTargets.h"

#include "support/SpecialFiles.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace output_targets {

// Reads a named pipe until stopped and counts what came through. Its end is
// opened before the program runs, without waiting for a writer, so a writer
// that opens the pipe finds a reader at once; or, for a pipe nobody reads,
// only after RescueDelay, so that a writer that waits there for a reader
// gets one and its test ends.
class PipeDrain {
public:
    static constexpr std::chrono::milliseconds RescueDelay{3000};

    PipeDrain(const QString& path, bool readAtOnce) : m_path(QFile::encodeName(path))
    {
        // When the pipe cannot be opened no thread starts, so Started is false and errno still
        // holds the reason from open.
        if (readAtOnce && !OpenEnd())
            return;
        // Started in the body, not in the initializer list: m_stop and m_bytes are declared after
        // m_thread and must be initialized before the thread uses them.
        m_thread = std::thread([this] { Drain(); });
    }
    // A std::thread destroyed while joinable ends the process, so the destructor joins it too.
    ~PipeDrain() { Stop(); }
    PipeDrain(const PipeDrain&) = delete;
    PipeDrain& operator=(const PipeDrain&) = delete;

    bool Started() const { return m_thread.joinable(); }

    // Reads what is still there, then ends; the bytes that came through.
    qint64 Stop()
    {
        // A second call finds no thread and no descriptor and returns the same count, so Describe
        // may be followed by the destructor or by another Describe.
        if (m_thread.joinable()) {
            m_stop = true;
            // Until the join, m_fd and m_bytes belong to the thread; afterwards they belong to the
            // caller. That is why only m_stop is atomic.
            m_thread.join();
        }
        if (m_fd >= 0) {
            // Bytes written just before the stop may still sit in the pipe, and closing it would
            // lose them from the count.
            ReadWhatIsThere();
            ::close(m_fd);
            m_fd = -1;
        }
        return m_bytes;
    }

private:
    bool OpenEnd()
    {
        // O_NONBLOCK lets the open succeed with no writer there and makes a read of an empty pipe
        // return instead of wait. O_CLOEXEC keeps a started program from inheriting the reading
        // end.
        m_fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        return m_fd >= 0;
    }

    void Drain()
    {
        const auto rescue = std::chrono::steady_clock::now() + RescueDelay;
        // Passed over when the constructor opened the pipe. Otherwise it sleeps in steps of 20 ms,
        // so that a Stop before the rescue is noticed soon and leaves the count at 0.
        while (m_fd < 0 && !m_stop) {
            if (std::chrono::steady_clock::now() >= rescue && !OpenEnd())
                return;
            ::usleep(20'000);
        }
        while (!m_stop) {
            pollfd wanted{m_fd, POLLIN, 0};
            // A closed writer leaves the pipe readable at its end for good:
            // the wait is then the poll's time-out, not a busy loop.
            if (::poll(&wanted, 1, 20) > 0 && ReadWhatIsThere() == 0)
                ::usleep(20'000);
        }
    }

    qint64 ReadWhatIsThere()
    {
        char buffer[65536];
        qint64 read = 0;
        // Ends on 0, when no writer is left, and on -1, when the pipe is empty for now; both
        // simply mean nothing more at present.
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            read += n;
        m_bytes += read;
        return read;
    }

    QByteArray m_path;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    qint64 m_bytes = 0;
};

namespace {

constexpr mode_t TestUmask = 022;
constexpr mode_t EarlierMode = 0604;
constexpr mode_t ReadOnlyMode = 0444;

// The user nobody, who owns another user's file.
constexpr uid_t OtherUser = 65534;
constexpr gid_t OtherGroup = 65534;

QByteArray LongEarlierText()
{
    // The text is 17 bytes long, so 8192 copies make 139,264 bytes.
    return QByteArray(EarlierText).repeated(LongFileCopies);
}

bool WriteEarlier(const QString& path, mode_t mode = EarlierMode, const QByteArray& text = EarlierText)
{
    QFile file(path);
    // The mode is set after the writing, since a file already at 0444 would refuse an ordinary
    // user's open; chmod also sets it exactly, untouched by the umask.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

QStringList SortedEntries(const QString& folder)
{
    // QDir leaves out pipes, sockets and devices unless System is given.
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The same sort as in Elsewhere, so that the lists can be compared directly.
    names.sort();
    return names;
}

} // namespace

// umask sets the new mask and returns the old one in a single call, so the folders made in the
// body already fall under the test's mask.
TargetFolder::TargetFolder(const QString& folder) : m_folder(folder), m_umask(::umask(TestUmask))
{
    QDir().mkpath(Path(QStringLiteral("elsewhere")));
}

TargetFolder::~TargetFolder()
{
    m_drains.clear();
    ::umask(m_umask);
}

QString TargetFolder::Path(const QString& name) const
{
    return m_folder + u'/' + name;
}

bool TargetFolder::Make(Target target, const QString& name)
{
    const QString path = Path(name);
    const QString end = Path(QStringLiteral("elsewhere/") + name);
    // Keeps an error from an earlier call from being read as the reason this Make failed.
    errno = 0;
    switch (target) {
    case Target::Absent:
        return true;
    case Target::File:
        return WriteEarlier(path);
    case Target::LongFile:
        return WriteEarlier(path, EarlierMode, LongEarlierText());
    case Target::ReadOnlyFile:
        return WriteEarlier(path, ReadOnlyMode);
    case Target::OthersFile:
        if (::geteuid() != 0)
            return Refuse("only the superuser may give a file to another user");
        return WriteEarlier(path, 0644) &&
               ::chown(QFile::encodeName(path).constData(), OtherUser, OtherGroup) == 0;
    case Target::LinkToFile:
        return WriteEarlier(end) && Elsewhere(name) && QFile::link(end, path);
    case Target::DanglingLink:
        // The file is to be made where the link leads.
        return QFile::link(end, path) && Elsewhere(name);
    case Target::Device:
        return MakeNullDevice(path) || Refuse("only the superuser may make a device node");
    case Target::LinkToDevice:
        return MakeNode() && QFile::link(m_node, path);
    case Target::Pipe:
        return MakePipe(path);
    case Target::LinkToPipe:
        return MakePipe(end) && Elsewhere(name) && QFile::link(end, path);
    case Target::PipeNobodyReads:
        return MakePipe(path, false);
    case Target::Socket:
        return MakeSocketFile(path);
    case Target::Folder:
        return QDir().mkdir(path);
    case Target::LinkLoop:
        // Two links in a ring: for the name x, elsewhere/x leads to x, and x leads to elsewhere/x.
        return ::symlink(QFile::encodeName(path).constData(), QFile::encodeName(end).constData()) == 0 &&
               Elsewhere(name) && QFile::link(end, path);
    case Target::SelfLink:
        // The link holds the bare name, which is resolved from the link's own folder and so leads
        // back to itself.
        return ::symlink(QFile::encodeName(name).constData(), QFile::encodeName(path).constData()) == 0;
    case Target::LinkIntoMissingFolder:
        return QFile::link(Path(QStringLiteral("elsewhere/gone/") + name), path);
    }
    return false;
}

// The null device the links lead to: a node of the test's own; for a user
// who may not make one, the system's, which such a user cannot replace. The
// superuser is never pointed at the system's.
bool TargetFolder::MakeNode()
{
    // One node serves all device links of this folder.
    if (!m_node.isEmpty())
        return true;
    const QString node = Path(QStringLiteral("elsewhere/node"));
    if (MakeNullDevice(node)) {
        m_node = node;
        return Elsewhere(QStringLiteral("node"));
    }
    if (::geteuid() == 0)
        return Refuse("the superuser may not make a device node here");
    m_node = QStringLiteral("/dev/null");
    return true;
}

bool TargetFolder::MakePipe(const QString& path, bool read)
{
    if (!MakeNamedPipe(path))
        return false;
    auto drain = std::make_unique<PipeDrain>(path, read);
    if (!drain->Started())
        return false;
    // Keyed by the full path, which Describe finds again from the name or from a link's target.
    m_drains[path] = std::move(drain);
    return true;
}

// Returns true so that it can stand in Make's chains of conditions.
bool TargetFolder::Elsewhere(const QString& name)
{
    m_madeElsewhere << name;
    m_madeElsewhere.sort();
    return true;
}

bool TargetFolder::Refuse(const char* why)
{
    m_unavailable = QString::fromLatin1(why);
    return false;
}

QString TargetFolder::Describe(const QString& name, const WrittenCheck& written)
{
    std::map<QString, qint64> through;
    for (auto& [path, drain] : m_drains)
        through[path] = drain->Stop();
    const QString path = Path(name);
    QString told = Kind(path, written);
    if (told.startsWith(QLatin1String("link to "))) {
        const QString end = QFileInfo(path).symLinkTarget();
        told += QStringLiteral(", ") + Kind(end, written);
        if (through.count(end))
            told += through[end] == 0 ? QStringLiteral(", nothing came through")
                                      : QStringLiteral(", %1 bytes came through").arg(through[end]);
    } else if (through.count(path)) {
        told += through[path] == 0 ? QStringLiteral(", nothing came through")
                                   : QStringLiteral(", %1 bytes came through").arg(through[path]);
    }
    return told;
}

// What stands at path, with no link followed.
QString TargetFolder::Kind(const QString& path, const WrittenCheck& written) const
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    switch (status.st_mode & S_IFMT) {
    case S_IFREG: {
        const QByteArray text = ReadBytes(path);
        // Four octal digits without the file type: 0100644 becomes "0644".
        const QString mode = QStringLiteral("%1").arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
        return QStringLiteral("file ") + mode + QStringLiteral(": ") +
               (written(text)                                      ? QStringLiteral("written")
                : text == EarlierText || text == LongEarlierText() ? QStringLiteral("earlier")
                                                                   : QStringLiteral("something else"));
    }
    case S_IFLNK:
        return QStringLiteral("link to ") + Where(path);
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

// Where the link at linkPath leads, from the test's folder; its own name
// there is "*".
QString TargetFolder::Where(const QString& linkPath) const
{
    const QString end = QFileInfo(linkPath).symLinkTarget();
    if (end == m_node)
        return QStringLiteral("the node");
    const QString name = QFileInfo(linkPath).fileName();
    QString to = QDir(m_folder).relativeFilePath(end);
    if (to == name)
        return QStringLiteral("*");
    if (to.endsWith(u'/' + name))
        to = to.left(to.size() - name.size()) + u'*';
    return to;
}

QStringList TargetFolder::Entries() const
{
    return SortedEntries(m_folder);
}

QStringList TargetFolder::ElsewhereEntries() const
{
    return SortedEntries(Path(QStringLiteral("elsewhere")));
}

} // namespace output_targets
