// The main window's small commands: the help documents and the web site
// through the shell, the preferences, reset and about dialogs, New File with
// and without a connection, New Window handing its chart look on, and the
// items whose dialogs are still to come shown but disabled.

#include "MainWindowFixture.h"
#include "app/AboutBoxTexts.h"
#include "app/forms/AboutVarkonLabs.h"
#include "app/forms/MainFormView.h"
#include "chartcontrol/ChartControl.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <utility>

namespace {

// A main window whose logs are only recorded when they are asked for.
class LogsRecordingView : public MainFormView {
public:
    // The slot number is read once from the form, and the list is held by reference, so the list
    // must outlive this view.
    LogsRecordingView(MainForm& form, QStringList& opened)
        : MainFormView(form), m_slot(form.FormIndex()), m_opened(opened)
    {
    }
    // Stands in for opening log files: it notes the slot, type and dat flag, as in "1 raw 1", and
    // creates no file. It returns 1 to the caller each time.
    int16_t OpenLogs(const QString& type, bool dat) override
    {
        m_opened << QStringLiteral("%1 %2 %3").arg(m_slot).arg(type).arg(dat);
        return 1;
    }

private:
    int m_slot;
    QStringList& m_opened;
};

// The tests choose menu items by slot and object name, then compare what the fake user services
// recorded: targets handed to the shell and messages shown. The two lists at the end collect what
// the logs view and the connect dialog step saw, in order, across one test.
class ProgramCommandsTest : public MainWindowFixture {
protected:
    void TearDown() override
    {
        // The about box is not modal and can still be open when a test ends, so it is unloaded
        // before the base fixture takes the windows down.
        UnloadAboutBox();
        MainWindowFixture::TearDown();
    }

