// The batch dialog driven through its controls, as a user drives it, on a
// folder of fixture files of several sensor families.

#include "filecommands/forms/ProcessFilesForm.h"
#include "BatchFolder.h"
#include "StopGate.h"
#include "datafiles/RawConverter.h"
#include "instrument/WindowContext.h"
#include "mainwindows/FakeMainWindows.h"
#include "optics/ProcessingParams.h"
#include "optics/ProcessingSettings.h"
#include "support/ClickButton.h"
#include "support/FakeUserServices.h"
#include "support/FormCheck.h"
#include "support/PermissionsBindingRoot.h"
#include "util/RememberedFolders.h"
#include "util/SettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// The creation time differs from run to run, and the header names the
// source and calibration files by their paths.
QByteArray Comparable(QByteArray text)
{
    // Each listed value runs up to its line's CR, so only that value is blanked:
    // "CreationDate=12/16/26 17:01:02" becomes "CreationDate=*". The key and the line end stay, so
    // an output that lacks one of these lines still differs from one that has it.
    static const QRegularExpression varying(QStringLiteral("(CreationDate|DataSource|CalSource)=[^\r]*\r\n"));
    // Latin-1 maps each byte to one character and back, so bytes outside ASCII come through the
    // replacement unchanged and are still compared.
    return QString::fromLatin1(text).replace(varying, QStringLiteral("\\1=*\r\n")).toLatin1();
}

// Runs one dialog against process-wide state: the settings store, the sigma and preference values,
// the three remembered folders and the active window. SetUp keeps copies of what it replaces and
// TearDown puts them back. A test opens the dialog with Open, works its controls through the
// helpers below, and reads from user what the dialog told or asked.
class ProcessFilesFormTest : public ::testing::Test {
public: // the cases of a table reach the helpers too
    void SetUp() override
    {
        // The dialog restores its inputs from the store when it reopens, so what an earlier test
        // left there would change what this one starts with. The aStar value has to be saved after
        // the clear, which would remove it.
        ClearAllSettings();
        SaveSetting("Sigma", "aStar", "0.05");
        // Copied before the two loads below write into the same globals; afterwards the earlier
        // values would be lost to TearDown.
        m_sigma = CurrentSigmaParams;
        m_prefs = CurrentBbPrefs;
        LoadSigmaParams(CurrentSigmaParams);
        LoadBbPrefs(CurrentBbPrefs);
        // TearDown reads these back by position: 0 is OpenPath, 1 is SavePath, 2 is OpenCalPath. A
        // change of order here needs the same change there.
        m_folders = {OpenPath, SavePath, OpenCalPath};
        OpenPath = folder.SourceFolder();
        SavePath = folder.DestinationFolder();
        OpenCalPath = "/";
        windows.Open(0);
        SetActiveMainForm(0);
        // Open hands this path to the dialog's constructor, and it decides which files the
        // filtered list shows at first.
        Window(0).CurrentCalFile = ConversionFixture("lumivane6.cal");
    }
    void TearDown() override
    {
        // The dialog goes before the globals are put back, so nothing it does on its way out can
        // land on the restored values.
        form.reset();
        CurrentSigmaParams = m_sigma;
        CurrentBbPrefs = m_prefs;
        OpenPath = m_folders[0];
        SavePath = m_folders[1];
        OpenCalPath = m_folders[2];
    }

    // A second call replaces the dialog. The new one is built before the assignment destroys the
    // old one, so the two exist together for a moment. The returned reference is good until the
    // next Open or form.reset().
    ProcessFilesForm& Open(int threads = 4)
    {
        form = std::make_unique<ProcessFilesForm>(Window(0).CurrentCalFile);
        form->SetThreadCount(threads);
        form->show();
        // In Qt a widget has the focus only within the active window, so the hasFocus checks and
        // the focus moves in Type depend on this.
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }
    // Looks through all levels of children for the name and the type together, so a right name
    // with a wrong type finds nothing too. A base class will do as the type: QAbstractButton finds
    // push buttons, check boxes and radio buttons. A failed search is recorded but does not end
    // the test, and the callers use the pointer at once.
    template <typename Control> Control* Find(const char* name) const
    {
        auto* control = form->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_TRUE(control) << name;
        return control;
    }
    QLineEdit* Text(const char* name) const { return Find<QLineEdit>(name); }
    QAbstractButton* Button(const char* name) const { return Find<QAbstractButton>(name); }
    QString ResultText() const { return Find<QLabel>("ResultLabel")->text(); }
    QListWidget* List() const { return Find<QListWidget>("List1"); }

