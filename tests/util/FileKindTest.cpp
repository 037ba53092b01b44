// What a name stands for when it is no plain file, and the one sentence that
// refuses to write there.

#include "util/FileKind.h"

#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(FileKindTest, EachNameIsToldForWhatItIsOrLinksTo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&dir](const QString& name) { return dir.filePath(name); };
    // The target is stored as given, so a relative one is resolved from the folder of the link;
    // only the link's own name is made into a full path. This also lets a link point to a name
    // that does not exist yet, which the loops need.
    const auto symlink = [&](const QString& to, const QString& name) {
        return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(path(name)).constData()) == 0;
    };
    QFile file(path("cast.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_TRUE(MakeNamedPipe(path("pipe")));
    ASSERT_TRUE(MakeSocketFile(path("socket")));
    ASSERT_TRUE(symlink("cast.dat", "to-file"));
    ASSERT_TRUE(symlink("missing.dat", "to-nothing"));
    ASSERT_TRUE(symlink("pipe", "to-pipe"));
    ASSERT_TRUE(symlink("/dev/null", "to-device"));
    ASSERT_TRUE(symlink("loop2", "loop1"));
    ASSERT_TRUE(symlink("loop1", "loop2"));
    ASSERT_TRUE(symlink("self", "self"));
    ASSERT_TRUE(symlink("loop1", "to-loop"));
    // A chain longer than the system follows ends nowhere either.
    ASSERT_TRUE(symlink("cast.dat", "chain0"));
    // Each link points to the one before it, down to cast.dat. Reaching the file from chain30
    // takes 31 links and from chain50 takes 51; Linux gives up after 40, so the first is a file
    // and the second counts as a loop.
    for (int link = 1; link <= 50; ++link)
        ASSERT_TRUE(symlink(QStringLiteral("chain%1").arg(link - 1), QStringLiteral("chain%1").arg(link)));

    struct Case {
        QString name;
        QString kind;
    };
    // An empty kind covers plain files and names where nothing exists, dangling links included.
    // Links are judged by what they lead to, so to-pipe is told as a pipe and not as a link.
    const Case cases[] = {
        {"cast.dat", ""},
        {"missing.dat", ""},
        {"cast.dat/inside", ""}, // under a file: not there
        {"to-file", ""},
        {"to-nothing", ""},
        {"chain30", ""},
        {"folder", "a folder"},
        {"pipe", "a named pipe"},
        {"socket", "a socket"},
        {"to-pipe", "a named pipe"},
        {"to-device", "a device"},
        {"loop1", "a loop of links"},
        {"self", "a loop of links"},
        {"to-loop", "a loop of links"},
        {"folder/../loop2", "a loop of links"},
        {"chain50", "a loop of links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(NotAFileKind(path(c.name)), c.kind);
        // The refusal speaks of the name given for showing, not of the path examined, and is empty
        // when there is nothing to refuse.
        EXPECT_EQ(NotAFileRefusal(path(c.name), "shown.dat"),
                  c.kind.isEmpty() ? QString()
                                   : "shown.dat is " + c.kind + ", not a file: nothing was written.");
    }
    EXPECT_EQ(NotAFileKind("/dev/null"), "a device");
    EXPECT_EQ(NotAFileKind(QString()), "");
    // Here the kind is handed in, so a caller that has already found it gets the same sentence.
    EXPECT_EQ(NotAFileRefusalText("cast.dat", "a loop of links"),
              "cast.dat is a loop of links, not a file: nothing was written.");
}

} // namespace
