#pragma once
// Where the program's own files are and where its temporary files go. Every
// folder handed out ends with "/".

#include "util/OperationResult.h"

#include <QString>
#include <QStringList>

// The program folder: the stored "App"/"Path" when it still exists, else the
// folder of the running program file.
QString GetAppPath();
// The "Help Files/" folder inside the program folder.
QString GetHelpFilesPath();
// Opens a help document with the desktop; a missing one, or one the desktop
// has no program for, fails with the message for the user (naming where the
// document is), for the caller to show.
OperationResult ShowHelpFile(const QString& name);

// A folder of this user's own (mode 0700) for temporary files, remembered as
// "App"/"TempPath". The system temporary folder is shared between users, so
// the program never writes into it directly. While a folder is kept for this
// run (KeepTempFolderForThisRun), that folder.
QString GetTempFolder();
// The per-user folders other than besides that the temporary folder could
// be, best first, each made (or closed to others) when it can be; those that
// cannot be this user's own are left out. Nothing is remembered.
QStringList OtherTempFolders(const QString& besides);
// Makes folder this copy's temporary folder until it is called with "": the
// one GetTempFolder would choose could not be written when the copy started,
// and another copy may still be using that one, so the choice is neither
// remembered nor changed by what another copy remembers meanwhile.
void KeepTempFolderForThisRun(const QString& folder);

// The temporary folder, "untitled" and the instance number (which running
// copy of the program this is, from 1); the log-file code appends the window
// slot and the extension.
QString GetUntitledFileStem(int instanceNumber);
// The same in the given folder (ending in "/").
QString UntitledFileStem(const QString& folder, int instanceNumber);

// Why this copy writes none of the temporary files named after its instance
// number (its windows' logs and the copy of a calibration read from a
// sensor); "" while it may. A copy that could write to no temporary folder as
// it started holds no number of its own: another copy may be writing under
// any number, so it writes under none. Set at start-up.
QString InstanceFilesRefusal();
void SetInstanceFilesRefusal(const QString& reason);

// Which running copy of the program this is, from 1; set once at start-up
// before any window exists. It keeps the temporary files of two copies apart.
extern int InstanceNumber;
