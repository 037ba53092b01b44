// A test program makes its private folders in the temporary folder the
// environment names, or does not run at all: it says which folder failed and
// why and ends with status 2, never falling back on another folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>

namespace {

TEST(TestProgramFoldersTest, AProgramWithoutAUsableTemporaryFolderSaysWhyAndDoesNotRun)
{
    QTemporaryDir sandbox;
    ASSERT_TRUE(sandbox.isValid());
    QFile plain(sandbox.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString unusable = " that TMPDIR names cannot hold its private folders: ";
    const struct {
        QString tmpdir;
        QString problem;
    } cases[] = {
        {sandbox.filePath("plain/tmp"),
         "the temporary folder " + sandbox.filePath("plain/tmp") + unusable + qt_error_string(ENOTDIR)},
        {sandbox.filePath("missing"),
         "the temporary folder " + sandbox.filePath("missing") + unusable + qt_error_string(ENOENT)},
        // A regular file named as the folder: no folder can be made in it.
        {sandbox.filePath("plain"), "its private folders could not be made in the temporary folder " +
                                        sandbox.filePath("plain") + ": " + qt_error_string(ENOTDIR)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmpdir.toStdString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", c.tmpdir);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        // A filter that selects no test: a program that starts ends with 0.
        program.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=NoSuchSuite.NoSuchTest"});
        ASSERT_TRUE(program.waitForFinished(120000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 2);
        EXPECT_EQ(
            QString::fromLocal8Bit(program.readAllStandardError()).toStdString(),
            (QCoreApplication::applicationFilePath() + " cannot start: " + c.problem + "\n").toStdString());
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
    }
}

} // namespace