    QStringList Listed() const
    {
        QStringList names;
        for (int row = 0; row < List()->count(); ++row)
            names << List()->item(row)->text();
        return names;
    }
    // The names come in the order of the rows, not in the order they were selected, so an expected
    // list has to be written in list order.
    QStringList Selected() const
    {
        QStringList names;
        for (int row = 0; row < List()->count(); ++row) {
            if (List()->item(row)->isSelected())
                names << List()->item(row)->text();
        }
        return names;
    }
    // Replaces the selection rather than adding to it. The assertion in the loop leaves this
    // helper alone, not the test that called it: after an unknown or doubled name the test runs on
    // with the names selected so far.
    void Select(const QStringList& names) const
    {
        List()->clearSelection();
        for (const QString& name : names) {
            const QList<QListWidgetItem*> items = List()->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << name.toStdString();
            items.front()->setSelected(true);
        }
    }
    // Types into a text box and leaves it, as a user does.
    void Type(QWidget* box, const QString& text) const
    {
        // A box gets a focus-out event, Qt's sign that typing is finished, only if it held the
        // focus. So the focus goes to the box first, and to the list once the text is in.
        box->setFocus();
        // Whatever is not a combo box is taken for a QLineEdit without a further check, so a
        // caller may pass only these two kinds.
        if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->setEditText(text);
        else
            static_cast<QLineEdit*>(box)->setText(text);
        List()->setFocus();
    }
    // While the same-location box is ticked, the destination is disabled and follows the source,
    // so it is unticked before the text is set. A click toggles, hence the look at its state
    // first: a dialog that comes up unticked would otherwise be ticked. The folder need not exist,
    // which some tests use.
    void ToDestination(const QString& folderPath) const
    {
        if (Find<QCheckBox>("SaveToSourceCheck")->isChecked())
            ClickButton(Button("SaveToSourceCheck"));
        Text("DatFileText")->setText(folderPath);
    }
    void ChooseDecimal() const { ClickButton(Button("ProcessOptionButton_1")); }

    BatchFolder folder;
    FakeMainWindows windows;
    FakeUserServices user;
    // Members are destroyed in reverse order of declaration, so even without the reset in TearDown
    // the dialog would go before the services, windows and folder declared above it.
    std::unique_ptr<ProcessFilesForm> form;

private:
    SigmaParams m_sigma;
    bbPrefs m_prefs;
    QStringList m_folders;
};

TEST_F(ProcessFilesFormTest, OpensWithTheRememberedFoldersAndListsTheFilesThatFitTheActiveWindowsCalibration)
{
    ProcessFilesForm& dialog = Open();
    EXPECT_EQ(dialog.windowTitle(), "Process Raw Data Files");
    EXPECT_EQ(Text("SourceFileText")->text(), folder.SourceFolder());
    EXPECT_EQ(Text("CalFileText")->text(), ConversionFixture("lumivane6.cal"));
    // A line edit scrolls to its cursor, so with the cursor at the end a path too long for the box
    // shows its file name rather than its first folders.
    EXPECT_EQ(Text("CalFileText")->cursorPosition(), Text("CalFileText")->text().size());
    EXPECT_TRUE(Find<QRadioButton>("ProcessOptionButton_0")->isChecked());
    // Same location is ticked, so the destination is the source folder.
    EXPECT_TRUE(Find<QCheckBox>("SaveToSourceCheck")->isChecked());
    EXPECT_EQ(Text("DatFileText")->text(), folder.SourceFolder());
    EXPECT_FALSE(Text("DatFileText")->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>("HouseCheck")->isVisible());
    EXPECT_TRUE(List()->isVisible());
    // The folder holds five raw files. The three of other sensors are left out; run.1.raw stays,
    // whatever its name, because it fits the same calibration as lumivane6.raw.
    EXPECT_EQ(Listed(), QStringList({"lumivane6.raw", "run.1.raw"}));
    EXPECT_EQ(user.messages(), QStringList());
}

