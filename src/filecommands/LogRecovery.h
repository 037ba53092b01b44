#pragma once
// The logs of a copy of the program that ended without closing them (it was
// killed, or the computer lost its power). They stay in the temporary folder
// under the names of that copy's windows, and the next window to log under
// the same names would empty them; so the copy that takes over the dead
// copy's instance number first moves every log that holds data aside, under
// a name that says it was recovered and when.

#include <QDateTime>
#include <QString>
#include <QStringList>

// Moves each log of the copy with that instance number in folder (ending in
// "/") that holds data to its temporary name with "-recovered-" and the time
// (yyyy-MM-dd-HHmm) before the extension, and "-2", "-3", ... after the time
// when that name is taken, so that nothing is ever overwritten; a window's
// raw and calibrated logs keep one name between them. Returns the new paths,
// window by window, the raw log first. A log that is empty or holds only the
// header it was opened with stays where it is.
QStringList RecoverLogs(const QString& folder, int instanceNumber, const QDateTime& now);

// Whether a temporary log holds more than its header: a line that is not
// blank after the header's end ("[EndHeader]" of a raw log, "[Data]" of a
// calibrated one, ".dat"). A log cut short inside its header holds nothing.
bool LogHoldsData(const QString& path);

// The recovered logs of the copy with that instance number that its user
// has not been told of yet. They are noted in folder, as
// "recovered-untold-<number>.txt", before the notice and forgotten once it has
// been read, so that a copy which ends before its user read the notice
// leaves them to be told by the next copy that takes the number. Notes the
// newly recovered logs and returns the paths of those noted before that are
// still there, then the new ones.
QStringList NoteUntoldLogs(const QString& folder, int instanceNumber, const QStringList& recovered);
// Forgets the noted logs once the user has been told of them.
void ForgetUntoldLogs(const QString& folder, int instanceNumber);

// What the user is told of the logs recovered (file names without their
// folder).
QString RecoveredLogsNotice(const QStringList& recovered);
