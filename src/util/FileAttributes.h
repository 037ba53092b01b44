#pragma once
// What a file at a name has besides its bytes, for the one writer of files
// at a name the user chose (UserFileWriter.h): its owner, group and
// permissions, which a new file that takes its place must keep, and its
// other names (hard links), which a new file would not have; and whether
// this user may make a new file in a folder. Where the system knows no
// owners or links, a file has its permissions only and no other names.

#include <QFileDevice>
#include <QString>

struct FileAttributes {
    // A plain file stands at the name (through its links). Nothing below
    // counts otherwise.
    bool isFile = false;
    // The file has other names, which a file put in its place would not
    // have: they would keep the earlier contents.
    bool otherNames = false;
    // What GiveAttributes gives the new file, as the system tells them: the
    // permission bits (never the set-user and set-group bits: they belong to
    // what the file held before, not to what is written now), the owner and
    // the group (-1 where the system has none).
    unsigned permissions = 0;
    long long owner = -1;
    long long group = -1;
};

// The attributes of the file at path; isFile false for no plain file.
FileAttributes AttributesOf(const QString& path);

// Gives the open new file the owner, group and permissions of the file it is
// to replace. False when this user may not give it that owner or that group:
// the new file could not take the earlier one's place without changing who
// may use it.
bool GiveAttributes(QFileDevice& newFile, const FileAttributes& replaced);

// Whether the permissions of the folder refuse this user a new file in it
// (whatever else they allow). False for a folder that is not there: the
// making of the file tells that.
bool FolderRefusesNewFiles(const QString& folder);
