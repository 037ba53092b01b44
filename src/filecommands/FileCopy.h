#pragma once
// Copying a file to a name the user chose without ever losing the file that
// name held: the copy is written beside it and takes its place only once
// complete. A file marked read-only is never replaced, whoever runs the
// program, nor a folder, a device, a named pipe or a socket the name is taken
// by or links to; a link to a file gets the copy where it points.

#include <QString>
#include <optional>

struct CopyFailure {
    int number = 0; // the program's error number: 53, 57 or 75
    QString description;
};

// Copies source to destination; the failure, if any.
std::optional<CopyFailure> CopyFileSafely(const QString& source, const QString& destination);

// Whether a file exists at path that is marked read-only.
bool IsReadOnlyFile(const QString& path);
