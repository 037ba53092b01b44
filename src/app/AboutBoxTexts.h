#pragma once
// What the about box says: the program's name, maker, rights notice and web
// address, its version, the folders it runs from and logs into, and on
// request a few facts for tracking down a problem.

#include <QString>

// The program's own identity. The web address is the one the Help menu and
// the about box both open.
extern const char ProgramMakerName[];
extern const char ProgramRightsNotice[];
extern const char ProgramWebAddress[];

// "Version " and the program's version.
QString AboutVersionText();
// The program folder, with a blank after each separator past the fifth
// character so that a long folder can wrap.
QString AboutAppDirText();
// The temporary folder in the same form; a second or later running copy
// adds a line "Instance " with its number in the leading-blank form.
QString AboutTempDirText(int instanceNumber);
// The three lines shown in place of the temporary folder while a modifier
// key is held: whether another copy was running at start-up, the current
// folder, and the process id (the program's instance handle).
QString AboutDiagnosticText(bool prevInstance);
