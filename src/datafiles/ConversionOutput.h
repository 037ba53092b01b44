#pragma once
// The file a conversion writes: its text is collected in blocks and written
// beside the file's final name, which it takes only on Commit, once it is
// complete. A write that the disk refuses, or takes only in part, ends the
// writing: the output is then never committed, so an earlier file of its
// name stays whole, and the reason is the one the system gave at that write
// ("no space left on the device" when the disk is full).
//
// The output is a file, never what its name is taken by: a name that is, or
// links to, a folder, a device, a named pipe or a socket, and a loop of links,
// is refused, and nothing is written there (the renaming would otherwise put
// the file in the place of the device: for the superuser, even the system's
// /dev/null). A name that links to a file, or to nothing yet, gets the new
// file where the link points, and the link stays, as the link's owner meant
// it. A file replaced keeps its permissions (SaveFileMode.h).
//
// A copy of a file to a name the user chose (FileCopy.h) is written the same
// way.

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

class ConversionOutput {
public:
    explicit ConversionOutput(const QString& path);
    // What was not committed is discarded.
    ~ConversionOutput();
    ConversionOutput(const ConversionOutput&) = delete;
    ConversionOutput& operator=(const ConversionOutput&) = delete;

    // False when the name is refused or the file cannot be created;
    // ErrorText says why.
    bool Open();
    // The text still to be written; the caller appends to it.
    QByteArray& Text() { return m_pending; }
    // Writes the collected text once a block of it is together.
    void WriteFullBlock();
    // Whether a write has failed; nothing more is then written.
    bool Failed() const { return !m_failure.isEmpty(); }
    // Writes the rest and gives the file its final name. False when a write
    // or the renaming failed, or the name has been given to a device, a pipe
    // or a socket meanwhile; ErrorText says why.
    bool Commit();
    // Leaves the folder as it was: an earlier file of the name stays whole.
    void Discard();
    // Why the file could not be opened, written or committed.
    QString ErrorText() const { return m_failure; }
    // The name was refused (NotAFileRefusal in FileKind.h): ErrorText is then
    // the whole message.
    bool Refused() const { return m_refused; }

private:
    void Write();
    void Fail(int systemError);
    bool Refuse();

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_pending;
    QString m_failure;
    bool m_refused = false;
};

// Where conversions and copies write: a QSaveFile of the path. Tests install
// another (an empty one: the QSaveFile again) to meet a disk that fills up;
// returns the opener installed before.
using ConversionFileOpener = std::function<std::unique_ptr<QSaveFile>(const QString& path)>;
ConversionFileOpener InstallConversionFileOpener(ConversionFileOpener opener);
