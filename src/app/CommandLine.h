#pragma once
// The one-shot conversion that a command line asks for:
//   keldavine 'cast1.raw;unit.cal'
// converts cast1.raw with the calibration unit.cal into cast1.dat in the
// current folder, and the program ends without opening a window.

#include <QString>
#include <QStringList>

// The program's arguments after its own name, joined with blanks (a path with
// blanks may thus come in several arguments).
QString CommandLineText(const QStringList& arguments);

// The one line that says how the program is called; a wrong command line
// gets it as its error.
QString UsageText();
// What --help (or -h) prints: each way to call the program, the exit status
// of a conversion and the environment variable the program reads.
QString HelpText();
// What --version prints: the program's name and version.
QString VersionText();

// The whole command line is "--help" or "-h".
bool IsHelpRequest(const QString& commandLine);
// The whole command line is "--version".
bool IsVersionRequest(const QString& commandLine);

struct ConversionRequest {
    QString RawFile;
    QString CalFile;
    bool HasSeparator = false; // the command line held a ";"
};

// Splits at the first ";": the raw file before it, the calibration file after
// it, both trimmed. Without ";" the whole trimmed text is the raw file.
ConversionRequest SplitCommandLine(const QString& commandLine);

// The calibrated file a conversion writes: the raw file's name without folder
// and extension, with ".dat", in the current folder.
QString CommandLineOutputFile(const QString& rawFile);

enum CommandLineStatus : int {
    CommandLineSuccess = 0,
    CommandLineFailed = 1,    // a file is missing or unusable, or the conversion failed or was stopped
    CommandLineUsageError = 2 // the command line does not name both files
};

// Runs the conversion and returns the program's exit status. Every failure is
// told in one message on standard error; nothing waits for a person. The
// progress window shows when the user services of the windows are installed.
int RunCommandLineConversion(const QString& commandLine);