TEST_F(ProcessFilesFormTest, TheListFollowsTheFilterTheModeAndATypedPattern)
{
    Open();
    // The filter starts ticked, so the first click takes it off and lists all the raw files, and
    // the second brings back the two that fit.
    ClickButton(Button("FilterFilesCheck"));
    EXPECT_EQ(Listed(),
              QStringList({"acorvo.raw", "cast_mu.raw", "lumivane6.raw", "nerio2.raw", "run.1.raw"}));
    ClickButton(Button("FilterFilesCheck"));
    EXPECT_EQ(Listed(), QStringList({"lumivane6.raw", "run.1.raw"}));

    // Decimal files: no calibration, no filter, housekeeping offered.
    ChooseDecimal();
    EXPECT_FALSE(Text("CalFileText")->isEnabled());
    EXPECT_FALSE(Button("BrowseCalFileButton")->isEnabled());
    EXPECT_FALSE(Button("FilterFilesCheck")->isVisible());
    EXPECT_TRUE(Find<QCheckBox>("HouseCheck")->isVisible());
    EXPECT_TRUE(Find<QCheckBox>("HouseCheck")->isChecked());
    Type(Find<QComboBox>("Combo1"), "*.*");
    EXPECT_EQ(Listed(), QStringList({"acorvo.raw", "cast_mu.raw", "lumivane6.raw", "nerio2.raw", "notes.txt",
                                     "old.dat", "run.1.raw"}));
    // Capitals in the pattern match the lower-case file name, so matching disregards case.
    Type(Find<QComboBox>("Combo1"), "LUMI*");
    EXPECT_EQ(Listed(), QStringList{"lumivane6.raw"});

    // A file added later shows once an input changes.
    WriteBytes(folder.Source("lumivane7.raw"), "x");
    // The same pattern typed again is no change, so the folder is not read anew and lumivane7.raw
    // stays unseen. The different pattern below makes the dialog read it.
    Type(Find<QComboBox>("Combo1"), "LUMI*");
    EXPECT_EQ(Listed(), QStringList{"lumivane6.raw"});
    Type(Find<QComboBox>("Combo1"), "lumi*.raw");
    EXPECT_EQ(Listed(), QStringList({"lumivane6.raw", "lumivane7.raw"}));
}

TEST_F(ProcessFilesFormTest, OutputsEqualTheConvertersGoldenFilesOneAtATimeAndSideBySide)
{
    // One thread and four have to give the same bytes. Each round writes to a folder of its own,
    // "1/" or "4/", so the second can neither pass on the first one's files nor be asked about
    // replacing them.
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const QString out = folder.DestinationFolder() + QString::number(threads) + "/";
        ASSERT_TRUE(QDir().mkpath(out));
        Open(threads);
        ToDestination(out);
        Select({"lumivane6.raw", "run.1.raw"});
        form->ProcessButton_Click();
        EXPECT_EQ(user.messages(), QStringList());
        // A converted file is deselected, so an empty selection means that both were converted.
        // That is also why files are selected afresh before each run below.
        EXPECT_EQ(Selected(), QStringList());
        const QByteArray golden = Comparable(ReadBytes(ConversionFixture("lumivane6.dat.expected")));
        EXPECT_EQ(Comparable(ReadBytes(out + "lumivane6.dat")), golden);
        EXPECT_EQ(Comparable(ReadBytes(out + "run.1.dat")), golden); // only the last extension is replaced
        // Comparable blanks the DataSource line, so the comparison above cannot tell whose path
        // the header gives. This looks at the bytes as written.
        EXPECT_TRUE(
            ReadBytes(out + "run.1.dat").contains("DataSource=" + folder.Source("run.1.raw").toLatin1()));
        ASSERT_FALSE(user.progressCalls().empty());
        EXPECT_EQ(user.progressCalls().front().caption, "Saving Calibrated Data");
        EXPECT_FALSE(user.progressVisible());

        ChooseDecimal();
        // Files of two sensor families go in one batch here, which decimal conversion allows
        // because it uses no calibration file.
        Select({"acorvo.raw", "lumivane6.raw"});
        form->ProcessButton_Click();
        EXPECT_EQ(user.messages(), QStringList());
        // Decimal outputs are compared byte for byte, without Comparable.
        EXPECT_EQ(ReadBytes(out + "acorvo.dec"), ReadBytes(ConversionFixture("acorvo.dec.expected")));
        EXPECT_EQ(ReadBytes(out + "lumivane6.dec"), ReadBytes(ConversionFixture("lumivane6.dec.expected")));
        ClickButton(Button("HouseCheck"));
        EXPECT_FALSE(Find<QCheckBox>("HouseCheck")->isChecked());
        Select({"lumivane6.raw"});
        user.QueueAnswers({AnswerYes}); // it replaces the file just made
        form->ProcessButton_Click();
        EXPECT_EQ(ReadBytes(out + "lumivane6.dec"),
                  ReadBytes(ConversionFixture("lumivane6.nohk.dec.expected")));
        EXPECT_EQ(user.progressCalls().back().kind, FakeUserServices::ProgressCall::Hide);
        // The next round starts with a new dialog and empty records. Without the clearing, its
        // check of the first progress call would see the call of this round.
        form.reset();
        user.ClearRecords();
    }
}

