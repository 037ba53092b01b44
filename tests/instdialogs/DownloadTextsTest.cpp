// The texts and numbers of a cast download that the user reads: the checks
// before it starts, the files' names, the overwrite question, the status
// line and the time left.

#include "instdialogs/DownloadTexts.h"
#include "instrument/InstrumentRecord.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Plain values go into the download's text functions and the exact sentences the user reads are
// compared, with no window or sensor involved. The functions cover a download in its order: the
// base path and the sensor's state are checked, existing files are asked about, progress and time
// left are shown, and after a failed write the user is told which files are whole. The checks
// return an OperationResult, whose message is empty when ok is true.
TEST(DownloadTextsTest, FilesAreNamedAfterTheBaseAndTheCast)
{
    EXPECT_EQ(CastFileName("/data/Run", 5, "raw"), "/data/Run5.raw");
    // The cast number is put straight after the base, so a base that ends in a slash gives a file
    // named by the number alone.
    EXPECT_EQ(CastFileName("/data/", 5, "raw"), "/data/5.raw");
    // 32767 is the largest 16-bit signed number and must appear with all its digits.
    EXPECT_EQ(CastFileName("/data/Run", 32767, "dat"), "/data/Run32767.dat");

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_TRUE(CheckDownloadBase(folder.path() + "/Run").ok);
    // A folder without a name after it is enough, which fits the "/data/" base above.
    EXPECT_TRUE(CheckDownloadBase(folder.path() + "/").ok);
    const QString refused = "The file path could not be found.  Specify a valid path.";
    // Refused are a bare name without a folder, a folder that does not exist, and an empty base,
    // all with the same message.
    for (const QString& base : {QStringLiteral("Run"), folder.path() + "/missing/Run", QString()}) {
        const OperationResult checked = CheckDownloadBase(base);
        EXPECT_FALSE(checked.ok) << base.toStdString();
        EXPECT_EQ(checked.message, refused);
    }
}

TEST(DownloadTextsTest, OnlyAStoppedSensorDownloads)
{
    const QString busy = "Downloading cannot begin if the instrument is already sending data.  "
                         "Use the Stop command before proceeding.";
    const QString notReady = "Be sure the sensor is connected, awake and stopped before downloading.";
    // StateNoData passes like StateStopped. Starting already counts as sending data and gets the
    // advice to stop; the remaining states get the general message.
    const struct {
        InstState state;
        QString message;
    } cases[] = {
        {StateStopped, ""},       {StateNoData, ""},         {StateStarting, busy},
        {StateSampling, busy},    {StateSleeping, notReady}, {StateNoConnection, notReady},
        {StateUnknown, notReady},
    };
    for (const auto& c : cases) {
        InstrumentRecord record;
        record.State = c.state;
        const OperationResult checked = CheckDownloadState(record);
        EXPECT_EQ(checked.ok, c.message.isEmpty()) << c.state;
        EXPECT_EQ(checked.message, c.message) << c.state;
    }
}

