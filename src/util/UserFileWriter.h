#pragma once
// The one way the program writes a file at a name the user chose: a
// calibrated file, a copy, a calibration, a picture, a printed page.
//
// - The name is looked at first. A name that is, or links to, a folder, a
//   device, a named pipe or a socket, and a loop of links, is refused
//   (NotAFileKind) and nothing is opened there: a pipe would hold the program
//   until something reads it, a device would take the data, and the file put
//   in its place would take the place of the device (for the superuser, even
//   the system's /dev/null).
// - A file that this user may not write is not replaced (the superuser may),
//   and no new file is made in a folder this user may not write.
// - A file is replaced whole: the new file is written beside its final place
//   (through the name's links: the link stays, as its owner meant it) and
//   takes that place only once complete, with the owner, group and
//   permissions of the file it replaces; a new name gets those every new file
//   gets. Until then the earlier file stays whole, and a failure anywhere
//   leaves it so, with nothing beside it.
// - A file that a new one could not replace without changing it otherwise is
//   written in place: opened at its name and emptied when the first bytes
//   come, as a plain "open for writing" does. So is a file with other names
//   (hard links), which would keep the earlier contents; one whose owner or
//   group this user may not give a new file (another user's file that this
//   user may write); and one in a folder this user may not write. The file
//   keeps its owner, group, permissions and links; a failure before the first
//   write leaves it whole, one after leaves it holding what was written until
//   then.
// - Every failure is told in one form: the refusal (NotAFileRefusalText), or
//   the file, that it was not written (saved, printed), and why
//   (NotWrittenText).
//
// A file that takes data as they come (a cast downloaded from the sensor)
// cannot wait to be complete: OpenStreamedFile opens its name itself, after
// the same look, and never waits at a named pipe.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

class QFile;
class QFileDevice;
class QSaveFile;

// What did not happen to the file, in a failure's words.
enum class NotDone { Written, Saved, Printed };

// "/data/cast.dat was not saved: the file is read-only." The cause starts in
// lower case and has no full stop of its own.
QString NotWrittenText(const QString& shownPath, NotDone what, const QString& cause);

// The causes every writer names in the same words.
QString ReadOnlyFileCause();   // "the file is read-only"
QString ReadOnlyFolderCause(); // "the folder is read-only"
QString MissingFolderCause();  // "the folder does not exist"
QString FullDiskCause();       // "no space left on the device"

// A system's or Qt's text as a cause: "No such file or directory" reads "no
// such file or directory".
QString CauseText(const QString& systemText);

// Why a write failed, for a message: the system's error taken right after the
// write (Qt reports a write cut short by a full disk without an error of its
// own), else the file's error.
QString WriteFailureCause(const QFileDevice& file, int systemError);

// What the one writer finds at a name before it opens anything there: a name
// that is no file (notAFile, as NotAFileKind says), a file this user may not
// write (the cause ReadOnlyFileCause), a new name in a folder this user may
// not write (ReadOnlyFolderCause). For a caller that must know every refused
// name before it begins: a download asks the sensor for nothing until each
// of its files passed.
struct NameRefusal {
    QString notAFile;
    QString cause;

    bool Refused() const { return !notAFile.isEmpty() || !cause.isEmpty(); }
    // The refusal in the words every writer uses, naming the file as
    // shownPath; "" when the name may be written.
    QString Text(const QString& shownPath, NotDone what) const;
};
NameRefusal LookAtNameToWrite(const QString& path);

class UserFileWriter {
public:
    explicit UserFileWriter(const QString& path);
    // What was not committed is discarded.
    ~UserFileWriter();
    UserFileWriter(const UserFileWriter&) = delete;
    UserFileWriter& operator=(const UserFileWriter&) = delete;

    // Looks at the name (LookAtNameToWrite) and makes the new file, or opens
    // the file to be written in place, unbuffered: each write reaches the
    // system at once, and so does its error. False when the name is refused
    // or the file cannot be made or opened.
    bool Open();
    // Whether the file is written in place rather than replaced whole; valid
    // once Open succeeded.
    bool InPlace() const { return m_inPlace != nullptr; }
    // The new file, for a writer that writes through a device (a picture, a
    // printed page); valid once Open succeeded. A write it cuts short is kept
    // as the failure.
    QIODevice& Device();
    // Writes the bytes; false once a write has failed, this one or an earlier
    // one, and nothing more is written then.
    bool Write(const QByteArray& bytes);
    // Looks at the name again (a long write gives time to give it to a pipe)
    // and puts the new file in its place, or closes the file written in place
    // (emptied, when nothing was written). False when that, a write, or the
    // opening failed; a file replaced whole then stays as it was.
    bool Commit();
    // Leaves nothing beside the name and a file replaced whole as it was; a
    // file written in place keeps what was written (nothing, when no write
    // came).
    void Discard();

    bool Failed() const { return !m_notAFile.isEmpty() || !Cause().isEmpty(); }
    // What the name stands for when it was refused ("a device", as
    // NotAFileKind says); "" otherwise.
    QString NotAFile() const { return m_notAFile; }
    // Why the file was not written when it was not refused: the first
    // failure, also one of a write through Device.
    QString Cause() const;
    // The whole message of a failure, naming the file as shownPath.
    QString FailureText(const QString& shownPath, NotDone what) const;

private:
    class KeptFailureDevice;
    bool OpenInPlace();
    bool Fail(const QString& cause);

    QString m_path;
    std::unique_ptr<QSaveFile> m_file; // beside the name, replacing it whole
    std::unique_ptr<QFile> m_inPlace;  // at the name
    std::unique_ptr<KeptFailureDevice> m_device;
    QString m_notAFile;
    QString m_cause;
};

// A file opened at its name to take data as they come.
struct StreamedFile {
    std::unique_ptr<QFile> file; // open for writing; null on a failure
    QString notAFile;            // as UserFileWriter::NotAFile
    QString cause;               // as UserFileWriter::Cause
};
// Opens path, emptied (Truncate), to be added to (Append), or as it is, to be
// emptied by the caller (neither: two files are both opened before either is
// emptied), when it is a file or a new name; a pipe given the name meanwhile
// is refused without waiting for a reader.
StreamedFile OpenStreamedFile(const QString& path, QIODevice::OpenMode mode);

// How the writers make their files: the new file beside a name, and a file
// opened at its name (streamed, or written in place). Tests install others to
// meet a disk that fills up, or a name given to a pipe while it is written; a
// maker left empty makes the plain file. Returns the makers installed before.
struct FileMakers {
    std::function<std::unique_ptr<QSaveFile>(const QString& path)> beside;
    std::function<std::unique_ptr<QFile>(const QString& path)> streamed;
};
FileMakers InstallFileMakers(FileMakers makers);
