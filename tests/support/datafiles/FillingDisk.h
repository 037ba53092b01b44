#pragma once
// A disk that fills up, for the files the program writes through the
// conversions' opener (ConversionOutput.h): conversions, and copies of files
// to a name the user chose.

#include "datafiles/ConversionOutput.h"

#include <QSaveFile>

// A file on a disk with `room` bytes left: a write takes what fits and then
// fails as the system fails it, with "no space left on the device".
class FillingDisk : public QSaveFile {
public:
    FillingDisk(const QString& path, qint64 room) : QSaveFile(path), m_room(room) {}

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    qint64 m_room;
};

// Every file written through the opener lies on a disk with `room` bytes
// left while this object lives.
class ScopedFillingDisk {
public:
    explicit ScopedFillingDisk(qint64 room);
    ~ScopedFillingDisk() { InstallConversionFileOpener(m_before); }
    ScopedFillingDisk(const ScopedFillingDisk&) = delete;
    ScopedFillingDisk& operator=(const ScopedFillingDisk&) = delete;

private:
    ConversionFileOpener m_before;
};
