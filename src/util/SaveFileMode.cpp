#include "util/SaveFileMode.h"

#include <QFile>
#include <QSaveFile>
#include <sys/stat.h>

bool OpenSaveFile(QSaveFile& file, QIODevice::OpenMode mode)
{
    // The name as the saved file will meet it: through its links.
    struct stat replaced {};
    const bool replacesAFile =
        ::stat(QFile::encodeName(file.fileName()).constData(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    if (!file.open(mode))
        return false;
    // The set-user and set-group bits are not carried over: they belong to
    // what the file held before, not to what is written now.
    if (replacesAFile)
        ::fchmod(file.handle(), replaced.st_mode & 0777);
    return true;
}