TEST_F(ProcessFilesFormTest, RefusesToStartWithEachInputProblemAndSendsTheUserToTheBox)
{
    // One way to spoil an otherwise complete set of inputs. The step in prepare runs on an open
    // dialog with one file selected, so the expected message has a single cause. A null focused
    // means that no text box is to blame, and the focus is not checked; selected tells whether the
    // box's whole text should be marked for retyping, which an empty box cannot show.
    struct Case {
        const char* what;
        std::function<void(ProcessFilesFormTest&)> prepare;
        const char* message;
        const char* focused;
        bool selected;
    };
    const Case cases[] = {
        {"source missing",
         [](ProcessFilesFormTest& t) { t.Text("SourceFileText")->setText("/no/such/folder/"); },
         "Cannot proceed, because the source directory does not exists.", "SourceFileText", true},
        {"destination missing",
         [](ProcessFilesFormTest& t) { t.ToDestination(t.folder.DestinationFolder() + "gone/"); },
         "Cannot proceed, because the desination directory does not exists.", "DatFileText", true},
        {"no calibration file", [](ProcessFilesFormTest& t) { t.Text("CalFileText")->setText(""); },
         "Cannot proceed, because no calibration file is specified.", "CalFileText", false},
        {"calibration file missing",
         [](ProcessFilesFormTest& t) { t.Text("CalFileText")->setText(t.folder.Source("none.cal")); },
         "Cannot proceed, because the specified calibration file does not exist or is of an unknown type.",
         "CalFileText", true},
        {"nothing selected", [](ProcessFilesFormTest& t) { t.List()->clearSelection(); },
         "You must select some files from the list to specify those you wish to process.", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        Select({"lumivane6.raw"});
        c.prepare(*this);
        form->ProcessButton_Click();
        EXPECT_EQ(user.messages(), QStringList{c.message});
        if (c.focused) {
            QLineEdit* box = Text(c.focused);
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(box->selectedText(), c.selected ? box->text() : QString());
        }
        // A refusal has to come before any work: no output is there and the progress display was
        // never called.
        EXPECT_FALSE(QFileInfo::exists(folder.Source("lumivane6.dat")));
        EXPECT_TRUE(user.progressCalls().empty());
        form.reset();
        user.ClearRecords();
    }
}

TEST_F(ProcessFilesFormTest, AsksOnceBeforeReplacingFilesAndConvertsNothingOnCancel)
{
    // This is the one output that exists beforehand, which gives the "1 of the 3" in the question.
    WriteBytes(folder.Destination("run.1.dec"), "an older output");
    Open();
    ChooseDecimal();
    ToDestination(folder.DestinationFolder());
    Select({"acorvo.raw", "lumivane6.raw", "run.1.raw"});
    user.QueueAnswers({AnswerCancel});
    form->ProcessButton_Click();
    ASSERT_EQ(user.questions().size(), 1u);
    const FakeUserServices::Question& question = user.questions().front();
    EXPECT_EQ(question.text, "1 of the 3 files you selected will overwrite existing data files. "
                             "Do you wish to overwrite them?");
    EXPECT_EQ(question.captions, QStringList({"Overwrite", "", "Cancel"}));
    EXPECT_EQ(question.defaultAnswer, AnswerCancel);
    EXPECT_TRUE(question.centreOnOwner);
    EXPECT_EQ(ReadBytes(folder.Destination("run.1.dec")), "an older output");
    EXPECT_FALSE(QFileInfo::exists(folder.Destination("acorvo.dec")));
    // Cancel leaves the selection alone, so the second click below needs no new Select.
    EXPECT_EQ(Selected().size(), 3);

    // AnswerYes stands for the button captioned "Overwrite". The records are not cleared in
    // between, so the count of two below is the cancelled question and this one.
    user.QueueAnswers({AnswerYes});
    form->ProcessButton_Click();
    EXPECT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(ReadBytes(folder.Destination("run.1.dec")),
              ReadBytes(ConversionFixture("lumivane6.dec.expected")));
    EXPECT_EQ(Selected(), QStringList());
}

TEST_F(ProcessFilesFormTest, AFileThatWouldBecomeItsOwnOutputIsNamedAndLeftSelected)
{
    const QByteArray before = ReadBytes(folder.Source("old.dat"));
    Open();
    // Both the filter and the default pattern keep old.dat out of the list, so both are changed
    // before it can be selected.
    ClickButton(Button("FilterFilesCheck"));
    Type(Find<QComboBox>("Combo1"), "*.*");
    // Calibrated output takes the source's name with the extension .dat, and the destination is
    // the source folder here. So lumivane6.raw gives lumivane6.dat, while old.dat would be written
    // over itself.
    Select({"lumivane6.raw", "old.dat"});
    form->ProcessButton_Click();
    EXPECT_TRUE(user.questions().empty()); // old.dat exists, but it is no output
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages().front().contains("old.dat"));
    EXPECT_EQ(ReadBytes(folder.Source("old.dat")), before);
    EXPECT_TRUE(QFileInfo::exists(folder.Source("lumivane6.dat")));
    EXPECT_EQ(Selected(), QStringList{"old.dat"});
}

