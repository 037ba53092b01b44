#include "util/UserFileWriter.h"

#include "util/FileAttributes.h"
#include "util/FileKind.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

FileMakers& InstalledMakers()
{
    static FileMakers makers;
    return makers;
}

QString SystemCause(int systemError)
{
    return CauseText(QString::fromLocal8Bit(std::strerror(systemError)));
}

// Why a file at this name cannot be made or opened, by the error the system
// gave: a file this user may not write is read-only for them, so is a folder
// where they may not make one, and a name whose folder is not there cannot
// be made.
QString OpenFailureCause(int systemError, bool fileExists)
{
    if (systemError == EACCES || systemError == EPERM)
        return fileExists ? ReadOnlyFileCause() : ReadOnlyFolderCause();
    if (!fileExists && (systemError == ENOENT || systemError == ENOTDIR))
        return MissingFolderCause();
    if (systemError == ENOSPC)
        return FullDiskCause();
    return SystemCause(systemError);
}

// The name as the new file meets it: through its links, as QSaveFile follows
// them.
QString FinalPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// 0, or the error the system gives this user for writing the existing file:
// what its permissions say for them (the superuser may write any), tried
// rather than worked out. The name was found a file, and a pipe given it
// since is not waited at.
int WriteRefusal(const QString& existingFile)
{
    const int fd =
        ::open(QFile::encodeName(existingFile).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

} // namespace

QString NotWrittenText(const QString& shownPath, NotDone what, const QString& cause)
{
    const QString done = what == NotDone::Saved     ? QStringLiteral("saved")
                         : what == NotDone::Printed ? QStringLiteral("printed")
                                                    : QStringLiteral("written");
    return shownPath + QStringLiteral(" was not ") + done + QStringLiteral(": ") + cause + u'.';
}

QString CauseText(const QString& systemText)
{
    if (systemText.size() > 1 && systemText[0].isUpper() && systemText[1].isLower())
        return systemText[0].toLower() + systemText.mid(1);
    return systemText;
}

QString ReadOnlyFileCause()
{
    return QStringLiteral("the file is read-only");
}

QString ReadOnlyFolderCause()
{
    return QStringLiteral("the folder is read-only");
}

QString MissingFolderCause()
{
    return QStringLiteral("the folder does not exist");
}

QString FullDiskCause()
{
    return QStringLiteral("no space left on the device");
}

QString WriteFailureCause(const QFileDevice& file, int systemError)
{
    if (systemError == ENOSPC)
        return FullDiskCause();
    if (systemError != 0)
        return SystemCause(systemError);
    if (file.error() != QFileDevice::NoError)
        return CauseText(file.errorString());
    return QStringLiteral("the file could not be written completely");
}

// The new file as the writers see it: what they write goes on to the file,
// and the first write it takes only in part (or not at all) is kept with its
// cause, so that a writer that does not look at what its writes return (a
// picture, a printed page) cannot commit a file cut short. Nothing is written
// after it. A file written in place is emptied when the first bytes come.
class UserFileWriter::KeptFailureDevice : public QIODevice {
public:
    KeptFailureDevice(QFileDevice& file, bool toBeEmptied) : m_file(file), m_toBeEmptied(toBeEmptied)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    QString Cause() const { return m_cause; }

    // Empties the file written in place if no write has yet; false, with the
    // cause kept, when it cannot be.
    bool Emptied()
    {
        if (!m_toBeEmptied)
            return true;
        errno = 0;
        if (!m_file.resize(0)) {
            const int systemError = errno;
            m_cause = WriteFailureCause(m_file, systemError);
            return false;
        }
        m_toBeEmptied = false;
        return true;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (!m_cause.isEmpty() || !Emptied())
            return -1;
        errno = 0;
        const qint64 written = m_file.write(data, length);
        const int systemError = errno;
        if (written != length)
            m_cause = WriteFailureCause(m_file, systemError);
        return written;
    }

private:
    QFileDevice& m_file;
    bool m_toBeEmptied;
    QString m_cause;
};

UserFileWriter::UserFileWriter(const QString& path) : m_path(path) {}

UserFileWriter::~UserFileWriter()
{
    Discard();
}

bool UserFileWriter::Open()
{
    const NameRefusal refusal = LookAtNameToWrite(m_path);
    m_notAFile = refusal.notAFile;
    if (refusal.Refused())
        return Fail(refusal.cause);
    const FileAttributes replaced = AttributesOf(FinalPath(m_path));
    if (replaced.isFile && replaced.otherNames)
        return OpenInPlace();
    const FileMakers& makers = InstalledMakers();
    std::unique_ptr<QSaveFile> beside =
        makers.beside ? makers.beside(m_path) : std::make_unique<QSaveFile>(m_path);
    errno = 0;
    if (!beside->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int systemError = errno;
        // A folder this user may not write takes no file beside a file there
        // that they may write.
        if (replaced.isFile && (systemError == EACCES || systemError == EPERM))
            return OpenInPlace();
        return Fail(systemError != 0 ? OpenFailureCause(systemError, false)
                                     : CauseText(beside->errorString()));
    }
    if (replaced.isFile && !GiveAttributes(*beside, replaced)) {
        beside->cancelWriting();
        beside->commit();
        return OpenInPlace();
    }
    m_file = std::move(beside);
    m_device = std::make_unique<KeptFailureDevice>(*m_file, false);
    return true;
}

// The file at the name, looked at as a name is, opened but not emptied yet.
bool UserFileWriter::OpenInPlace()
{
    StreamedFile opened = OpenStreamedFile(m_path, QIODevice::WriteOnly);
    if (!opened.file) {
        m_notAFile = opened.notAFile;
        return Fail(opened.cause);
    }
    m_inPlace = std::move(opened.file);
    m_device = std::make_unique<KeptFailureDevice>(*m_inPlace, true);
    return true;
}

QIODevice& UserFileWriter::Device()
{
    return *m_device;
}

bool UserFileWriter::Write(const QByteArray& bytes)
{
    if (!m_device || Failed())
        return false;
    return m_device->write(bytes) == bytes.size();
}

bool UserFileWriter::Commit()
{
    QFileDevice* const opened = m_file ? static_cast<QFileDevice*>(m_file.get()) : m_inPlace.get();
    if (!opened || !opened->isOpen())
        return false;
    if (Failed()) {
        Discard();
        return false;
    }
    // Only the moment between this look and the renaming is left.
    m_notAFile = NotAFileKind(m_path);
    if (!m_notAFile.isEmpty()) {
        Discard();
        return false;
    }
    if (m_inPlace) {
        // Nothing written is what the file then holds.
        if (!m_device->Emptied()) {
            m_inPlace->close();
            return false;
        }
        errno = 0;
        m_inPlace->close();
        if (m_inPlace->error() == QFileDevice::NoError)
            return true;
        const int systemError = errno;
        return Fail(WriteFailureCause(*m_inPlace, systemError));
    }
    errno = 0;
    if (m_file->commit())
        return true;
    const int systemError = errno;
    // The renaming is the folder's to allow.
    if (systemError == EACCES || systemError == EPERM)
        return Fail(ReadOnlyFolderCause());
    return Fail(WriteFailureCause(*m_file, systemError));
}

void UserFileWriter::Discard()
{
    if (m_inPlace) {
        m_inPlace->close();
        return;
    }
    if (!m_file || !m_file->isOpen())
        return;
    // A cancelled file's commit removes what was written and renames nothing.
    m_file->cancelWriting();
    m_file->commit();
}

QString UserFileWriter::Cause() const
{
    return m_cause.isEmpty() && m_device ? m_device->Cause() : m_cause;
}

QString UserFileWriter::FailureText(const QString& shownPath, NotDone what) const
{
    if (!m_notAFile.isEmpty())
        return NotAFileRefusalText(shownPath, m_notAFile);
    return NotWrittenText(shownPath, what, Cause());
}

bool UserFileWriter::Fail(const QString& cause)
{
    if (m_cause.isEmpty())
        m_cause = cause;
    return false;
}

QString NameRefusal::Text(const QString& shownPath, NotDone what) const
{
    if (!notAFile.isEmpty())
        return NotAFileRefusalText(shownPath, notAFile);
    return cause.isEmpty() ? QString() : NotWrittenText(shownPath, what, cause);
}

NameRefusal LookAtNameToWrite(const QString& path)
{
    NameRefusal refusal;
    refusal.notAFile = NotAFileKind(path);
    if (!refusal.notAFile.isEmpty())
        return refusal;
    const QString finalPath = FinalPath(path);
    if (AttributesOf(finalPath).isFile) {
        if (const int refused = WriteRefusal(finalPath))
            refusal.cause = OpenFailureCause(refused, true);
    } else if (!QFileInfo::exists(finalPath) && FolderRefusesNewFiles(QFileInfo(finalPath).path())) {
        refusal.cause = ReadOnlyFolderCause();
    }
    return refusal;
}

StreamedFile OpenStreamedFile(const QString& path, QIODevice::OpenMode mode)
{
    StreamedFile streamed;
    streamed.notAFile = NotAFileKind(path);
    if (!streamed.notAFile.isEmpty())
        return streamed;
    // Not emptied yet: a name given to something else since the look is told
    // for what it is and left as it was. Without waiting: a pipe nobody reads
    // refuses the opening at once.
    const bool append = mode.testFlag(QIODevice::Append);
    const int fd =
        ::open(QFile::encodeName(path).constData(),
               O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0), 0666);
    if (fd < 0) {
        const int systemError = errno;
        streamed.notAFile = systemError == ENXIO ? QStringLiteral("a named pipe") : NotAFileKind(path);
        if (streamed.notAFile.isEmpty())
            streamed.cause = OpenFailureCause(systemError, QFileInfo::exists(path));
        return streamed;
    }
    struct stat opened {};
    const bool isFile = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    if (!isFile || (mode.testFlag(QIODevice::Truncate) && ::ftruncate(fd, 0) != 0)) {
        const int systemError = errno;
        ::close(fd);
        streamed.notAFile = isFile ? QString() : NotAFileKindOfMode(opened.st_mode);
        if (isFile)
            streamed.cause = SystemCause(systemError);
        return streamed;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const FileMakers& makers = InstalledMakers();
    std::unique_ptr<QFile> file = makers.streamed ? makers.streamed(path) : std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered | (mode & QIODevice::Append),
                    QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        streamed.cause = CauseText(file->errorString());
        return streamed;
    }
    streamed.file = std::move(file);
    return streamed;
}

FileMakers InstallFileMakers(FileMakers makers)
{
    return std::exchange(InstalledMakers(), std::move(makers));
}