TEST(DownloadTextsTest, TheOverwriteQuestionNamesOrCountsTheFiles)
{
    // The first two numbers count raw and calibrated files, followed by a name for each kind.
    // Names are used while neither count is above one; from two of a kind on, the question gives
    // counts and leaves the names out. The wording stays plural then, so one raw and two
    // calibrated files read "1 raw files and 2 calibrated files".
    const struct {
        ExistingCastFiles existing;
        QString question;
    } cases[] = {
        {{0, 0, "", ""}, ""},
        {{1, 0, "Run5.raw", ""}, "Run5.raw already exists.  Overwrite it?"},
        {{0, 1, "", "Run5.dat"}, "Run5.dat already exists.  Overwrite it?"},
        {{1, 1, "Run5.raw", "Run6.dat"}, "Run5.raw and Run6.dat already exist.  Overwrite them?"},
        {{2, 2, "Run6.raw", "Run6.dat"},
         "2 raw files and 2 calibrated files already exist.  Overwrite them?"},
        {{3, 0, "Run7.raw", ""}, "3 raw files already exist.  Overwrite them?"},
        {{1, 2, "Run7.raw", "Run7.dat"},
         "1 raw files and 2 calibrated files already exist.  Overwrite them?"},
        {{0, 2, "", "Run7.dat"}, "2 calibrated files already exist.  Overwrite them?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverwriteQuestion(c.existing), c.question);
}

TEST(DownloadTextsTest, TheStatusLineAndTheTimeLeft)
{
    EXPECT_EQ(CastProgressText(5, 123, 456), "Cast 5:  123 / 456");
    EXPECT_EQ(RemainingTimeText(0), "0:00:00 remaining");
    // The argument is in milliseconds: 61000 is 61 s, shown as one minute and one second with
    // leading zeros, while the hours have none.
    EXPECT_EQ(RemainingTimeText(61000), "0:01:01 remaining");
    // 43,259,499 ms is 12 hours and 59.499 s; the part of a second is dropped and does not push
    // the minute up.
    EXPECT_EQ(RemainingTimeText(3600000 * 12 + 59499), "12:00:59 remaining");
    EXPECT_EQ(RemainingTimeText(-5000), "0:00:00 remaining"); // more lines than expected
    // Infinity is shown as no time left, but the huge finite value below is held at 100000 hours.
    // Both need handling before the conversion, since turning such a double into an integer is
    // undefined in C++.
    EXPECT_EQ(RemainingTimeText(std::numeric_limits<double>::infinity()), "0:00:00 remaining");
    EXPECT_EQ(RemainingTimeText(1e300), "100000:00:00 remaining");
}

// A failed write: once the cast's end had arrived, only the file that failed
// lacks part of it; the casts downloaded before are whole.
TEST(DownloadTextsTest, AFailedWriteNamesTheFilesItLeftIncomplete)
{
    // The flag beside each file name is true for the file whose write failed.
    const struct {
        const char* what;
        QStringList before;
        QList<CastFileWrite> files;
        bool castEnded;
        QString text;
    } cases[] = {
        {"calibrated file failed after the end",
         {},
         {{"Run2.raw", false}, {"Run2.dat", true}},
         true,
         "Downloaded whole: Run2.raw.\nIncomplete, holding what arrived: Run2.dat."},
        {"calibrated file failed mid-cast",
         {},
         {{"Run2.raw", false}, {"Run2.dat", true}},
         false,
         "Incomplete, holding what arrived: Run2.raw, Run2.dat."},
        {"raw file failed after the end",
         {},
         {{"Run2.raw", true}, {"Run2.dat", false}},
         true,
         "Downloaded whole: Run2.dat.\nIncomplete, holding what arrived: Run2.raw."},
        {"raw file only", {}, {{"Run2.raw", true}}, true, "Incomplete, holding what arrived: Run2.raw."},
        {"after a cast downloaded whole",
         {"Run1.raw", "Run1.dat"},
         {{"Run2.raw", false}, {"Run2.dat", true}},
         true,
         "Downloaded whole: Run1.raw, Run1.dat, Run2.raw.\nIncomplete, holding what arrived: Run2.dat."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With castEnded false, both files of the cast are incomplete, even the raw one that did
        // not fail, as its remaining lines never came. With it true, the file that did not fail
        // joins the whole ones, listed after those of earlier casts.
        EXPECT_EQ(FailedWriteKeptText(c.before, c.files, c.castEnded), c.text);
    }
}

// A cast whose file failed before it was asked for: the file and why, that
// the cast was not downloaded, and the casts that were.
TEST(DownloadTextsTest, ACastNotAskedForNamesTheFileAndTheCastsDownloaded)
{
    // With no earlier files the text ends after the cast's sentence; no empty "Downloaded whole"
    // list is added.
    EXPECT_EQ(CastNotAskedForText(1, "/data/Run1.raw", "no space left on the device", {}),
              "/data/Run1.raw was not written: no space left on the device.  Cast 1 was not downloaded.");
    // With earlier files the list follows as a paragraph of its own, set off by a blank line.
    EXPECT_EQ(CastNotAskedForText(3, "/data/Run3.dat", "no space left on the device",
                                  {"/data/Run1.raw", "/data/Run2.raw"}),
              "/data/Run3.dat was not written: no space left on the device.  Cast 3 was not downloaded.\n\n"
              "Downloaded whole: /data/Run1.raw, /data/Run2.raw.");
}

} // namespace
