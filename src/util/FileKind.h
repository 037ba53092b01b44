#pragma once
// What stands at a name the program reads a file from or writes one to, when
// it is no plain file: reading a device or a pipe would wait or give nothing,
// and a file written in its place would take the place of the device, pipe or
// socket (the system's own ones too, for a program run by the superuser).

#include <QString>

// "a folder", "a device", "a named pipe" or "a socket" for a name that is, or
// links to, one of them; "" for a plain file, a link to one, a name that is
// not there (a link to nothing too) and a name that cannot be looked at.
QString NotAFileKind(const QString& path);
