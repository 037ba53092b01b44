#pragma once
// Names that stand for no plain file, made by a test in a folder of its own:
// a socket file, a named pipe and a null device.

#include <QString>

// Leaves a socket file at path: bound, then closed, its name stays.
bool MakeSocketFile(const QString& path);
// A named pipe at path.
bool MakeNamedPipe(const QString& path);
// A null device of the test's own at path (never the system's); false when
// this user may not make one.
bool MakeNullDevice(const QString& path);
