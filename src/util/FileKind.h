#pragma once
// What stands at a name the program reads a file from or writes one to, when
// it is no plain file: reading a device or a pipe would wait or give nothing,
// and a file written in its place would take the place of the device, pipe or
// socket (the system's own ones too, for a program run by the superuser). A
// loop of links leads to no file at all: a file written at its name would
// take the place of the link that the loop begins with.

#include <QString>

// "a folder", "a device", "a named pipe", "a socket" or "a loop of links" for
// a name that is, or links to, one of them; "" for a plain file, a link to
// one, a name that is not there (a link to nothing too) and a name that
// cannot be looked at.
QString NotAFileKind(const QString& path);
// The same for what the system says an opened name is (st_mode): "" for a
// plain file, "no plain file" for a kind named above by none.
QString NotAFileKindOfMode(unsigned mode);

// Why nothing is written to path: "cast.dat is a device, not a file: nothing
// was written." for a name that NotAFileKind names; "" for a file, a link to
// one, or a name not there yet. The message names the path as shownPath (a
// path a message box can wrap, or the name without its folder). Every file
// the program writes at a name the user chose is refused in these words.
QString NotAFileRefusal(const QString& path, const QString& shownPath);

// The same sentence for a kind NotAFileKind gave, when the name was refused
// earlier and is told now.
QString NotAFileRefusalText(const QString& shownPath, const QString& kind);
// The refusal as a cause after a file's name: "it is a named pipe, not a file".
QString NotAFileCause(const QString& kind);
