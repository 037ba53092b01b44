// A file written beside its name keeps the permissions of the file it
// replaces, exactly, whoever saves it; a new name gets those of every new
// file.

#include "util/SaveFileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t ModeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(SaveFileModeTest, AReplacedFileKeepsItsPermissions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const bool superuser = ::geteuid() == 0;
    struct Case {
        const char* what;
        bool earlier;  // a file is there before, with these permissions:
        mode_t before; // (those of the file a link leads to)
        bool link;     // the name links to the file
        bool replaced; // the new file takes the name
        mode_t after;  // with these permissions
    };
    const Case cases[] = {
        {"a new name", false, 0, false, true, 0644},
        {"a file", true, 0604, false, true, 0604},
        {"a file for its owner only", true, 0600, false, true, 0600},
        {"a file that others may write", true, 0666, false, true, 0666},
        {"a link to a file", true, 0640, true, true, 0640},
        // Qt would make it writable for its owner when the superuser saves:
        // kept read-only. Anyone else is refused it, by Qt.
        {"a read-only file", true, 0444, false, superuser, 0444},
        {"a file its owner may not read", true, 0204, false, true, 0204},
        {"set-user bits", true, 04755, false, true, 0755},
    };
    const mode_t umaskBefore = ::umask(022);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = dir.filePath(QStringLiteral("file%1").arg(++number));
        const QString end = c.link ? name + QStringLiteral(".end") : name;
        if (c.earlier) {
            QFile earlier(end);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
            earlier.close();
            ASSERT_EQ(::chmod(QFile::encodeName(end).constData(), c.before), 0);
            if (c.link) {
                ASSERT_TRUE(QFile::link(end, name));
            }
        }
        QSaveFile file(name);
        const bool opened = OpenSaveFile(file, QIODevice::WriteOnly);
        EXPECT_EQ(opened, c.replaced);
        if (opened) {
            file.write("written");
            EXPECT_TRUE(file.commit());
        } else {
            EXPECT_EQ(file.errorString(), "Existing file " + end + " is not writable");
        }
        EXPECT_EQ(ModeOf(end), c.replaced ? c.after : c.before);
        ::chmod(QFile::encodeName(end).constData(), 0600); // to read it here, whoever runs the test
        QFile result(end);
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        EXPECT_EQ(result.readAll(), c.replaced ? "written" : "earlier");
        EXPECT_EQ(QFileInfo(name).isSymLink(), c.link);
    }
    ::umask(umaskBefore);
}

} // namespace
