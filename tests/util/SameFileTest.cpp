#include "util/SameFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A folder of files named in several ways, and the current folder inside it,
// so that relative paths are relative to it.
class SameFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QDir dir(m_dir.path());
        ASSERT_TRUE(dir.mkdir("sub"));
        Write("cast.raw", "cast 1\r\n");
        Write("copy.raw", "cast 1\r\n"); // the same bytes in a file of its own
        ASSERT_EQ(::link(Native("cast.raw"), Native("hard.raw")), 0);
        ASSERT_TRUE(QFile::link(Path("cast.raw"), Path("link.raw")));
        ASSERT_TRUE(QFile::link(Path("sub"), Path("linked")));
        m_previousCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    void TearDown() override { QDir::setCurrent(m_previousCurrent); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QByteArray Native(const QString& name) const { return QFile::encodeName(Path(name)); }

    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
    QString m_previousCurrent;
};

TEST_F(SameFileTest, TwoPathsAreOneFileWhateverWayEachIsWritten)
{
    // "@/" stands for the folder's absolute path; other paths are relative.
    struct Case {
        const char* first;
        const char* second;
        bool same;
    };
    const Case cases[] = {
        {"cast.raw", "cast.raw", true},
        {"cast.raw", "@/cast.raw", true},
        {"sub/../cast.raw", "./cast.raw", true},
        {"link.raw", "cast.raw", true},            // a link and its file
        {"hard.raw", "@/cast.raw", true},          // two names of one file
        {"copy.raw", "cast.raw", false},           // the same bytes, another file
        {"cast.dat", "cast.raw", false},           // an output not written yet and an input
        {"new.dat", "@/new.dat", true},            // neither written yet
        {"gone/../new.dat", "new.dat", true},      // through a folder that does not exist
        {"linked/new.dat", "@/sub/new.dat", true}, // through a linked folder
        {"linked/new.dat", "new.dat", false},
        {"linked", "sub", true}, // folders too
        {"", "cast.raw", false},
        {"", "", false}, // an empty path names no file
    };
    for (const Case& c : cases) {
        const QString first = QString::fromUtf8(c.first).replace("@/", m_dir.path() + u'/');
        const QString second = QString::fromUtf8(c.second).replace("@/", m_dir.path() + u'/');
        SCOPED_TRACE(std::string(c.first) + " | " + c.second);
        EXPECT_EQ(IsSameFile(first, second), c.same);
        EXPECT_EQ(IsSameFile(second, first), c.same);
    }
}

} // namespace