TEST_F(ProcessFilesFormTest, StopInTheSecondOfFourLeavesTheFirstDeselectedAndTheRestSelected)
{
    // With one thread the files are converted in list order, so Stop in the second is sure to find
    // the first done and the last two not begun.
    Open(1);
    ChooseDecimal();
    ToDestination(folder.DestinationFolder());
    const QStringList four{"acorvo.raw", "lumivane6.raw", "nerio2.raw", "run.1.raw"};
    Select(four);
    user.PressStopAtProgressMessage(folder.Destination("lumivane6.dec"));
    form->ProcessButton_Click();
    EXPECT_EQ(Selected(), four.mid(1));
    EXPECT_EQ(ReadBytes(folder.Destination("acorvo.dec")),
              ReadBytes(ConversionFixture("acorvo.dec.expected")));
    // Stop came before its first line was converted: the heading alone.
    EXPECT_EQ(ReadBytes(folder.Destination("lumivane6.dec")),
              FirstLines(ReadBytes(ConversionFixture("lumivane6.dec.expected")), 1));
    EXPECT_FALSE(QFileInfo::exists(folder.Destination("nerio2.dec")));
    EXPECT_FALSE(QFileInfo::exists(folder.Destination("run.1.dec")));
    EXPECT_FALSE(user.progressVisible());
    // The three numbers account for the whole selection: 1 converted, 1 cut short and 2 not
    // converted make 4.
    EXPECT_EQ(ResultText(),
              "1 of 4 files converted.  lumivane6.dec holds only the lines converted before Stop.  "
              "Stop left 2 of them unconverted.");
    EXPECT_TRUE(Button("ProcessButton")->isEnabled());
    EXPECT_TRUE(List()->isEnabled());
}

// Stop, or Close, while three casts convert side by side, after the first of
// four has been converted: the second keeps the lines converted before Stop,
// the third keeps its earlier output, the fourth leaves no file, and the list
// keeps the three selected.
TEST_F(ProcessFilesFormTest, StopWhileFilesConvertSideBySideKeepsTheFirstUnfinishedOneAndTheRestSelected)
{
    const QStringList casts{"stop1.raw", "stop2.raw", "stop3.raw", "stop4.raw"};
    // The first cast is short because it has to be finished before the stop. The others run far
    // past the 300 raw lines at which the second is cut, so a partial output cannot be taken for a
    // whole one.
    const int records[] = {40, 3000, 3000, 3000};
    for (int i = 0; i < casts.size(); ++i)
        WriteBytes(folder.Source(casts[i]), GeneratedCast(1000 * i, records[i]));
    const QString whole = folder.DestinationFolder() + "whole/";
    ASSERT_TRUE(QDir().mkpath(whole));
    // Whole outputs are needed of the first two casts only: the third is compared with its earlier
    // output, and the fourth must leave none. They are made by the converter itself, with a token
    // nobody cancels.
    for (const QString& cast : casts.mid(0, 2)) {
        ASSERT_EQ(ConvertRawToDecimal(folder.Source(cast), whole + QFileInfo(cast).baseName() + ".dec",
                                      CancellationToken(), false, true)
                      .error,
                  ConversionOk);
    }
    const QByteArray earlier = "an earlier output\r\n";

    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "Close" : "Stop");
        const QString out = folder.DestinationFolder() + (close ? "close/" : "stop/");
        ASSERT_TRUE(QDir().mkpath(out));
        WriteBytes(out + "stop3.dec", earlier);
        // Three threads let stop2, stop3 and stop4 be under way at the same time; the gate below
        // is given their indices in casts, 1 to 3, and 0 for stop1. With fewer threads the three
        // could not all be in conversion together.
        Open(3);
        ChooseDecimal();
        ToDestination(out);
        Select(casts);
        StopGate::Stopper stopper = [](const CancellationToken& stop) { stop.Cancel(); };
        if (close) {
            // The click waits for the dialog's thread, which runs its events
            // while the batch converts.
            stopper = [this](const CancellationToken&) {
                // Widgets may be touched only on the thread that owns them, so the click is posted
                // to the dialog's event loop instead of being made from the conversion that calls
                // the stopper.
                QMetaObject::invokeMethod(
                    form.get(), [this] { ClickButton(Button("Cancel_Button")); }, Qt::QueuedConnection);
            };
        }
        StopGate gate({1, 2, 3}, {0}, stopper);
        form->SetFileConversion(gate.Conversion());
        // Answers the question about stop3.dec, the one output that already exists in this folder.
        user.QueueAnswers({AnswerYes});
        form->ProcessButton_Click();

        EXPECT_TRUE(gate.AllArrived());
        EXPECT_EQ(user.messages(), QStringList());
        EXPECT_EQ(ResultText(),
                  "1 of 4 files converted.  stop2.dec holds only the lines converted before Stop."
                  "  Stop left 2 of them unconverted.");
        EXPECT_EQ(Selected(), casts.mid(1));
        EXPECT_EQ(ReadBytes(out + "stop1.dec"), ReadBytes(whole + "stop1.dec"));
        // The heading, and the records of the first 300 raw lines.
        EXPECT_EQ(ReadBytes(out + "stop2.dec"),
                  FirstLines(ReadBytes(whole + "stop2.dec"), 1 + 300 - CastHeaderLines));
        // The user agreed to the replacement, yet the old bytes remain: a stopped conversion that
        // is not the first unfinished one does not touch the output that was there.
        EXPECT_EQ(ReadBytes(out + "stop3.dec"), earlier);
        EXPECT_FALSE(QFileInfo::exists(out + "stop4.dec"));
        // Hidden files are listed as well, so a temporary file left behind under a name with a
        // leading dot would fail this.
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"stop1.dec", "stop2.dec", "stop3.dec"}));
        EXPECT_FALSE(user.progressVisible());
        EXPECT_EQ(form->isVisible(), !close);
        if (!close) {
            EXPECT_TRUE(Button("ProcessButton")->isEnabled());
            EXPECT_TRUE(List()->isEnabled());
            EXPECT_EQ(LayoutFaults(form.get()).join(u'\n').toStdString(), "");
            EXPECT_FALSE(SaveFormPicture(form.get(), "ProcessFilesForm_stopped_run").isEmpty());
        }
        form.reset();
        user.ClearRecords();
    }
}

