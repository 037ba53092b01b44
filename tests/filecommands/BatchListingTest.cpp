/*
 * Checks which files a batch offers for conversion, first the matching of one name against a
 * pattern, then the whole listing over a real temporary folder. That folder is built by
 * BatchFolder with files that must be left out as well as ones that must appear. The listing hands
 * over its names twice, through a callback and as its result, and both are compared in order. A
 * fake of the user services records messages, so the tests can also require that missing or
 * unreadable files are passed over silently.
 */
#include "filecommands/BatchListing.h"
#include "BatchFolder.h"
#include "support/FakeUserServices.h"
#include "support/PermissionsBindingRoot.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchListingTest, PatternsMatchInAnyLetterCaseAndOnlyWholeNames)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    for (const Case& c : {
             Case{"cast.raw", "*.raw", true},
             Case{"CAST.RAW", "*.raw", true},
             Case{"cast.raw", "*.RAW", true},
             Case{"cast.rawx", "*.raw", false},
             Case{"cast.raw.bak", "*.raw", false},
             Case{"cast12.raw", "cast??.raw", true},
             Case{"cast1.raw", "cast??.raw", false},
             Case{"README", "*.*", true}, // "*.*" is every file, with or without an extension
             Case{"README", "", true},
             Case{"a+b(1).raw", "a+b(1).raw", true}, // no character of a name is special
             Case{"aab(1).raw", "a+b(1).raw", false},
             Case{"[1].raw", "[1].raw", true},
             Case{"1.raw", "[1].raw", false},
         }) {
        EXPECT_EQ(FileNameMatchesPattern(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
    }
}

TEST(BatchListingTest, ListsWhatTheModeFilterAndPatternLetThrough)
{
    FakeUserServices user;
    const BatchFolder folder;
    const QString lumivaneCal = ConversionFixture("lumivane6.cal");
    struct Case {
        const char* what;
        BatchListingInputs inputs;
        QStringList listed;
    };
    // The inputs are the pattern, source folder and calibration file, then whether decimal mode is
    // on and whether the filter is on. The expected names are in sorted order, which the
    // comparison requires. The hidden file and the folder sub.raw appear in no list, and
    // cast_mu.raw is told from a raw file by the FileType inside it, not by its name.
    const QString source = folder.SourceFolder();
    const Case cases[] = {
        {"filter on: raw files of the calibration's model and serial number, no mu-step file",
         {"*.raw", source, lumivaneCal, false, true},
         {"lumivane6.raw", "run.1.raw"}},
        {"filter on, another family",
         {"*.raw", source, ConversionFixture("acorvo.cal"), false, true},
         {"acorvo.raw"}},
        {"filter off: every file the pattern matches",
         {"*.raw", source, lumivaneCal, false, false},
         {"acorvo.raw", "cast_mu.raw", "lumivane6.raw", "nerio2.raw", "run.1.raw"}},
        {"filter on without a calibration file: every raw file",
         {"*.raw", source, "", false, true},
         {"acorvo.raw", "lumivane6.raw", "nerio2.raw", "run.1.raw"}},
        {"filter on with a missing calibration file: every raw file",
         {"*.raw", source, source + "none.cal", false, true},
         {"acorvo.raw", "lumivane6.raw", "nerio2.raw", "run.1.raw"}},
        {"decimal mode ignores the filter and lists every file for *.*",
         {"*.*", source, lumivaneCal, true, true},
         {"acorvo.raw", "cast_mu.raw", "lumivane6.raw", "nerio2.raw", "notes.txt", "old.dat", "run.1.raw"}},
        {"a typed pattern", {"LUMI*", source, lumivaneCal, true, false}, {"lumivane6.raw"}},
        {"a source folder without its trailing slash",
         {"*.dat", folder.SourceFolder().chopped(1), "", true, false},
         {"old.dat"}},
        {"a missing source folder", {"*.*", source + "gone/", "", true, false}, {}},
        {"no source folder", {"*.*", "", "", true, false}, {}},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that names from one case cannot leak into the next.
        QStringList added;
        EXPECT_EQ(ListEligibleFiles(c.inputs, [&](const QString& name) { added << name; }), c.listed)
            << c.what;
        EXPECT_EQ(added, c.listed) << c.what;
    }
    EXPECT_EQ(user.messages(), QStringList()); // the listing never reports
}

TEST(BatchListingTest, AnUnreadableCalibrationFileLetsEveryRawFileThroughWithoutAMessage)
{
    FakeUserServices user;
    const BatchFolder folder;
    const QString cal = folder.Source("locked.cal");
    WriteBytes(cal, ReadBytes(ConversionFixture("acorvo.cal")));
    // Permissions are taken away only after the bytes are written, since the file could not be
    // opened for writing afterwards.
    QFile::setPermissions(cal, QFileDevice::Permissions());
    const PermissionsBindingRoot bindingRoot;
    // Some accounts, such as root, can read a file whatever its permission bits say. The situation
    // under test then cannot arise, so the test is skipped rather than failed.
    if (!ReadingIsRefused(cal))
        GTEST_SKIP() << bindingRoot.NotRefusedText();
    // Were acorvo.cal readable, only acorvo.raw would pass. All four raw files show that the model
    // and serial check is dropped, while cast_mu.raw stays out because the filter itself is still
    // on.
    EXPECT_EQ(ListEligibleFiles({"*.raw", folder.SourceFolder(), cal, false, true}),
              QStringList({"acorvo.raw", "lumivane6.raw", "nerio2.raw", "run.1.raw"}));
    EXPECT_EQ(user.messages(), QStringList());
}

} // namespace
