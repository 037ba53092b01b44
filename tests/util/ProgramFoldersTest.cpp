/*
 * Checks where the program keeps its temporary files, finds its own folder and opens its help
 * files. The temporary folder is taken from the stored setting if that is private to the user,
 * else made under TMPDIR, else under the cache folder, and the choice is stored for later runs.
 * These answers depend on the settings and two environment variables, which the fixture sets up
 * anew for each test, so the tests do not lean on each other.
 */
#include "util/ProgramFolders.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Points TMPDIR and the cache folder at a private sandbox for one test.
class ProgramFoldersTest : public ::testing::Test {
protected:
    // The settings are cleared first, because a TempPath left by another test would be found
    // before the sandbox is looked at. The two variables are read before they are overwritten, so
    // that TearDown has their earlier values.
    void SetUp() override
    {
        ClearAllSettings();
        ASSERT_TRUE(m_sandbox.isValid());
        m_savedTmp = qgetenv("TMPDIR");
        m_savedCache = qgetenv("XDG_CACHE_HOME");
        QDir(m_sandbox.path()).mkpath("tmp");
        qputenv("TMPDIR", QFile::encodeName(TmpBase()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_sandbox.filePath("cache")));
    }
    void TearDown() override
    {
        qputenv("TMPDIR", m_savedTmp);
        qputenv("XDG_CACHE_HOME", m_savedCache);
        ClearAllSettings();
    }

    QString TmpBase() const { return m_sandbox.filePath("tmp"); }
    // The user id in the name keeps users of one shared temporary folder apart.
    QString OwnTempFolder() const { return TmpBase() + "/Keldavine-" + QString::number(::getuid()) + "/"; }
    // SetUp does not make the cache folder, so the whole path has to be made by the code under
    // test.
    QString CacheTempFolder() const { return m_sandbox.filePath("cache") + "/Keldavine/tmp/"; }

    static QFile::Permissions Permissions(const QString& path) { return QFileInfo(path).permissions(); }
    // Qt on Unix reports the owner's rights and the current user's rights as separate flags, so
    // both sets are listed. Comparing for equality also proves that group and others have none.
    static constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

    QTemporaryDir m_sandbox;
    QByteArray m_savedTmp;
    QByteArray m_savedCache;
};

TEST_F(ProgramFoldersTest, FirstRunMakesAPrivateFolderAndRemembersIt)
{
    EXPECT_EQ(GetTempFolder(), OwnTempFolder());
    EXPECT_EQ(Permissions(OwnTempFolder()), OwnerOnly);
    EXPECT_EQ(GetSetting("App", "TempPath"), OwnTempFolder());

    // A later run finds it through the setting, whatever TMPDIR says then.
    qputenv("TMPDIR", QFile::encodeName(m_sandbox.path()));
    EXPECT_EQ(GetTempFolder(), OwnTempFolder());
}

TEST_F(ProgramFoldersTest, AnOpenFolderOfOursIsClosedToOthers)
{
    QDir().mkdir(OwnTempFolder(), QFile::Permissions(0x7777));
    // The umask can take rights away from a folder as mkdir makes it, so the open rights are set
    // again explicitly.
    QFile::setPermissions(OwnTempFolder(), QFile::Permissions(0x7777));
    EXPECT_EQ(GetTempFolder(), OwnTempFolder());
    EXPECT_EQ(Permissions(OwnTempFolder()), OwnerOnly);
}

TEST_F(ProgramFoldersTest, APlantedLinkOrFileIsNeverUsed)
{
    // Someone else could have put a link in a shared temporary folder to a
    // place they can read.
    const QString elsewhere = m_sandbox.filePath("elsewhere");
    QDir().mkdir(elsewhere);
    // The closing slash is chopped off because the link itself must bear the folder's name.
    ASSERT_TRUE(QFile::link(elsewhere, OwnTempFolder().chopped(1)));
    // The link is not followed, even though its target is a real folder of this user: the next
    // candidate is taken and stored.
    EXPECT_EQ(GetTempFolder(), CacheTempFolder());
    EXPECT_EQ(Permissions(CacheTempFolder()), OwnerOnly);
    EXPECT_EQ(GetSetting("App", "TempPath"), CacheTempFolder());
}

