#pragma once
// A file written beside its name (QSaveFile) takes the place of the file the
// name held, or links to, once complete. It keeps that file's permissions as
// they were: Qt gives it the permissions as the user who saves may use them,
// which for the superuser makes a read-only file writable for its owner. A
// new name gets the permissions every new file gets (those the umask leaves).

#include <QIODevice>

class QSaveFile;

// Opens file for writing (mode: WriteOnly and any flags with it); false with
// the file's error when it cannot be opened.
bool OpenSaveFile(QSaveFile& file, QIODevice::OpenMode mode);
