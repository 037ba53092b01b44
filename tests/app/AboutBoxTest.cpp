// The about box as a person uses it: what its labels say (also for a second
// running copy), the diagnostic lines a modifier key brings up, and where
// each link leads and whether the box stays open after it.

#include "app/AboutBoxTexts.h"
#include "app/AppGlobals.h"
#include "app/forms/AboutVarkonLabs.h"
#include "support/FakeUserServices.h"
#include "support/FormCheck.h"
#include "support/TestEnvironment.h"
#include "util/PathUtils.h"
#include "util/ProgramFolders.h"
#include "util/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives each test its own program folder with release notes in it, and settings that point there.
// Tests open the box with Shown, read it through Label and ask StillOpen whether an action closed
// it.
class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllSettings();
        // A program folder whose name is long enough to be broken for wrapping.
        ASSERT_TRUE(QDir().mkpath(programFolder() + "Help Files"));
        QFile notes(programFolder() + "Help Files/releasenotes.htm");
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        SaveSetting("App", "Path", programFolder());
        SaveSetting("App", "TempPath", temp.path() + "/");
        // One means the box adds no instance line; tests that want that line set 2 themselves.
        InstanceNumber = 1;
    }
    void TearDown() override
    {
        // The box goes first, while the program folder and the fake user services still exist;
        // both are members and are destroyed only after TearDown.
        UnloadAboutBox();
        InstanceNumber = m_instance;
        PrevInstance = m_prevInstance;
    }

    // The closing slash matters, since file and folder names are appended directly.
    QString programFolder() const { return temp.path() + "/opt/keldavine/"; }

    // Looks in the box that is open now, so a test calls Shown first.
    static QLabel* Label(const char* name)
    {
        QLabel* label =
            OpenAboutBox() ? OpenAboutBox()->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_TRUE(label) << name;
        return label;
    }

    // Waits until the window is exposed, so that the clicks and keys that follow meet a box really
    // on the screen.
    static AboutVarkonLabs* Shown()
    {
        AboutVarkonLabs* box = ShowAboutBox();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        return box;
    }

    // Lets a box that unloads itself go.
    static bool StillOpen()
    {
        // Deferred deletions otherwise wait for the event loop, and a box that had already asked
        // to be deleted would still be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A box that is merely hidden counts as closed too.
        return OpenAboutBox() && OpenAboutBox()->isVisible();
    }

    QTemporaryDir temp;
    FakeUserServices user;

private:
    // Initialised as the fixture is constructed, before SetUp changes InstanceNumber, so TearDown
    // puts back what earlier tests left.
    const int m_instance = InstanceNumber;
    const bool m_prevInstance = PrevInstance;
};

TEST_F(AboutBoxTest, TheLabelsShowVersionAndFoldersAndASecondCopysNumber)
{
    Shown();
    EXPECT_EQ(Label("Label2_2")->text(), "Keldavine");
    EXPECT_EQ(Label("VersionLabel")->text(), "Version 2.95");
    EXPECT_EQ(Label("WebLinkBox")->text(), QString::fromUtf8(ProgramWebAddress));
    EXPECT_EQ(Label("AppDirLabel")->text(), BreakablePath(programFolder()));
    // The path may wrap after each "/", where no blank shows.
    EXPECT_TRUE(Label("AppDirLabel")->text().endsWith(QStringLiteral("/\u200Bopt/\u200Bkeldavine/\u200B")));
    EXPECT_EQ(Label("TempDirLabel")->text(), BreakablePath(GetTempFolder()));

    // Filled afresh whenever the box is activated.
    InstanceNumber = 2;
    ShowAboutBox();
    QTest::qWait(0);
    // Sent by hand, because a box that is already open need not be activated again by the window
    // system.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(OpenAboutBox(), &activate);
    const QStringList lines = Label("TempDirLabel")->text().split(u'\n');
    // Stops the test here if the instance line is missing, as lines[1] would then be out of range.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], "Instance  2");
}

