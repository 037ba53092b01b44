#pragma once
// A name given to something else while the program writes a file there, for
// the files written beside a name the user chose (UserFileWriter.h): before
// its first block reaches the disk, the name is made a named pipe, or a link
// to one beside it (the name with ".pipe" added).

#include "util/UserFileWriter.h"

#include <QSaveFile>

class TakenWhileWritten : public QSaveFile {
public:
    TakenWhileWritten(const QString& path, bool byLink) : QSaveFile(path), m_byLink(byLink) {}

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    const bool m_byLink;
    bool m_taken = false;
};

// Every file written beside its name is taken so while this object lives.
class ScopedTakenWhileWritten {
public:
    explicit ScopedTakenWhileWritten(bool byLink);
    ~ScopedTakenWhileWritten() { InstallFileMakers(m_before); }
    ScopedTakenWhileWritten(const ScopedTakenWhileWritten&) = delete;
    ScopedTakenWhileWritten& operator=(const ScopedTakenWhileWritten&) = delete;

private:
    FileMakers m_before;
};
