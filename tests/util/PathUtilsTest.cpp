/*
 * Checks the helpers that work on path text and the few that ask the disk. The text helpers are
 * given literal paths and need no such file to exist; they cut at the last slash first, so that
 * dots in folder names do no harm. The existence tests build their own temporary folder. An empty
 * string is tried on most helpers, as it must give a defined answer.
 */
#include "util/PathUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PathUtilsTest, TakesPathsApartByTheFileNameOnly)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* base;
        const char* extension;
    };
    // The last dot of the file name splits it, so "file.tar.gz" gives "file.tar" and "gz", and
    // ".hidden" is all extension with an empty base.
    const Case cases[] = {
        {"/data/casts/cast01.raw", "/data/casts/", "cast01.raw", "cast01", "raw"},
        {"cast01", "", "cast01", "cast01", ""},
        {"/data/x.y/file", "/data/x.y/", "file", "file", ""}, // a dot in a folder is no extension
        {"/data/x.y/file.tar.gz", "/data/x.y/", "file.tar.gz", "file.tar", "gz"},
        {"/data/casts/", "/data/casts/", "", "", ""},
        {"name.", "", "name.", "name", ""},
        {".hidden", "", ".hidden", "", "hidden"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFolder(c.path), c.folder);
        EXPECT_EQ(GetFileName(c.path), c.name);
        EXPECT_EQ(GetBaseName(c.path), c.base);
        EXPECT_EQ(GetExtension(c.path), c.extension);
    }
}

TEST(PathUtilsTest, ChangesAndStripsExtensions)
{
    // The new extension is given without its dot, and a name that has none gets it appended.
    EXPECT_EQ(ChangeExtension("/data/cast01.raw", "dat"), "/data/cast01.dat");
    EXPECT_EQ(ChangeExtension("/data/cast01", "dat"), "/data/cast01.dat");
    EXPECT_EQ(ChangeExtension("/my.data/cast01", "cal"), "/my.data/cast01.cal");
    EXPECT_EQ(StripExtension("/data/cast01.raw"), "/data/cast01");
    EXPECT_EQ(StripExtension("/my.data/cast01"), "/my.data/cast01");
}

TEST(PathUtilsTest, TrailingSeparators)
{
    // An empty path becomes "/", which is the root folder and no longer "nowhere", so callers must
    // test for empty first.
    EXPECT_EQ(AddBackslash(""), "/");
    EXPECT_EQ(AddBackslash("/data"), "/data/");
    EXPECT_EQ(AddBackslash("/data/"), "/data/");
    // Only one separator is taken off per call.
    EXPECT_EQ(RemoveBackslash("/data//"), "/data/");
    EXPECT_EQ(RemoveBackslash("/data"), "/data");
    EXPECT_EQ(RemoveBackslash(""), "");
}

TEST(PathUtilsTest, BreakablePathLeavesTheFirstFiveCharactersAlone)
{
    // The break is invisible: no blank shows in the path.
    EXPECT_EQ(BreakablePath("/opt/Program Files/x.cal"), QStringLiteral("/opt/Program Files/\u200Bx.cal"));
    // The slash of "/home/" is the sixth character and gets a break after it; in "/opt/" it is the
    // fifth and gets none.
    EXPECT_EQ(BreakablePath("/home/user/x.cal"), QStringLiteral("/home/\u200Buser/\u200Bx.cal"));
    EXPECT_EQ(BreakablePath("x.cal"), "x.cal");
    EXPECT_EQ(BreakablePath(""), "");
}

TEST(PathUtilsTest, CountsFieldSeparators)
{
    EXPECT_EQ(CountCommas("1,2,,3"), 3);
    EXPECT_EQ(CountCommas(""), 0);
    EXPECT_EQ(CountDots("1.5 2.25 ."), 3);
}

TEST(PathUtilsTest, ExistenceTests)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("cast01.raw");
    // The temporary QFile closes at the end of the statement and leaves an empty file behind.
    QFile(file).open(QIODevice::WriteOnly);
    const QString hidden = dir.filePath(".hidden");
    QFile(hidden).open(QIODevice::WriteOnly);

    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(hidden));
    EXPECT_FALSE(FileExists(dir.path()));
    // Wildcards are not expanded: cast01.raw would fit this pattern and the next, yet neither
    // names a file.
    EXPECT_FALSE(FileExists(dir.filePath("*.raw")));
    EXPECT_FALSE(FileExists(dir.filePath("cast0?.raw")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(dir.filePath("missing.raw")));

    EXPECT_TRUE(DirExists(dir.path()));
    EXPECT_TRUE(DirExists(dir.path() + "/"));
    EXPECT_FALSE(DirExists(file));
    EXPECT_FALSE(DirExists(""));
    EXPECT_FALSE(DirExists(dir.path() + "/*"));

    // An existing folder comes back with a closing slash, a missing one as an empty string.
    EXPECT_EQ(GetLongFolderName(dir.path()), dir.path() + "/");
    EXPECT_EQ(GetLongFolderName(dir.filePath("gone")), "");
}

} // namespace