TEST_F(ProcessFilesFormTest, AFailedFileIsToldAndStaysSelectedWhileTheOthersConvert)
{
    // The output's name is taken by a folder, so that file cannot be written.
    ASSERT_TRUE(QDir().mkpath(folder.Destination("lumivane6.dec")));
    Open();
    ChooseDecimal();
    ToDestination(folder.DestinationFolder());
    Select({"acorvo.raw", "lumivane6.raw", "run.1.raw"});
    form->ProcessButton_Click();
    // A folder is no file the batch would replace: it asks nothing.
    EXPECT_TRUE(user.questions().empty());
    EXPECT_EQ(user.messages(), QStringList{folder.Destination("lumivane6.dec") +
                                           " is a folder, not a file: nothing was written."});
    EXPECT_EQ(Selected(), QStringList{"lumivane6.raw"});
    // run.1.raw comes after the failing file in the list, so its output shows that a failure does
    // not end the batch.
    EXPECT_TRUE(QFileInfo::exists(folder.Destination("run.1.dec")));
    // The dialog says what the batch came to.
    EXPECT_EQ(ResultText(), "2 of 3 files converted.  Not converted: lumivane6.raw.");
}

TEST_F(ProcessFilesFormTest, AReadOnlyDestinationFailsEveryFileAndKeepsThemSelected)
{
    const QString locked = folder.DestinationFolder() + "locked/";
    ASSERT_TRUE(QDir().mkpath(locked));
    // Without the owner's write permission the folder can still be entered and listed, but no file
    // can be created in it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The conversions' threads start from this one, without the capabilities.
    const PermissionsBindingRoot bindingRoot;
    // Where writing succeeds in spite of the permissions, the failure this test needs cannot be
    // brought about, so it is skipped rather than failed.
    if (!WritingIsRefused(locked))
        GTEST_SKIP() << bindingRoot.NotRefusedText();
    Open();
    ChooseDecimal();
    ToDestination(locked);
    Select({"acorvo.raw", "lumivane6.raw"});
    form->ProcessButton_Click();
    // Up to four threads convert, yet the messages are expected in list order, not in the order
    // the failures happened.
    EXPECT_EQ(user.messages(),
              QStringList({locked + "acorvo.dec was not written: the folder is read-only.",
                           locked + "lumivane6.dec was not written: the folder is read-only."}));
    EXPECT_EQ(Selected(), QStringList({"acorvo.raw", "lumivane6.raw"}));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ProcessFilesFormTest, BrowseButtonsFillTheBoxesAndRememberTheFolders)
{
    const QString other = folder.DestinationFolder() + "other";
    ASSERT_TRUE(QDir().mkpath(other));
    Open();
    // Source: the box's folder is where the browser starts; same location copies it.
    user.QueueFolders({folder.DestinationFolder().chopped(1), ""});
    // The folder was queued without its final slash, and the box shows it with one: the dialog
    // adds it. The remembered folders are joined with file names as they stand, so they need it
    // too.
    ClickButton(Button("BrowseSourceButton"));
    EXPECT_EQ(Text("SourceFileText")->text(), folder.DestinationFolder());
    EXPECT_EQ(Text("DatFileText")->text(), folder.DestinationFolder());
    EXPECT_EQ(OpenPath, folder.DestinationFolder());
    ClickButton(Button("BrowseSourceButton")); // cancelled: nothing changes
    EXPECT_EQ(Text("SourceFileText")->text(), folder.DestinationFolder());
    // The second start is the folder the first browse put in the box, so the browser follows the
    // box and not the folder the dialog opened with.
    EXPECT_EQ(user.folderStarts(), QStringList({folder.SourceFolder(), folder.DestinationFolder()}));

    // Destination: a chosen folder unticks same location.
    user.QueueFolders({other});
    ClickButton(Button("BrowseDestinationButton"));
    EXPECT_FALSE(Find<QCheckBox>("SaveToSourceCheck")->isChecked());
    EXPECT_TRUE(Text("DatFileText")->isEnabled());
    EXPECT_EQ(Text("DatFileText")->text(), other + "/");
    EXPECT_EQ(SavePath, other + "/");
    // Ticking it again copies the source and disables the box; typing a
    // source then carries over.
    ClickButton(Button("SaveToSourceCheck"));
    EXPECT_EQ(Text("DatFileText")->text(), folder.DestinationFolder());
    EXPECT_FALSE(Text("DatFileText")->isEnabled());
    Text("SourceFileText")->setText(folder.SourceFolder());
    EXPECT_EQ(Text("DatFileText")->text(), folder.SourceFolder());
    EXPECT_EQ(OpenPath, folder.DestinationFolder()); // typing changes no remembered folder

    // A start folder that no longer exists falls back to its parent.
    Text("SourceFileText")->setText(folder.SourceFolder() + "gone");
    user.QueueFolders({""});
    ClickButton(Button("BrowseSourceButton"));
    // "gone" does not exist below the source folder, so the browser starts one level up, in the
    // source folder itself.
    EXPECT_EQ(user.folderStarts().last(), folder.SourceFolder());

    // The calibration file.
    Text("SourceFileText")->setText(folder.SourceFolder());
    const QString cal = ConversionFixture("acorvo.cal");
    user.QueueFilesToOpen({cal});
    ClickButton(Button("BrowseCalFileButton"));
    ASSERT_EQ(user.fileRequests().size(), 1u);
    EXPECT_EQ(user.fileRequests().front().title, "Select Calibration File");
    EXPECT_EQ(Text("CalFileText")->text(), cal);
    EXPECT_EQ(OpenCalPath, QFileInfo(cal).absolutePath() + "/");
    // The new calibration fits another sensor, so the list is read again without a further action
    // by the user.
    EXPECT_EQ(Listed(), QStringList{"acorvo.raw"});
}

