#pragma once
// The file a conversion writes: its text is collected in blocks and written
// through the one writer of files at a name the user chose (UserFileWriter.h),
// which checks the name, writes the file beside it and gives it the name only
// on Commit, once it is complete (or writes it in place, UserFileWriter.h
// says when). A write that the disk refuses, or takes only in part, ends the
// writing: the output is then never committed, so an earlier file of its name
// replaced whole stays whole, and the reason is the one the system gave at
// that write ("no space left on the device" when the disk is full).

#include "util/UserFileWriter.h"

#include <QByteArray>
#include <QString>

class ConversionOutput {
public:
    explicit ConversionOutput(const QString& path) : m_file(path) {}

    // False when the name is refused or the file cannot be made; the
    // failure is then the writer's.
    bool Open() { return m_file.Open(); }
    // The text still to be written; the caller appends to it.
    QByteArray& Text() { return m_pending; }
    // Writes the collected text once a block of it is together.
    void WriteFullBlock();
    // Whether a write has failed; nothing more is then written.
    bool Failed() const { return m_file.Failed(); }
    // Writes the rest and gives the file its final name. False when a write
    // or the renaming failed, or the name has been given to a device, a pipe
    // or a socket meanwhile.
    bool Commit();
    // Leaves the folder as it was: an earlier file of the name stays whole
    // (one written in place, unless a block was written to it already).
    void Discard();
    // Why the file was not opened, written or committed.
    const UserFileWriter& Failure() const { return m_file; }

private:
    void Write();

    UserFileWriter m_file;
    QByteArray m_pending;
};