TEST_F(ProgramFoldersTest, AStoredFolderOpenToOthersIsNotTrusted)
{
    const QString shared = m_sandbox.filePath("shared");
    QDir().mkdir(shared);
    QFile::setPermissions(shared, QFile::Permissions(0x7777));
    SaveSetting("App", "TempPath", shared + "/");
    // The stored folder exists but is open to others, so it is passed over for the one under
    // TMPDIR.
    EXPECT_EQ(GetTempFolder(), OwnTempFolder());
}

// Where the temporary files may go when the chosen folder cannot be written:
// every other candidate that can be this user's own, made so, and nothing
// remembered.
TEST_F(ProgramFoldersTest, TheOtherFoldersAreTheCandidatesButTheOneThatFailed)
{
    EXPECT_EQ(OtherTempFolders(OwnTempFolder()), QStringList{CacheTempFolder()});
    EXPECT_EQ(Permissions(CacheTempFolder()), OwnerOnly);
    // The folder named here is no candidate itself, so nothing is left out and both come back, the
    // one under TMPDIR first.
    EXPECT_EQ(OtherTempFolders(m_sandbox.filePath("stored")),
              (QStringList{OwnTempFolder(), CacheTempFolder()}));
    EXPECT_EQ(Permissions(OwnTempFolder()), OwnerOnly);
    // Still empty as SetUp left it: asking for the alternatives must not change the folder of
    // later runs.
    EXPECT_EQ(GetSetting("App", "TempPath"), "");
}

TEST_F(ProgramFoldersTest, UntitledStemCarriesTheInstanceNumber)
{
    EXPECT_EQ(GetUntitledFileStem(2), OwnTempFolder() + "untitled2");
    EXPECT_EQ(GetUntitledFileStem(1), OwnTempFolder() + "untitled1");
}

TEST_F(ProgramFoldersTest, ProgramFolderFromTheSettingWhileItExists)
{
    EXPECT_EQ(GetAppPath(), QCoreApplication::applicationDirPath() + "/");
    SaveSetting("App", "Path", m_sandbox.path());
    // The setting was stored without a closing slash and is returned with one, so callers can
    // append a file name directly.
    EXPECT_EQ(GetAppPath(), m_sandbox.path() + "/");
    EXPECT_EQ(GetHelpFilesPath(), m_sandbox.path() + "/Help Files/");
    // The folder "moved" is never made, so the setting is ignored and the program's own directory
    // is used again.
    SaveSetting("App", "Path", m_sandbox.filePath("moved"));
    EXPECT_EQ(GetAppPath(), QCoreApplication::applicationDirPath() + "/");
}

TEST_F(ProgramFoldersTest, HelpFilesAreOpenedOrReportedMissing)
{
    FakeUserServices user;
    SaveSetting("App", "Path", m_sandbox.path());
    const QString help = m_sandbox.path() + "/Help Files/";
    QDir().mkpath(help);
    QFile(help + "quickstart.htm").open(QIODevice::WriteOnly);

    EXPECT_TRUE(ShowHelpFile("quickstart.htm"));
    EXPECT_EQ(user.openedTargets(), QStringList{help + "quickstart.htm"});

    const OperationResult missing = ShowHelpFile("Manual.pdf");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, "Sorry, I can't find the file \"Manual.pdf\" in the folder " + help);
    EXPECT_TRUE(user.messages().isEmpty()); // the caller shows it
    // Still one: a missing file is not handed to the desktop.
    EXPECT_EQ(user.openedTargets().size(), 1);

    // A desktop with no viewer: the user learns where the document is.
    user.SetShellOpens(false);
    const OperationResult unopened = ShowHelpFile("quickstart.htm");
    EXPECT_FALSE(unopened.ok);
    EXPECT_EQ(unopened.message,
              "Sorry, I can't open the file \"quickstart.htm\": no program to show it was found "
              "on this computer. You can open it yourself from " +
                  help + "quickstart.htm");
    // The fake records the attempt although it failed, so the count rises to two.
    EXPECT_EQ(user.openedTargets().size(), 2);
}

} // namespace