TEST_F(AboutBoxTest, AModifierKeyShowsTheDiagnosticLinesAndAPlainKeyNothing)
{
    PrevInstance = true;
    AboutVarkonLabs* box = Shown();
    // Kept for two uses: to show that a plain key changes nothing, and to wipe the diagnostic
    // lines before the second try.
    const QString folder = Label("TempDirLabel")->text();
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_EQ(Label("TempDirLabel")->text(), folder);

    // Pressed and released separately, so the text is read while Shift is still down.
    QTest::keyPress(box, Qt::Key_Shift);
    EXPECT_EQ(Label("TempDirLabel")->text().split(u'\n'),
              (QStringList{"Prev Instance: True", "Current directory: " + QDir::currentPath(),
                           "handle:  " + QString::number(QCoreApplication::applicationPid())}));
    QTest::keyRelease(box, Qt::Key_Shift);

    // The keys reach the box before its button, with any modifier.
    Label("TempDirLabel")->setText(folder);
    // The label was reset just before, so the lines found now can only come from this key, sent to
    // the button and not to the box.
    QTest::keyClick(box->findChild<QPushButton*>("Command1"), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Label("TempDirLabel")->text().startsWith("Prev Instance: True\n"));
    EXPECT_TRUE(StillOpen());
}

TEST_F(AboutBoxTest, EachLinkOpensItsTargetAndClosesTheBoxOrNot)
{
    // Only the program folder link leaves the box open.
    const struct {
        const char* link;
        QString target;
        bool staysOpen;
    } cases[] = {
        {"VersionLabel", programFolder() + "Help Files/releasenotes.htm", false},
        {"WebLinkBox", QString::fromUtf8(ProgramWebAddress), false},
        {"AppDirLabel", programFolder(), true},
        {"TempDirLabel", GetTempFolder(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // Drops what the previous link recorded, so the comparison below sees one target alone.
        user.ClearRecords();
        Shown();
        QTest::mouseClick(Label(c.link), Qt::LeftButton);
        EXPECT_EQ(user.openedTargets(), QStringList{c.target});
        EXPECT_TRUE(user.messages().isEmpty());
        EXPECT_EQ(StillOpen(), c.staysOpen);
        // Needed for the link that keeps the box open; the next pass then starts with a new one as
        // well.
        UnloadAboutBox();
    }
    // The other labels lead nowhere.
    user.ClearRecords();
    Shown();
    QTest::mouseClick(Label("Label3"), Qt::LeftButton);
    EXPECT_TRUE(user.openedTargets().isEmpty());
    EXPECT_TRUE(StillOpen());
}

TEST_F(AboutBoxTest, MissingReleaseNotesAreToldAndCloseAndEscUnloadTheBox)
{
    // SetUp made this file; without it the link must give a message.
    QFile::remove(programFolder() + "Help Files/releasenotes.htm");
    Shown();
    QTest::mouseClick(Label("VersionLabel"), Qt::LeftButton);
    EXPECT_EQ(user.messages(),
              QStringList{"Sorry, I can't find the file \"releasenotes.htm\" in the folder " +
                          programFolder() + "Help Files/"});

    // The pointer clears itself when the box is deleted, which tells a box that was destroyed from
    // one that was only hidden.
    QPointer<AboutVarkonLabs> box = Shown();
    QTest::mouseClick(box->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(StillOpen());
    EXPECT_TRUE(box.isNull());

    box = Shown();
    // Asking again while the box is open must return the same object.
    EXPECT_EQ(ShowAboutBox(), box.data()) << "one box at a time";
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(StillOpen());
}

TEST_F(AboutBoxTest, TheBoxLaysOutCleanlyAtTwoFontSizes)
{
    // Brings in the extra instance line, so the layout is checked with the taller text.
    InstanceNumber = 2;
    for (const double scale : {1.0, 1.5}) {
        const QString name = QStringLiteral("AboutVarkonLabs@%1x").arg(scale);
        SCOPED_TRACE(name.toStdString());
        // In force before the box is made, and the box is unloaded before the scale ends with the
        // loop pass.
        ScopedFontScale font(scale);
        AboutVarkonLabs* box = Shown();
        // Compared as text, so a failure prints the faults themselves.
        EXPECT_EQ(LayoutFaults(box).join(u'\n'), QString());
        EXPECT_FALSE(SaveFormPicture(box, name).isEmpty());
        UnloadAboutBox();
    }
}

} // namespace
