#pragma once
// Copying a file to a name the user chose without ever losing the file that
// name held: the copy is written beside it and takes its place only once
// complete, with the permissions of the file it replaces. A file marked
// read-only is never replaced, whoever runs the program, nor a folder, a
// device, a named pipe or a socket the name is taken by or links to, nor a
// loop of links; a link to a file gets the copy where it points.

#include <QString>
#include <optional>

struct CopyFailure {
    int number = 0; // the program's error number: 53, 57 or 75
    // Why, for a message that names the destination itself.
    QString description;
    // What the destination is when it was refused for being no file ("a
    // device", as NotAFileKind says); "" for every other failure. Its
    // message is then the refusal that every saved file gets
    // (NotAFileRefusalText).
    QString notAFile;
};

// Copies source to destination; the failure, if any.
std::optional<CopyFailure> CopyFileSafely(const QString& source, const QString& destination);

// Whether a file exists at path that is marked read-only.
bool IsReadOnlyFile(const QString& path);
// Why such a file is not replaced: "The file is read-only".
QString ReadOnlyFileCause();
