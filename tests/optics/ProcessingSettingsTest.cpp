/*
 * Loads and saves the sigma and backscattering parameters through the settings store and checks
 * defaults, fallbacks and text forms. Most tests write raw texts under "Sigma" or "bbPrefs", load
 * them into a fresh structure and compare the fields; the round trips save a structure, look at
 * the stored texts and load it again. Every test begins with an empty store, because all of them
 * share it. A missing table is told through the returned result, not through a message to the
 * user, and the remaining fields are still loaded.
 */
#include "optics/ProcessingSettings.h"
#include "optics/PureWater.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "util/ProgramFolders.h"
#include "util/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString MissingFilesMessage =
    QStringLiteral("Files needed for sigma correction were not found.  Please check the parameter settings.");

class ProcessingSettingsTest : public ::testing::Test {
protected:
    // Keys left by an earlier test would otherwise take the place of the defaults.
    void SetUp() override { ClearAllSettings(); }
    FakeUserServices user;
};

TEST_F(ProcessingSettingsTest, SigmaDefaultsWithNothingStored)
{
    // A program folder without the aStar table: the default counts as missing.
    QTemporaryDir programFolder;
    // The slash at the end matters: the table name is appended to GetAppPath() directly.
    SaveSetting("App", "Path", programFolder.path() + "/");
    SigmaParams params;
    const OperationResult loaded = LoadSigmaParams(params);
    // A failed load is not an empty one: all the defaults below are filled in even though the
    // result is not ok.
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.message, MissingFilesMessage);
    EXPECT_TRUE(user.messages().isEmpty()); // the caller shows it

    EXPECT_DOUBLE_EQ(params.ad400, 0.01);
    EXPECT_DOUBLE_EQ(params.C, 0.1);
    EXPECT_DOUBLE_EQ(params.gammad, 0.011);
    EXPECT_DOUBLE_EQ(params.gammay, 0.014);
    EXPECT_DOUBLE_EQ(params.p, 0.6);
    EXPECT_FALSE(params.cUseLV);
    EXPECT_FALSE(params.includePurewater);
    EXPECT_DOUBLE_EQ(params.bbTildeValue, 0.015);
    EXPECT_TRUE(params.bbTildeFile.isEmpty());
    EXPECT_EQ(params.aStarFile, GetAppPath() + "aStar.csv");
    EXPECT_EQ(params.aStarValue, 0.0); // kept from start-up; a missing table is not used
}

