#pragma once
// The program's open and save dialogs on QFileDialog: the file types with
// their patterns, the file type the user left selected, and no replace
// question of the dialog's own (the program asks it, naming every file a
// choice will write).

#include "util/UserServices.h"

class QFileDialog;

// The name filter QFileDialog gets for a file type: the description as the
// user reads it, then the patterns in a trailing pair of brackets that the
// dialog hides. Letters in a pattern match in either case ("*.raw" becomes
// "*.[rR][aA][wW]"), as files from other systems often carry upper-case
// extensions.
QString QtNameFilter(const FileDialogFilter& filter);

// Sets the dialog up for the request (mode, folder, name, filters, the
// filter selected) before it is shown.
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request);
// The file and file type chosen in a dialog the user accepted.
FileDialogChoice ReadFileDialogChoice(const QFileDialog& dialog);