TEST_F(ProcessFilesFormTest, ClosingRestoresTheSameSettingsOnReopening)
{
    Open();
    ChooseDecimal();
    ClickButton(Button("HouseCheck"));
    Type(Find<QComboBox>("Combo1"), "*.*");
    ToDestination(folder.DestinationFolder() + "typed/");
    Text("CalFileText")->setText("/cal/typed.cal");
    Select({"lumivane6.raw"});
    // A size unlike the one the dialog opened with; otherwise the check after reopening would pass
    // even if no size were stored.
    form->resize(form->width() + 40, form->height() + 60);
    const QSize size = form->size();
    ClickButton(Button("Cancel_Button"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(SavePath, folder.DestinationFolder()); // only the browse buttons change it

    Open();
    EXPECT_TRUE(Find<QRadioButton>("ProcessOptionButton_1")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("HouseCheck")->isChecked());
    EXPECT_EQ(Find<QComboBox>("Combo1")->currentText(), "*.*");
    EXPECT_FALSE(Find<QCheckBox>("SaveToSourceCheck")->isChecked());
    EXPECT_EQ(Text("DatFileText")->text(), folder.DestinationFolder() + "typed/");
    // Open passes the window's calibration file to the constructor again, but the text stored at
    // closing wins over it, even though it names a file the test never made.
    EXPECT_EQ(Text("CalFileText")->text(), "/cal/typed.cal");
    EXPECT_EQ(form->size(), size);
    EXPECT_EQ(Selected(), QStringList()); // the list is not stored
}

TEST_F(ProcessFilesFormTest, CloseDuringABatchStopsItAndClosesOnceItHasEnded)
{
    QByteArray cast = ReadBytes(folder.Source("lumivane6.raw"));
    // Cuts out the first data line with its CR: from "*D" up to and including the next '\r'. With
    // "*D" at 100 and the CR at 130 the length is 130 - 100 + 1 = 31. Keeping the CR makes the
    // repeated copies separate lines.
    const QByteArray record =
        cast.mid(cast.indexOf("*D"), cast.indexOf('\r', cast.indexOf("*D")) - cast.indexOf("*D") + 1);
    cast += record.repeated(1000);
    for (const char* name : {"long1.raw", "long2.raw", "long3.raw", "long4.raw"})
        WriteBytes(folder.Source(name), cast);
    Open(4);
    ChooseDecimal();
    ToDestination(folder.DestinationFolder());
    Select({"long1.raw", "long2.raw", "long3.raw", "long4.raw"});
    // Both are set inside the queued call, which runs while ProcessButton_Click has not yet
    // returned. They start as false, so the checks below also fail if that call never ran.
    bool inputsDisabled = false;
    bool stillOpen = false;
    // Close is clicked while the first file is held in its conversion, so the
    // batch is surely running, however busy the machine; the click comes on
    // the dialog's thread, which runs its events while the batch converts.
    StopGate gate({0}, {}, [&](const CancellationToken&) {
        QMetaObject::invokeMethod(
            form.get(),
            [&] {
                // During a batch the inputs are locked but the close button stays usable, since it
                // is the way to end the batch from the dialog.
                inputsDisabled = !Button("ProcessButton")->isEnabled() && !List()->isEnabled() &&
                                 !Text("SourceFileText")->isEnabled() && Button("Cancel_Button")->isEnabled();
                ClickButton(Button("Cancel_Button"));
                // Read straight after the click, while the batch still runs: the click asks for
                // the stop, and the dialog closes once the conversions have ended.
                stillOpen = form->isVisible();
            },
            Qt::QueuedConnection);
    });
    form->SetFileConversion(gate.Conversion());
    form->ProcessButton_Click();
    EXPECT_TRUE(gate.AllArrived());
    EXPECT_TRUE(inputsDisabled);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(form->isVisible());
    // The file held when Close came keeps what it converted before; the
    // others, converted meanwhile or not, are told as such.
    EXPECT_TRUE(ResultText().contains("long1.dec holds only the lines converted before Stop."))
        << ResultText().toStdString();
    EXPECT_FALSE(user.progressVisible());
}

TEST_F(ProcessFilesFormTest, TheMenuEntryShowsOneDialog)
{
    ProcessFilesForm* first = ShowProcessFilesForm(Window(0).CurrentCalFile);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    // A second request while the dialog is open returns the same object instead of building
    // another.
    EXPECT_EQ(ShowProcessFilesForm(Window(0).CurrentCalFile), first);
    first->close();
    // Deletes the closed dialog now if its deletion is pending. The fixture's form does not own
    // it, so it could otherwise live on into the next test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The first opening stands centred on the screen, wholly on it; later
// openings come back where the dialog was closed.
TEST_F(ProcessFilesFormTest, TheFirstOpeningIsCentredAndLaterOnesComeBackWhereItWasClosed)
{
    QPointer<ProcessFilesForm> first = ShowProcessFilesForm(Window(0).CurrentCalFile);
    ASSERT_TRUE(first);
    // The window system adds the frame when it shows the window, so the frame's geometry is read
    // after the wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    const QRect free = first->screen()->availableGeometry();
    const QRect frame = first->frameGeometry();
    EXPECT_TRUE(free.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // Centres are whole pixels: across a screen from 0 to 1919 the centre is 959, half a pixel
    // off. Exact equality cannot be asked for, so a few pixels are allowed.
    EXPECT_LE(std::abs(frame.center().x() - free.center().x()), 8);
    EXPECT_LE(std::abs(frame.center().y() - free.center().y()), 8);

    // Well away from the centre, so a dialog that was merely centred again would not pass for one
    // that came back.
    const QPoint left = free.topLeft() + QPoint(30, 40);
    first->move(left);
    first->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pointer turns null when the dialog is destroyed. This makes sure that the next call
    // builds a new dialog, whose position has to come from what was stored, and does not hand back
    // the first.
    ASSERT_FALSE(first);
    QPointer<ProcessFilesForm> again = ShowProcessFilesForm(Window(0).CurrentCalFile);
    ASSERT_TRUE(again);
    // For a window both move and pos refer to the corner of the frame, so the two can be compared
    // without allowing for the title bar.
    EXPECT_EQ(again->pos(), left);
    again->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
