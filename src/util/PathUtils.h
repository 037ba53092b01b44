#pragma once
// Taking paths apart and putting them together. Paths use "/" as separator;
// a folder path that these helpers hand out ends with "/" so that a file name
// can be appended directly. The parts of a path are found in its file name
// only: a "." in a folder name is never taken for an extension.

#include <QString>

// "" gives "/"; otherwise the path with one "/" at its end.
QString AddBackslash(const QString& path);
// The path without one trailing "/".
QString RemoveBackslash(const QString& path);

// Up to and including the last "/"; "" when there is none.
QString GetFolder(const QString& path);
// After the last "/"; the whole path when there is none.
QString GetFileName(const QString& path);
// The file name without the part from its last "." on.
QString GetBaseName(const QString& path);
// The file name's text after its last "."; "" when it has none.
QString GetExtension(const QString& path);
QString ChangeExtension(const QString& path, const QString& extension);
QString StripExtension(const QString& path);

// A zero-width space after every "/" from the 6th character on, so that a
// long path can wrap in a message box while it reads as the path it is.
QString BreakablePath(const QString& path);

int CountCommas(const QString& text);
int CountDots(const QString& text);

// Existence tests never fail: an empty path or one with a wildcard is missing.
bool DirExists(const QString& path);
bool FileExists(const QString& path);
// The folder with a trailing "/", or "" when it does not exist.
QString GetLongFolderName(const QString& path);
