#pragma once
// Where the program's own files are and where its temporary files go. Every
// folder handed out ends with "/".

#include "util/OperationResult.h"

#include <QString>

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
// the program never writes into it directly.
QString GetTempFolder();
// The temporary folder, "untitled" and the instance number (which running
// copy of the program this is, from 1); the log-file code appends the window
// slot and the extension.
QString GetUntitledFileStem(int instanceNumber);
// The same in the given folder (ending in "/").
QString UntitledFileStem(const QString& folder, int instanceNumber);

// Which running copy of the program this is, from 1; set once at start-up
// before any window exists. It keeps the temporary files of two copies apart.
extern int InstanceNumber;
