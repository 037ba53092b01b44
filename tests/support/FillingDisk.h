#pragma once
// A disk that fills up, for the files the program writes at a name the user
// chose (UserFileWriter.h): conversions, copies, calibrations, pictures,
// printed pages, and the files a download streams into.

#include "util/UserFileWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

// A file on a disk with `room` bytes left: a write takes what fits and then
// fails as the system fails it, with "no space left on the device".
template <typename File> class FillingDisk : public File {
public:
    FillingDisk(const QString& path, qint64 room) : File(path), m_room(room) {}

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    qint64 m_room;
};

extern template class FillingDisk<QSaveFile>;
extern template class FillingDisk<QFile>;

// Every file the writers make lies on a disk with `room` bytes left while
// this object lives; with onlyName, only the files of that name (its last
// part) do, and the others are made as ever.
class ScopedFillingDisk {
public:
    explicit ScopedFillingDisk(qint64 room, const QString& onlyName = QString());
    ~ScopedFillingDisk() { InstallFileMakers(m_before); }
    ScopedFillingDisk(const ScopedFillingDisk&) = delete;
    ScopedFillingDisk& operator=(const ScopedFillingDisk&) = delete;

private:
    FileMakers m_before;
};
