#pragma once
// Copying a file to a name the user chose: the copy goes through the one
// writer of such files (UserFileWriter.h), which writes it beside the name
// and puts it in place only once complete, with the owner, group and
// permissions of the file it replaces (or writes it in place where a new
// file could not take its place unchanged), and refuses a name that is, or
// links to, no file. A file marked read-only is never replaced by a copy,
// whoever runs the program.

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

// Whether a file (not a folder) exists at path that is marked read-only:
// its owner may not write it.
bool IsReadOnlyFile(const QString& path);

// What Save and Save As say of a file they did not write: "Error 75:
// /data/cast.raw was not saved: the file is read-only.", the program's error
// number, which users may know, with the sentence every writer gives; the
// refusal of a name that is no file as every writer gives it.
QString SaveFailureText(const CopyFailure& failure, const QString& shownPath);
