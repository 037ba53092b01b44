/*
 * Checks how one command line becomes a conversion, from joined arguments through the split into
 * two file names to the .dat written in the current folder. The first three tests call plain text
 * functions and need no setup. The last two work on process-wide state: the settings store,
 * CurrentSigmaParams, CurrentBbPrefs and, in the last, the current folder. They empty the store
 * first, copy the globals before the code under test can change them, and put them back at the
 * end.
 */
#include "app/CommandLine.h"
#include "app/AppSettings.h"
#include "optics/ProcessingParams.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(CommandLine, SplitsAtTheFirstSemicolon)
{
    struct Case {
        QString line;
        QString raw;
        QString cal;
        // Tells a line with an empty name from one with no semicolon: " cast1.raw " and ";" both
        // give an empty cal, but only the second has a separator.
        bool separator;
    };
    // Blanks are trimmed around each name but kept inside it, and a later semicolon belongs to the
    // cal: "a.raw;b;c.cal" gives "a.raw" and "b;c.cal".
    const Case cases[] = {
        {"cast1.raw;unit.cal", "cast1.raw", "unit.cal", true},
        {"  /data/cast1.raw ; /cal/unit.cal  ", "/data/cast1.raw", "/cal/unit.cal", true},
        {"a.raw;b;c.cal", "a.raw", "b;c.cal", true},
        {" cast1.raw ", "cast1.raw", "", false},
        {";", "", "", true},
        {"my cast.raw;my unit.cal", "my cast.raw", "my unit.cal", true},
    };
    for (const Case& c : cases) {
        const ConversionRequest request = SplitCommandLine(c.line);
        EXPECT_EQ(request.RawFile, c.raw) << c.line.toStdString();
        EXPECT_EQ(request.CalFile, c.cal) << c.line.toStdString();
        EXPECT_EQ(request.HasSeparator, c.separator) << c.line.toStdString();
    }
}

TEST(CommandLine, ArgumentsAreJoinedWithBlanks)
{
    // The first argument is the program's own name and is dropped. Joining the rest with blanks
    // restores a file name that was split at its blank.
    EXPECT_EQ(CommandLineText({"keldavine", "my", "cast.raw;unit.cal"}), "my cast.raw;unit.cal");
    EXPECT_EQ(CommandLineText({"keldavine"}), "");
}

TEST(CommandLine, OutputGoesToTheCurrentFolderUnderTheRawFilesName)
{
    // Only the last extension is replaced, so "cast.v2.raw" keeps its ".v2", and the dot in the
    // folder "in.dir" is not taken for one.
    EXPECT_EQ(CommandLineOutputFile("/data/2015/cast1.raw"), "cast1.dat");
    EXPECT_EQ(CommandLineOutputFile("cast.v2.raw"), "cast.v2.dat");
    EXPECT_EQ(CommandLineOutputFile("../in.dir/cast"), "cast.dat");
}

TEST(AppSettings, FirstRunNoticeOnceThenTheSavedParameters)
{
    ClearAllSettings();
    const SigmaParams sigma = CurrentSigmaParams;
    const bbPrefs prefs = CurrentBbPrefs;
    // Saved before the first load, yet that load still counts as a first run: these two entries do
    // not suppress the notice, and their values are taken over all the same.
    SaveSetting("Sigma", "aStar", "0.05");
    SaveSetting("bbPrefs", "IncludeBetaInDatFiles", "False");
    FakeUserServices user;
    AppSettingsLoad loaded = LoadAppSettings();
    EXPECT_TRUE(loaded.firstRun.ok);
    EXPECT_TRUE(loaded.firstRun.message.startsWith(
        "The current user profile does not yet have Keldavine preferences."));
    EXPECT_TRUE(loaded.sigmaFiles.ok && loaded.sigmaFiles.message.isEmpty());
    EXPECT_FALSE(GetSetting("App", "Path").isEmpty());
    EXPECT_EQ(CurrentSigmaParams.aStarValue, 0.05);
    EXPECT_FALSE(CurrentBbPrefs.IncludeBetaInDatFiles);

    // A stored table that has gone, and no table in the program folder to
    // fall back on.
    QTemporaryDir programFolder;
    SaveSetting("App", "Path", programFolder.path() + u'/');
    // The aStar setting holds either a number, as "0.05" above, or the path of a table.
    SaveSetting("Sigma", "aStar", "/nowhere/aStar.csv");
    loaded = LoadAppSettings();
    EXPECT_TRUE(loaded.firstRun.ok && loaded.firstRun.message.isEmpty());
    EXPECT_FALSE(loaded.sigmaFiles.ok);
    EXPECT_EQ(loaded.sigmaFiles.message, "Files needed for sigma correction were not found.  "
                                         "Please check the parameter settings.");
    EXPECT_TRUE(user.messages().isEmpty()); // the program's start or the command line shows them
    CurrentSigmaParams = sigma;
    CurrentBbPrefs = prefs;
}

// With windows, the conversion runs under the progress window, but its
// messages still go to standard error: no message box waits for a person.
TEST(CommandLine, ProgressGoesToTheWindowsAndMessagesToStandardError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString name : {"nerio2.raw", "nerio2.cal"})
        ASSERT_TRUE(QFile::copy(TestDataPath("conversion/" + name), dir.filePath(name)));
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    const QString previous = QDir::currentPath();
    // Running from "out", beside the inputs' folder, shows that the .dat goes to the current
    // folder and not next to the raw file.
    ASSERT_TRUE(QDir::setCurrent(dir.filePath("out")));
    ClearAllSettings();
    SaveSetting("App", "Path", dir.path() + u'/');
    SaveSetting("Sigma", "aStar", "0.05");
    const SigmaParams sigma = CurrentSigmaParams;
    const bbPrefs prefs = CurrentBbPrefs;
    FakeUserServices user;

    const QString raw = dir.filePath("nerio2.raw");
    const QString cal = dir.filePath("nerio2.cal");
    EXPECT_EQ(RunCommandLineConversion("  " + raw + " ;  " + cal + " "), CommandLineSuccess);
    EXPECT_TRUE(QFile::exists(dir.filePath("out/nerio2.dat")));
    ASSERT_FALSE(user.progressCalls().empty());
    EXPECT_EQ(user.progressCalls().front().caption, "Keldavine Processing");
    // The extra blanks passed in are gone here: the caption's message is built from the trimmed
    // names.
    EXPECT_EQ(user.progressCalls().front().message, raw + "; " + cal);
    EXPECT_FALSE(user.progressVisible());

    EXPECT_EQ(RunCommandLineConversion(raw + ";" + dir.filePath("missing.cal")), CommandLineFailed);
    EXPECT_TRUE(user.messages().isEmpty());
    // The conversion must leave the caller's services installed, after a failed run as well.
    EXPECT_EQ(&CurrentUserServices(), &user);

    // Leaves the temporary folder before dir's destructor removes it.
    QDir::setCurrent(previous);
    CurrentSigmaParams = sigma;
    CurrentBbPrefs = prefs;
}

} // namespace
