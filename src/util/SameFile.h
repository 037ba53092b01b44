#pragma once
// Whether two paths name one file, however each of them is written.

#include <QString>

// Two paths that exist name one file when they reach the same file on the
// disk: a file and a link to it, two hard links of one file, a relative and an
// absolute path. A path that does not exist yet (an output not written so far)
// names the same file as another when both come to one name once made
// absolute, with the links of their existing folders followed and "." and ".."
// taken out. An empty path names no file.
bool IsSameFile(const QString& first, const QString& second);