    // A program folder with the help documents named.
    QString ProgramFolderWith(const QStringList& documents)
    {
        // The trailing slash is part of the returned value, since the tests build expected paths
        // and messages by appending to it.
        const QString folder = temp.path() + "/program/";
        QDir().mkpath(folder + "Help Files");
        for (const QString& name : documents) {
            QFile file(folder + "Help Files/" + name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Points the program at this folder, so the help items look here and not beside the real
        // program.
        SaveSetting("App", "Path", folder);
        return folder;
    }

    // The connect dialog as a person leaves it: connected or cancelled. The
    // caller keeps the step until the dialog has come.
    ModalStep ConnectDialogConnects(bool connects)
    {
        return OnNextModal([this, connects](QDialog* dialog) {
            EXPECT_STREQ(dialog->metaObject()->className(), "ConnectForm");
            const auto* owner = qobject_cast<MainForm*>(dialog->parentWidget());
            // A dialog whose parent is not a main window is recorded as -1, which fails the
            // comparison in the test and skips the connecting step.
            const int slot = owner ? owner->FormIndex() : -1;
            connectDialogs << slot;
            if (slot >= 0 && connects)
                Window(slot).OnPort.SensorBecameOwn(Window(slot).Record.Instrument);
            // The dialog is rejected in both cases. What differs is whether the window's sensor
            // was made its own beforehand, so New File must go by the window's state and not by
            // the dialog's result.
            dialog->reject();
        });
    }

    QStringList opened;
    QList<int> connectDialogs;
};

TEST_F(ProgramCommandsTest, TheHelpItemsOpenTheirDocumentsAndTheWebSite)
{
    OpenWindow();
    const QString folder = ProgramFolderWith({"quickstart.htm", "releasenotes.htm", "Manual.pdf"});
    const struct {
        const char* item;
        QString target;
    } cases[] = {
        {"QuickStart_menu", folder + "Help Files/quickstart.htm"},
        {"ReleaseNotesMenu", folder + "Help Files/releasenotes.htm"},
        {"UsersManualItem", folder + "Help Files/Manual.pdf"},
        {"VarkonWebItem", QString::fromUtf8(ProgramWebAddress)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Cleared for each item, so the one-entry list below proves that this item opened exactly
        // one target.
        user.ClearRecords();
        Choose(0, c.item);
        EXPECT_EQ(user.openedTargets(), QStringList{c.target});
        EXPECT_TRUE(user.messages().isEmpty());
    }
}

TEST_F(ProgramCommandsTest, AMissingHelpDocumentIsNamedToTheUser)
{
    OpenWindow();
    const QString folder = ProgramFolderWith({});
    for (const auto& [item, document] :
         {std::pair{"QuickStart_menu", "quickstart.htm"}, std::pair{"ReleaseNotesMenu", "releasenotes.htm"},
          std::pair{"UsersManualItem", "Manual.pdf"}}) {
        SCOPED_TRACE(item);
        user.ClearRecords();
        Choose(0, item);
        EXPECT_TRUE(user.openedTargets().isEmpty());
        EXPECT_EQ(user.messages(),
                  QStringList{QStringLiteral("Sorry, I can't find the file \"%1\" in the folder ")
                                  .arg(QLatin1String(document)) +
                              folder + "Help Files/"});
    }
}

TEST_F(ProgramCommandsTest, AHelpDocumentWithNoViewerIsNamedWithItsPath)
{
    OpenWindow();
    const QString folder = ProgramFolderWith({"quickstart.htm", "releasenotes.htm", "Manual.pdf"});
    // The shell now refuses, yet the attempt is still recorded. That lets the test tell a failed
    // opening from a missing file, where no target is recorded at all.
    user.SetShellOpens(false);
    for (const auto& [item, document] :
         {std::pair{"QuickStart_menu", "quickstart.htm"}, std::pair{"ReleaseNotesMenu", "releasenotes.htm"},
          std::pair{"UsersManualItem", "Manual.pdf"}}) {
        SCOPED_TRACE(item);
        user.ClearRecords();
        Choose(0, item);
        const QString path = folder + "Help Files/" + QLatin1String(document);
        EXPECT_EQ(user.openedTargets(), QStringList{path});
        ASSERT_EQ(user.messages().size(), 1);
        // Only the end of the message is fixed here: the full path must close it, whatever wording
        // comes before.
        EXPECT_TRUE(user.messages()[0].endsWith(" You can open it yourself from " + path))
            << user.messages()[0].toStdString();
    }
}

TEST_F(ProgramCommandsTest, TheHelpDocumentsShipBesideTheProgram)
{
    OpenWindow();
    // The program folder is taken as the parent of the test program's own folder. canonicalPath
    // removes the ".." and any links, and the slash is added back because the setting is used as a
    // prefix.
    const QString programFolder = QDir(QCoreApplication::applicationDirPath() + "/..").canonicalPath() + "/";
    // Stops at once if the folder guess is wrong, before the missing documents could be blamed.
    ASSERT_TRUE(QFile::exists(programFolder + "keldavine"));
    SaveSetting("App", "Path", programFolder);
    for (const char* item : {"QuickStart_menu", "ReleaseNotesMenu", "UsersManualItem"})
        Choose(0, item);
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join(u'\n').toStdString();
    ASSERT_EQ(user.openedTargets().size(), 3);
    // Targets are recorded in the order the items were chosen, so index 2 is the manual.
    QFile manual(user.openedTargets()[2]);
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    EXPECT_TRUE(manual.read(5) == "%PDF-");
}

TEST_F(ProgramCommandsTest, AMissingHelpDocumentIsTold)
{
    OpenWindow();
    const QString folder = ProgramFolderWith({});
    Choose(0, "QuickStart_menu");
    Choose(0, "UsersManualItem");
    EXPECT_TRUE(user.openedTargets().isEmpty());
    // The records are not cleared between the two choices, so this also checks that each miss
    // gives its own message, in order.
    EXPECT_EQ(user.messages(),
              (QStringList{
                  "Sorry, I can't find the file \"quickstart.htm\" in the folder " + folder + "Help Files/",
                  "Sorry, I can't find the file \"Manual.pdf\" in the folder " + folder + "Help Files/"}));
}

TEST_F(ProgramCommandsTest, ItemsWhoseDialogsAreStillToComeAreDisabled)
{
    OpenWindow();
    for (const char* item : {"SamplingOptionsMenu", "Inst_Status_menu"}) {
        SCOPED_TRACE(item);
        // The item must exist before its state is read, and a misspelt name should fail here.
        ASSERT_TRUE(Form(0).MenuItem(item));
        EXPECT_FALSE(Form(0).MenuItem(item)->isEnabled());
    }
    EXPECT_FALSE(Form(0).MenuItem("OpenTuromenu")->isVisible());
}

TEST_F(ProgramCommandsTest, NewFileAsksToConnectFirstAndOpensLogsOnlyWhenConnected)
{
    OpenWindow();
    OpenWindow();
    // The view is attached to slot 1 while slot 0 is also open, so a command that acted on the
    // wrong window would show in the recorded slot.
    LogsRecordingView logs(Form(1), opened);
    const ModalStep cancelled = ConnectDialogConnects(false);
    Choose(1, "New_File_Menu");
    EXPECT_EQ(connectDialogs, QList<int>{1});
    EXPECT_TRUE(opened.isEmpty()) << "the connect dialog was cancelled";

    const ModalStep connected = ConnectDialogConnects(true);
    Choose(1, "New_File_Menu");
    EXPECT_EQ(connectDialogs, (QList<int>{1, 1}));
    EXPECT_EQ(opened, QStringList{"1 raw 1"});

    // A connected window starts new logs at once.
    Form(1).newFile();
    // The list is unchanged from the step before, which proves that no further connect dialog came
    // up.
    EXPECT_EQ(connectDialogs, (QList<int>{1, 1}));
    EXPECT_EQ(opened, (QStringList{"1 raw 1", "1 raw 1"}));
}

TEST_F(ProgramCommandsTest, TheDialogItemsOpenTheirDialogs)
{
    OpenWindow();
    const struct {
        const char* item;
        const char* dialog;
    } cases[] = {{"Preferences_menu", "Preferences"}, {"Reset_menu", "ResetForm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QString seen;
        // The step has to be in place before the item is chosen, because the modal dialog holds up
        // Choose until it is closed. Its name is noted first, then rejecting it lets Choose
        // return.
        const ModalStep modal = OnNextModal([&](QDialog* dialog) {
            seen = dialog->objectName();
            dialog->reject();
        });
        Choose(0, c.item);
        EXPECT_EQ(seen, c.dialog);
    }

    Choose(0, "About_menu");
    // This dialog needs no modal step: Choose returns while it is still open, so it can be
    // examined directly.
    ASSERT_TRUE(OpenAboutBox());
    EXPECT_TRUE(OpenAboutBox()->isVisible());
    EXPECT_FALSE(OpenAboutBox()->isModal());
}

// The new window's loading starts its plot afresh: only a look taken over
// once it shows stays with it.
TEST_F(ProgramCommandsTest, ANewWindowTakesOnTheChartLookOfItsWindowOnceShown)
{
    OpenWindow();
    OpenWindow();
    OpenWindow();
    // Closing the middle window frees slot 1 with slots 0 and 2 still in use, so the new window is
    // expected there.
    ASSERT_TRUE(Form(1).close());
    Window(2).Plot.VsDepth = false;
    Window(2).Plot.VsTime = true;
    // Line width is changed along with the axis choice, so the test covers the chart's own styles
    // as well as the plot's flags.
    Window(2).Plot.Chart->Group(1).SetLineWidth(2, 6);
    Choose(2, "NewWindow_Menu");
    ASSERT_TRUE(WindowInUse(1));
    EXPECT_TRUE(Form(1).isVisible());
    EXPECT_TRUE(Window(1).Plot.VsTime);
    // The menu tick is checked apart from the flag, since the two could disagree if only the flag
    // were copied.
    EXPECT_TRUE(Form(1).MenuItem("Vs_Time_menu")->isChecked());
    EXPECT_EQ(Window(1).Plot.Chart->Group(1).Style(2).lineWidth, 6);
    EXPECT_FALSE(Window(0).Plot.VsTime) << "only the new window takes it";
    EXPECT_NE(Window(0).Plot.Chart->Group(1).Style(2).lineWidth, 6);
}

} // namespace