TEST_F(ProcessingSettingsTest, ValueOrFileKeys)
{
    // One key holds either a number or a file name. A text that reads as a number becomes the
    // value and leaves the file empty; otherwise the text becomes the file and the value is set to
    // ValueFromTableFile.
    SaveSetting("Sigma", "aStar", "0.05");
    SaveSetting("Sigma", "bTilde", TestDataPath("wavelength_table_two_pairs.csv"));
    SigmaParams params;
    EXPECT_TRUE(LoadSigmaParams(params));
    EXPECT_DOUBLE_EQ(params.aStarValue, 0.05);
    EXPECT_TRUE(params.aStarFile.isEmpty());
    EXPECT_EQ(params.bbTildeValue, ValueFromTableFile);
    EXPECT_EQ(params.bbTildeFile, TestDataPath("wavelength_table_two_pairs.csv"));

    // The two keys swap roles while params is reused, so the load must also clear the file name
    // left by the first round.
    SaveSetting("Sigma", "aStar", TestDataPath("wavelength_table_astar.csv"));
    // Blanks around the number and a missing leading zero are accepted, giving 0.02.
    SaveSetting("Sigma", "bTilde", " .02 ");
    EXPECT_TRUE(LoadSigmaParams(params));
    EXPECT_EQ(params.aStarValue, ValueFromTableFile);
    EXPECT_EQ(params.aStarFile, TestDataPath("wavelength_table_astar.csv"));
    EXPECT_DOUBLE_EQ(params.bbTildeValue, 0.02);
    EXPECT_TRUE(params.bbTildeFile.isEmpty());
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(ProcessingSettingsTest, AStarFallsBackOnTheTableShippedWithTheProgram)
{
    QTemporaryDir programFolder;
    const QString shipped = programFolder.filePath("aStar.csv");
    ASSERT_TRUE(QFile::copy(TestDataPath("wavelength_table_astar.csv"), shipped));
    SaveSetting("App", "Path", programFolder.path() + "/");
    // The paths are compared as texts further down, so both ways of building this one have to
    // agree before the loads are worth checking.
    ASSERT_EQ(GetAppPath() + "aStar.csv", shipped);

    // The first pass stores nothing, the second a path that does not exist; both must end at the
    // shipped table and count as success.
    for (const QString& stored : {QString(), QString("/no/such/folder/aStar.csv")}) {
        // In the first pass the key must be absent, which is not the same as a key holding an
        // empty text.
        if (!stored.isEmpty())
            SaveSetting("Sigma", "aStar", stored);
        SigmaParams params;
        EXPECT_TRUE(LoadSigmaParams(params)) << stored.toStdString();
        EXPECT_EQ(params.aStarValue, ValueFromTableFile);
        EXPECT_EQ(params.aStarFile, shipped);
    }
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(ProcessingSettingsTest, AMissingBTildeTableFallsBackAndAsksForTheDialog)
{
    // A plain number keeps aStar out of the result, so only bTilde can make the load fail.
    SaveSetting("Sigma", "aStar", "0.05");
    SaveSetting("Sigma", "bTilde", "/no/such/folder/bTilde.csv");
    SigmaParams params;
    // The name already in the structure survives the failed load. It has no effect, since the
    // value falls back to 0.015 and is not ValueFromTableFile.
    params.bbTildeFile = "earlier.csv";
    const OperationResult loaded = LoadSigmaParams(params);
    EXPECT_DOUBLE_EQ(params.bbTildeValue, 0.015);
    EXPECT_EQ(params.bbTildeFile, "earlier.csv");
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.message, MissingFilesMessage); // one message, however many are missing
}

TEST_F(ProcessingSettingsTest, FlagsAndNumbersAsStoredTexts)
{
    struct FlagCase {
        const char* text;
        bool before;
        bool after;
    };
    // Case and surrounding blanks do not matter, and any nonzero number means true, such as "2.5".
    // A text that is neither a word for a flag nor one whole number, such as "yes", "" or "1 2",
    // leaves the field as it was, which is why "yes" appears with both starting values.
    const FlagCase cases[] = {
        {"True", false, true}, {"TRUE", false, true}, {"false", true, false}, {" False ", true, false},
        {"-1", false, true},   {"1", false, true},    {"0", true, false},     {"2.5", false, true},
        {"yes", true, true},   {"yes", false, false}, {"", true, true},       {"1 2", false, false},
    };
    SaveSetting("Sigma", "aStar", "0.05");
    for (const FlagCase& c : cases) {
        SaveSetting("Sigma", "cUseLV", c.text);
        SigmaParams params;
        params.cUseLV = c.before;
        LoadSigmaParams(params);
        EXPECT_EQ(params.cUseLV, c.after) << '"' << c.text << '"';
    }

    // Numbers are read more leniently than flags: the leading number counts and the rest is
    // dropped. "0.02 per m" gives 0.02, "1,5" stops at the comma and gives 1, and "much" has no
    // number at all and gives 0, not the default 0.1.
    SaveSetting("Sigma", "ad400", "0.02 per m");
    SaveSetting("Sigma", "C", "much");
    SaveSetting("Sigma", "p", "1,5"); // "." is the only decimal point
    SigmaParams params;
    LoadSigmaParams(params);
    EXPECT_DOUBLE_EQ(params.ad400, 0.02);
    EXPECT_DOUBLE_EQ(params.C, 0);
    EXPECT_DOUBLE_EQ(params.p, 1);
}

TEST_F(ProcessingSettingsTest, SigmaKeysRoundTripWithPointsUnderACommaLocale)
{
    // With a comma as the system's decimal sign, any conversion that follows the locale would show
    // up in the stored texts or on loading.
    const ScopedLocale comma(DecimalCommaLocale());
    // Stored as the opposite of what is saved below, so the check after saving shows that the key
    // was left alone.
    SaveSetting("Sigma", "includePurewater", "True");
    SigmaParams saved;
    saved.awValue = 0.5;
    saved.awFile = "aw.csv";
    saved.ad400 = 0.025;
    saved.aStarValue = ValueFromTableFile;
    saved.aStarFile = TestDataPath("wavelength_table_astar.csv");
    saved.bbTildeValue = 0.0185;
    saved.gammay = 0.0145;
    saved.gammad = 0.012;
    saved.C = 1.25;
    saved.p = 0.75;
    saved.cUseLV = true;
    saved.includePurewater = false;
    SaveSigmaParams(saved);

    // Stored numbers use a point and drop the zero before it.
    EXPECT_EQ(GetSetting("Sigma", "ad400"), ".025");
    EXPECT_EQ(GetSetting("Sigma", "aStar"), TestDataPath("wavelength_table_astar.csv"));
    EXPECT_EQ(GetSetting("Sigma", "bTilde"), ".0185");
    EXPECT_EQ(GetSetting("Sigma", "C"), "1.25");
    EXPECT_EQ(GetSetting("Sigma", "cUseLV"), "True");
    // includePurewater is only ever read; the aw pair is not stored.
    EXPECT_EQ(GetSettingKeys("Sigma"), (QStringList{"C", "aStar", "ad400", "bTilde", "cUseLV", "gammad",
                                                    "gammay", "includePurewater", "p"}));
    EXPECT_EQ(GetSetting("Sigma", "includePurewater"), "True");

    SigmaParams loaded;
    EXPECT_TRUE(LoadSigmaParams(loaded));
    // Compared exactly, not nearly: the stored text has to bring back the same double.
    EXPECT_EQ(loaded.ad400, saved.ad400);
    EXPECT_EQ(loaded.aStarValue, saved.aStarValue);
    EXPECT_EQ(loaded.aStarFile, saved.aStarFile);
    EXPECT_EQ(loaded.bbTildeValue, saved.bbTildeValue);
    EXPECT_EQ(loaded.gammay, saved.gammay);
    EXPECT_EQ(loaded.gammad, saved.gammad);
    EXPECT_EQ(loaded.C, saved.C);
    EXPECT_EQ(loaded.p, saved.p);
    EXPECT_TRUE(loaded.cUseLV);
    // True comes from the text stored at the start, not from the saved structure, which held
    // false.
    EXPECT_TRUE(loaded.includePurewater);
}

TEST_F(ProcessingSettingsTest, BbPrefsDefaultsAreHalfTheMorelFreshWaterValues)
{
    bbPrefs prefs;
    LoadBbPrefs(prefs);
    // The angle is 140 degrees, and the value is halved before it is stored in the field, so the
    // exact comparison holds.
    EXPECT_EQ(prefs.beta0, PureWater.beta(525, 140, false) / 2);
    // Half of 8.03 x 0.000112, that is 0.00044968.
    EXPECT_FLOAT_EQ(prefs.bb0, 0.00089936f / 2);
    EXPECT_EQ(prefs.chi, 1.08f);
    EXPECT_EQ(prefs.lambda0, 525.0f);
    EXPECT_EQ(prefs.gammaLambda, 4.32f);
    EXPECT_TRUE(prefs.MorelFresh);
    EXPECT_FALSE(prefs.MorelSalt || prefs.CustomPure || prefs.NoPure || prefs.VarkonRecommended);
    EXPECT_FALSE(prefs.useCalFileChi);
    EXPECT_TRUE(prefs.IncludeBetaInDatFiles);
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(ProcessingSettingsTest, RecommendedModelLoadsAsCustomValues)
{
    // The recommended model is turned into custom values on loading: its own flag goes off,
    // CustomPure goes on, and the stored beta0 and bb0 are taken as they are.
    SaveSetting("bbPrefs", "VarkonRecommended", "True");
    SaveSetting("bbPrefs", "MorelFresh", "False");
    // The exponent form is read in full; stopping at the "E" would give 8.4.
    SaveSetting("bbPrefs", "beta0", "8.4E-05");
    SaveSetting("bbPrefs", "bb0", ".00045");
    bbPrefs prefs;
    LoadBbPrefs(prefs);
    EXPECT_TRUE(prefs.CustomPure);
    EXPECT_FALSE(prefs.VarkonRecommended);
    EXPECT_FALSE(prefs.MorelFresh);
    EXPECT_EQ(prefs.beta0, 8.4E-05f);
    EXPECT_EQ(prefs.bb0, 0.00045f);
}

TEST_F(ProcessingSettingsTest, BbPrefsRoundTripExactlyUnderACommaLocale)
{
    const ScopedLocale comma(DecimalCommaLocale());
    bbPrefs saved;
    saved.useCalFileChi = true;
    saved.chi = 1.1f;
    saved.MorelSalt = true;
    saved.lambda0 = 532.5f;
    saved.beta0 = PureWater.beta(525, 140, true); // not a short decimal
    saved.bb0 = PureWater.bb(525, true);
    saved.gammaLambda = 4.1f;
    saved.IncludeBetaInDatFiles = false;
    SaveBbPrefs(saved);

    // Flags that are off are written too, as "False", so a later load does not fall back on a
    // default such as MorelFresh being on.
    EXPECT_EQ(GetSettingKeys("bbPrefs").size(), 12);
    EXPECT_EQ(GetSetting("bbPrefs", "chi"), "1.1");
    EXPECT_EQ(GetSetting("bbPrefs", "lambda0"), "532.5");
    EXPECT_EQ(GetSetting("bbPrefs", "MorelSalt"), "True");
    EXPECT_EQ(GetSetting("bbPrefs", "MorelFresh"), "False");
    EXPECT_EQ(GetSetting("bbPrefs", "IncludeBetaInDatFiles"), "False");
    EXPECT_FALSE(GetSetting("bbPrefs", "beta0").contains(u','));

    bbPrefs loaded;
    // Set against the saved value, so that false can only come from the stored text.
    loaded.MorelFresh = true;
    LoadBbPrefs(loaded);
    EXPECT_EQ(loaded.useCalFileChi, saved.useCalFileChi);
    EXPECT_EQ(loaded.chi, saved.chi);
    EXPECT_EQ(loaded.MorelSalt, saved.MorelSalt);
    EXPECT_EQ(loaded.MorelFresh, saved.MorelFresh);
    EXPECT_EQ(loaded.CustomPure, saved.CustomPure);
    EXPECT_EQ(loaded.NoPure, saved.NoPure);
    EXPECT_EQ(loaded.lambda0, saved.lambda0);
    // beta0 is no short decimal, so this holds only if enough digits were stored to bring back the
    // same float.
    EXPECT_EQ(loaded.beta0, saved.beta0);
    EXPECT_EQ(loaded.bb0, saved.bb0);
    EXPECT_EQ(loaded.gammaLambda, saved.gammaLambda);
    EXPECT_EQ(loaded.IncludeBetaInDatFiles, saved.IncludeBetaInDatFiles);
}

} // namespace
