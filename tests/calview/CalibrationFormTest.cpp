// The calibration viewer driven through its controls, as the user works it:
// what each model shows, the channel selector, editing behind the lock, and
// what "OK", "Close", "Save As...", "Select..." and "Compare..." leave in the
// calibration the viewer was given.

#include "calview/forms/CalibrationForm.h"

#include "CalviewFixtures.h"
#include "calview/CalViewerCommands.h"
#include "calview/CalendarTexts.h"
#include "calview/forms/ChannelSpinner.h"
#include "support/ClickButton.h"
#include "support/FakeUserServices.h"
#include "support/ModalDriver.h"
#include "util/DateUtils.h"
#include "util/PathUtils.h"
#include "util/SettingsStore.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The main window behind the viewer, as far as the viewer asks it anything.
class FakeWindowCommands : public CalViewerCommands {
public:
    // Stands for the work the real window would do during the call. It runs inside the click on
    // the viewer's button, so what it changes in the calibration is in place before the viewer
    // carries on.
    std::function<void()> onSelect;
    std::function<void()> onSave;
    int selects = 0;
    int saves = 0;

    // The call is counted whether or not a callback is set. An empty onSelect must be skipped,
    // since calling an empty std::function throws; left empty, it plays a user who backs out of
    // the choice.
    void SelectCalibration() override
    {
        ++selects;
        if (onSelect)
            onSelect();
    }
    void SaveCalibration() override
    {
        ++saves;
        if (onSave)
            onSave();
    }
};

// Every test gets a new fixture object, so the fake user services in m_user exist before the test
// body opens a form and outlive the forms held in its local variables.
class CalibrationFormTest : public ::testing::Test {
protected:
    // Closing a viewer stores its position in the settings, so they are emptied before each test
    // to keep one test's windows from affecting the next.
    void SetUp() override { ClearAllSettings(); }

    // Shows the form and waits until it is on screen, so that key presses and clicks reach a live
    // window. The check is an EXPECT because the ASSERT macros return without a value and cannot
    // be used in a function that returns one. Without commands the form has no window behind it,
    // which suits tests that press neither "Select..." nor "Save As...".
    std::unique_ptr<CalibrationForm> Open(const std::shared_ptr<CalibrationDataClass>& source,
                                          CalViewerCommands* commands = nullptr)
    {
        auto form = std::make_unique<CalibrationForm>(source, commands);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    // Loads the file anew on each call, so edits confirmed in one case never reach the next one.
    static std::shared_ptr<CalibrationDataClass> Fixture(const QString& name)
    {
        return std::make_shared<CalibrationDataClass>(LoadCalFixture(name));
    }
    static QLineEdit* Box(const QWidget* form, const QString& name)
    {
        auto* box = form->findChild<QLineEdit*>(name);
        EXPECT_NE(box, nullptr) << name.toStdString();
        return box;
    }
    static QString Text(const QWidget* form, const QString& name) { return Box(form, name)->text(); }
    static QString Label(const QWidget* form, const QString& name)
    {
        return form->findChild<QLabel*>(name)->text();
    }
    static QTabWidget* Tabs(const QWidget* form) { return form->findChild<QTabWidget*>("SSTab"); }
    static void ShowTab(const QWidget* form, int tab) { Tabs(form)->setCurrentIndex(tab); }
    // Looks the control up as QAbstractButton, the common base of push, tool and radio buttons, so
    // one helper serves "OK", the lock and the offset options.
    static void Click(const QWidget* form, const QString& name)
    {
        ClickButton(form->findChild<QAbstractButton*>(name));
    }
    // Typing over what the box shows, as a person would.
    static void Type(QLineEdit* box, const QString& text)
    {
        // Delete empties the box before the first character, so the box passes through every
        // partial text: "40000" is seen as 4, 40, 400 and so on. Key presses also raise
        // QLineEdit's textEdited signal, which setText() does not.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // This flips the lock rather than setting it: EditCheck is checked while locked, which is how
    // a viewer opens, so the first call unlocks and a second would lock again.
    static void Unlock(const QWidget* form) { Click(form, "EditCheck"); }
    // Asks isHidden() and not isVisible(), because a box on a tab that is not in front is
    // invisible without having been hidden itself. A control that does not exist counts as not
    // shown.
    static bool Shown(const QWidget* form, const QString& name)
    {
        const auto* control = form->findChild<QWidget*>(name);
        return control && !control->isHidden();
    }

    FakeUserServices m_user;
};

TEST_F(CalibrationFormTest, OpensOnTheGeneralTabWithTheCalibrationsSource)
{
    // A calibration with only its device type set has no file behind it, so the title names the
    // model, the path is empty and the depth reads "unknown".
    auto fromSensor = std::make_shared<CalibrationDataClass>();
    fromSensor->DeviceType = DeviceLumivane6;
    auto form = Open(fromSensor);
    EXPECT_EQ(form->windowTitle(), "Calibration Loaded from Lumivane-6");
    EXPECT_EQ(Text(form.get(), "FileBox"), "Loaded from Instrument");
    EXPECT_EQ(Text(form.get(), "PathBox"), QString());
    EXPECT_EQ(Label(form.get(), "MaxDepthBox"), "unknown");
    EXPECT_EQ(Tabs(form.get())->currentIndex(), 0);
    // Checked means locked, hence the read-only gain box on the next line.
    EXPECT_TRUE(form->findChild<QToolButton*>("EditCheck")->isChecked());
    EXPECT_TRUE(Box(form.get(), "GainBox_0")->isReadOnly());
    EXPECT_EQ(Text(form.get(), "Channel_Num"), "1");
    // The calibration itself is marked as being edited for as long as a viewer is open on it; OK
    // and Close both clear the mark.
    EXPECT_TRUE(fromSensor->Editing);

    const auto fromFile = Fixture("lumivane6.cal");
    auto second = Open(fromFile);
    EXPECT_EQ(second->windowTitle(), "lumivane6.cal");
    EXPECT_EQ(Text(second.get(), "PathBox"), GetFolder(CalFixturePath("lumivane6.cal")));
    EXPECT_EQ(Label(second.get(), "MaxDepthBox"), " 200 m");
    EXPECT_EQ(Label(second.get(), "CalTimeBox"), CalTimeText(fromFile->CalTime));
    EXPECT_EQ(second->findChild<QPlainTextEdit*>("CommentBox")->toPlainText(), "Deck unit, spare head");
    EXPECT_EQ(Text(second.get(), "ModelBox"), "Lumivane-6");
}

// Each box has its control, captioned as its row says (the comment's
// caption stands above a note of its own).
TEST_F(CalibrationFormTest, EveryBoxOfTheCalibrationHasItsCaptionedControl)
{
    auto form = Open(Fixture("acorvo.cal"));
    // Maps each control to the text of the label that names it as its buddy. Labels without a
    // buddy, such as plain notes, are left out, so a control with no caption of its own yields an
    // empty string and fails the comparison below.
    QHash<const QWidget*, QString> captions;
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        if (label->buddy())
            captions.insert(label->buddy(), label->text());
    }
    // All label texts, needed for the comment box alone: its caption is only required to exist
    // somewhere on the form, not to be tied to the control.
    QStringList labels;
    for (const QLabel* label : form->findChildren<QLabel*>())
        labels << label->text();
    for (const CalViewerBox& box : CalViewerBoxes()) {
        SCOPED_TRACE(box.name.toStdString());
        const auto* control = form->findChild<QWidget*>(box.name);
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(box.caption.isEmpty());
        if (box.name == QLatin1String("CommentBox"))
            EXPECT_TRUE(labels.contains(box.caption));
        else
            EXPECT_EQ(captions.value(control), box.caption);
    }
}

TEST_F(CalibrationFormTest, TabsAndBoxesFollowTheModel)
{
    // One row per model. The tabs are listed in index order, so {1, 0, 0, 0, 1} for nerio4.cal
    // means that only the first and the last are offered. The options are the three offset kinds,
    // of which the third appears for lumivane6.cal alone.
    struct Case {
        const char* file; // "" for an empty calibration
        std::array<bool, 5> tabs;
        const char* backscatter;
        bool selector;
        std::array<bool, 3> options;
        bool depthCoefficients, absorption, nominalReference;
    };
    const Case cases[] = {
        {"lumivane6.cal", {1, 1, 1, 0, 0}, "Backscatter/fluor.", true, {1, 1, 1}, false, false, true},
        {"lumivane4.cal", {1, 1, 1, 0, 0}, "Backscattering", true, {1, 1, 0}, false, false, true},
        {"lumivane2.cal", {1, 1, 1, 0, 0}, "Backscatter/fluor.", true, {1, 1, 0}, false, false, true},
        {"acorvo.cal", {1, 1, 1, 1, 0}, "Backscattering", false, {0, 0, 0}, true, true, false},
        {"ccorvo.cal", {1, 1, 1, 1, 0}, "Backscattering", false, {0, 0, 0}, true, false, false},
        {"nerio4.cal", {1, 0, 0, 0, 1}, "Backscattering", false, {0, 0, 0}, false, false, false},
        {"", {1, 1, 1, 1, 0}, "Backscattering", false, {0, 0, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto form = Open(*c.file ? Fixture(c.file) : std::make_shared<CalibrationDataClass>());
        for (int tab = 0; tab < 5; ++tab)
            EXPECT_EQ(Tabs(form.get())->isTabVisible(tab), c.tabs[tab]) << "tab " << tab;
        EXPECT_EQ(Tabs(form.get())->tabText(1), c.backscatter);
        EXPECT_EQ(Shown(form.get(), "Channel_Num"), c.selector);
        EXPECT_EQ(Shown(form.get(), "UpDown1"), c.selector);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Shown(form.get(), "OffsetOption_" + QString::number(k)), c.options[k]) << k;
        EXPECT_EQ(Shown(form.get(), "KDepth_Thresh_Box"), c.depthCoefficients);
        EXPECT_EQ(Shown(form.get(), "Chi_box_1"), c.absorption);
        EXPECT_EQ(Shown(form.get(), "BetaPureBox"), c.absorption);
        EXPECT_EQ(Shown(form.get(), "RNomBox"), c.nominalReference);
        // These two boxes stay hidden for every model in the table, unlike Chi_box_1 and
        // BetaPureBox, which appear for acorvo.cal.
        EXPECT_FALSE(Shown(form.get(), "Chi_box_0"));
        EXPECT_FALSE(Shown(form.get(), "APureBox"));
        // Models without a channel selector still have a current channel, the first, so code that
        // indexes by it needs no special case.
        EXPECT_EQ(form->CurrentChannel(), 0);
    }
}

TEST_F(CalibrationFormTest, TheChannelBoxSpinnerAndArrowKeysChooseTheChannel)
{
    const auto source = Fixture("lumivane4.cal");
    auto form = Open(source);
    ShowTab(form.get(), 1);
    QLineEdit* channel = Box(form.get(), "Channel_Num");
    struct Typed {
        const char* text;
        const char* shown;
        int chosen;
    };
    // The box counts channels from 1 and CurrentChannel() from 0, so "3" chooses 2. Anything below
    // 1 or not a number falls back to channel 1, and "12" is cut to 4, the last channel of this
    // file. The corrected number is written back into the box.
    const Typed typed[] = {{"3", "3", 2}, {"0", "1", 0}, {"-3", "1", 0}, {"abc", "1", 0}, {"12", "4", 3}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        channel->setText(t.text);
        EXPECT_EQ(channel->text(), t.shown);
        EXPECT_EQ(form->CurrentChannel(), t.chosen);
        EXPECT_EQ(Text(form.get(), "ChanNameBox"), source->name(t.chosen));
    }

    // From channel 2, Up leads to 3 (index 2) and two Downs lead to 1 (index 0).
    channel->setText("2");
    QTest::keyClick(channel, Qt::Key_Up);
    EXPECT_EQ(channel->text(), "3");
    EXPECT_EQ(form->CurrentChannel(), 2);
    QTest::keyClick(channel, Qt::Key_Down);
    QTest::keyClick(channel, Qt::Key_Down);
    EXPECT_EQ(form->CurrentChannel(), 0);

    auto* spinner = form->findChild<ChannelSpinner*>("UpDown1");
    ClickButton(spinner->UpButton());
    EXPECT_EQ(form->CurrentChannel(), 1);
    EXPECT_EQ(channel->text(), "2");
    // Starting at channel 2, two presses reach channel 4 and the other three must leave it there,
    // without wrapping round to 1. The single Down that follows lands on 3, which shows that the
    // surplus presses were not counted.
    for (int i = 0; i < 5; ++i)
        ClickButton(spinner->UpButton());
    EXPECT_EQ(form->CurrentChannel(), 3);
    EXPECT_EQ(channel->text(), "4");
    ClickButton(spinner->DownButton());
    EXPECT_EQ(form->CurrentChannel(), 2);
}

TEST_F(CalibrationFormTest, AFluorescenceChannelShowsAScaleFactorAndNoSigmas)
{
    struct Case {
        const char* file;
        const char* channel;
        bool fluorescence;
    };
    // Being a fluorescence channel depends on model and number together: 7 and 8 on a Lumivane-6,
    // 3 on a Lumivane-2, while channel 6 or 2 of the same files, just before them, are
    // backscattering channels and keep their sigma boxes.
    const Case cases[] = {{"lumivane6.cal", "7", true},  {"lumivane6.cal", "8", true},
                          {"lumivane6.cal", "6", false}, {"lumivane2.cal", "3", true},
                          {"lumivane2.cal", "2", false}, {"lumivane4.cal", "4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 channel %2").arg(c.file, c.channel).toStdString());
        auto form = Open(Fixture(c.file));
        Box(form.get(), "Channel_Num")->setText(c.channel);
        EXPECT_EQ(Label(form.get(), "bbBetaLabel"), c.fluorescence ? "Fl Scale Factor" : "bb/Beta");
        for (const char* name : {"SigmaExpBox", "SigmaBox_0", "SigmaBox_2", "MuRhoBox"})
            EXPECT_EQ(Shown(form.get(), name), !c.fluorescence) << name;
        EXPECT_TRUE(Shown(form.get(), "Beta2bbBox"));
    }
}

// A channel whose gains follow another channel's (a Lumivane-6's virtual
// channel follows the receiver it shares, a Lumivane-2's third channel its
// second) shows them read-only even with the lock open, and says which
// channel they follow; a text put into such a box goes nowhere, and OK
// leaves the gains worked out, nothing typed.
TEST_F(CalibrationFormTest, AFollowersGainsAreShownNotTyped)
{
    struct Case {
        const char* file;
        const char* channel;
        const char* note; // "" when the gains are the channel's own
        const char* gain3;
    };
    // Following is not always plain copying: channel 7 of lumivane6.cal shows 100.034 for gain 3
    // where channel 4, which it follows, has 10.0034. In lumivane2.cal channels 3 and 2 both show
    // 100.34.
    const Case cases[] = {
        {"lumivane6.cal", "7", "Gains follow channel 4", "100.034"},
        {"lumivane6.cal", "8", "Gains follow channel 2", "100.34"},
        {"lumivane6.cal", "4", "", "10.0034"},
        {"lumivane2.cal", "3", "Gains follow channel 2", "100.34"},
        {"lumivane2.cal", "2", "", "100.34"},
        {"lumivane4.cal", "4", "", "10.0034"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 channel %2").arg(c.file, c.channel).toStdString());
        const auto source = Fixture(c.file);
        // A copy by value, taken before the form opens, to tell afterwards whether OK changed the
        // calibration time.
        const CalibrationDataClass before = *source;
        auto form = Open(source);
        ShowTab(form.get(), 1);
        Unlock(form.get());
        Box(form.get(), "Channel_Num")->setText(c.channel);
        const bool follows = *c.note != 0;
        EXPECT_EQ(Shown(form.get(), "GainFollowNote"), follows);
        EXPECT_EQ(Label(form.get(), "GainFollowNote"), QLatin1String(c.note));
        EXPECT_EQ(Text(form.get(), "GainBox_2"), c.gain3);
        for (int g = 0; g < 5; ++g) {
            QLineEdit* gain = Box(form.get(), "GainBox_" + QString::number(g));
            EXPECT_EQ(gain->isReadOnly(), follows) << g;
            // ModelBox stays read-only even when unlocked, so its background serves as the
            // reference for the read-only colour. A follower's gains must match it and a channel's
            // own gains must differ.
            EXPECT_EQ(gain->palette().color(QPalette::Base) ==
                          Box(form.get(), "ModelBox")->palette().color(QPalette::Base),
                      follows)
                << g;
        }
        // Only the gains of a follower are closed; its other boxes obey the lock as usual.
        EXPECT_FALSE(Box(form.get(), "Beta2bbBox")->isReadOnly());
        if (!follows)
            continue;
        // Read-only stops a user's typing but not setText(), so this text does get into the box.
        // The form itself has to ignore it when OK gathers the values.
        Box(form.get(), "GainBox_2")->setText("123");
        Click(form.get(), "OK_Button");
        EXPECT_EQ(source->Changed, 0);
        // gain() takes the channel from 0 and the gain from 1, so channel "7" becomes 6 and
        // GainBox_2 is gain 3.
        EXPECT_EQ(CalBoxText(CalBoxForm::Real, source->gain(QString(c.channel).toInt() - 1, 3)), c.gain3);
        EXPECT_EQ(source->CalTime, before.CalTime);
    }
}

TEST_F(CalibrationFormTest, TheLockKeepsBoxesReadOnlyUntilOpened)
{
    auto form = Open(Fixture("lumivane4.cal"));
    auto* comment = form->findChild<QPlainTextEdit*>("CommentBox");
    EXPECT_TRUE(comment->isReadOnly());
    Unlock(form.get());
    EXPECT_FALSE(Box(form.get(), "GainBox_0")->isReadOnly());
    EXPECT_FALSE(Box(form.get(), "Chi_box_0")->isReadOnly()); // hidden, but editable like the others
    EXPECT_FALSE(comment->isReadOnly());
    EXPECT_TRUE(Box(form.get(), "ModelBox")->isReadOnly());
    EXPECT_TRUE(Box(form.get(), "bLambdaBox")->isReadOnly());
    EXPECT_NE(Box(form.get(), "GainBox_0")->palette().color(QPalette::Base),
              Box(form.get(), "ModelBox")->palette().color(QPalette::Base));
    // The second click closes the lock again, and both the read-only state and the background
    // colour must return with it.
    Click(form.get(), "EditCheck");
    EXPECT_TRUE(Box(form.get(), "GainBox_0")->isReadOnly());
    EXPECT_EQ(Box(form.get(), "GainBox_0")->palette().color(QPalette::Base),
              Box(form.get(), "ModelBox")->palette().color(QPalette::Base));
}

TEST_F(CalibrationFormTest, OkConfirmsTheEditsAndCloseDropsThem)
{
    // answer is the dialog's result, 1 for OK and -1 for Close. changed is the mark left in the
    // calibration for the part that was edited. stamped tells whether the calibration time is
    // renewed: a new gain renews it, a new comment does not.
    struct Case {
        const char* what;
        std::function<void(CalibrationForm*)> edit;
        const char* button;
        int answer;
        int32_t changed;
        bool stamped;
    };
    const Case cases[] = {
        {"comment, OK",
         [](CalibrationForm* form) {
             auto* comment = form->findChild<QPlainTextEdit*>("CommentBox");
             comment->setFocus();
             QTest::keyClicks(comment, " and more");
         },
         "OK_Button", 1, CalPartComment, false},
        {"gain 1, OK",
         [](CalibrationForm* form) {
             ShowTab(form, 1);
             Type(Box(form, "GainBox_0"), "2");
         },
         "OK_Button", 1, CalPartGain, true},
        {"nothing, OK", [](CalibrationForm*) {}, "OK_Button", 1, 0, false},
        {"gain 1, Close",
         [](CalibrationForm* form) {
             ShowTab(form, 1);
             Type(Box(form, "GainBox_0"), "2");
         },
         "Cancel_Button", -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto source = Fixture("lumivane4.cal");
        const CalibrationDataClass before = *source;
        auto form = Open(source);
        Unlock(form.get());
        c.edit(form.get());
        // Taken just before the click, so a time stamped by OK can only be equal or later, while
        // the time loaded from the file would be earlier.
        const double clicked = NowDayNumber();
        Click(form.get(), c.button);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), c.answer);
        EXPECT_FALSE(source->Editing);
        EXPECT_EQ(source->Changed, c.changed);
        if (c.stamped) {
            EXPECT_GE(source->CalTime, clicked);
        } else {
            EXPECT_EQ(source->CalTime, before.CalTime);
        }
        // Close must leave the calibration equal to the earlier copy in every part Compare() looks
        // at, not just in the gain that was typed.
        if (c.answer == -1) {
            EXPECT_EQ(source->Compare(before, -1), 0);
        }
    }

    // The close box answers like "Close".
    auto form = Open(Fixture("lumivane4.cal"));
    form->close();
    EXPECT_EQ(form->result(), -1);
}

// A number beyond what its field (on a Corvo: the sensor's calibration
// image) holds, or text that is not a number, stays as typed, marked, with
// the reason and the field's range in the note; OK and Save As... wait until
// every such box is mended, so a slip never goes into the calibration cut
// down or as 0.
TEST_F(CalibrationFormTest, ANumberBeyondItsFieldIsShownRefusedUntilMended)
{
    const auto source = Fixture("acorvo.cal");
    auto form = Open(source);
    ShowTab(form.get(), 1);
    Unlock(form.get());
    auto* note = form->findChild<QLabel*>("RefusalNote");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(Shown(form.get(), "RefusalNote"));
    QLineEdit* offset = Box(form.get(), "OffsetBox_0");
    // Read after unlocking, so this is the colour of an editable box, the one a mended box must go
    // back to.
    const QColor plain = offset->palette().color(QPalette::Base);
    // True only if all four controls are enabled. Changing the channel or the offset kind puts
    // other values into the same boxes, so a refused text could not stay in view; those two wait
    // along with OK and Save As...
    auto storable = [&] {
        return form->findChild<QPushButton*>("OK_Button")->isEnabled() &&
               form->findChild<QPushButton*>("SaveButton")->isEnabled() &&
               Box(form.get(), "Channel_Num")->isEnabled() &&
               form->findChild<QRadioButton*>("OffsetOption_1")->isEnabled();
    };

    Type(offset, "40000");
    EXPECT_EQ(offset->text(), "40000");
    EXPECT_TRUE(Shown(form.get(), "RefusalNote"));
    EXPECT_EQ(note->text(), "Offset 1: 40000 is out of range: this box takes -128 to 127. "
                            "Mend it to keep your changes.");
    EXPECT_EQ(offset->toolTip(), "40000 is out of range: this box takes -128 to 127.");
    EXPECT_NE(offset->palette().color(QPalette::Base), plain);
    EXPECT_FALSE(storable());
    // The first slip ends in the letter O, not a zero. The second starts with a number that would
    // be out of range, yet is reported as not a number: the whole text has to be readable before
    // its range matters.
    for (const char* slip : {"12O", "40000abc"}) {
        Type(offset, slip);
        EXPECT_EQ(offset->toolTip(), QString(slip) + " is not a number: this box takes -128 to 127.");
        EXPECT_FALSE(storable());
    }

    // 1e999 is beyond what a double can hold, but it is written as a number, so the reason given
    // is the range. With Trans Pure below, three boxes on two tabs are now refused at once.
    Type(Box(form.get(), "GainBox_1"), "1e999");
    ShowTab(form.get(), 3);
    Type(Box(form.get(), "TrPure_box"), "3000000000");
    EXPECT_EQ(Text(form.get(), "TrPure_box"), "3000000000");
    // Mending the offset clears its own mark and tooltip, even from another tab, and the note
    // moves on to Gain 2, ahead of Trans Pure. OK stays closed until the last of the three is
    // mended.
    Type(offset, "100");
    EXPECT_EQ(offset->palette().color(QPalette::Base), plain);
    EXPECT_EQ(offset->toolTip(), QString());
    EXPECT_TRUE(note->text().startsWith("Gain 2: 1e999 is out of range")) << note->text().toStdString();
    EXPECT_FALSE(storable());
    Type(Box(form.get(), "GainBox_1"), "9.5");
    EXPECT_EQ(note->text(), "Trans Pure: 3000000000 is out of range: this box takes 0 to 8388607. "
                            "Mend it to keep your changes.");
    EXPECT_FALSE(storable());

    Type(Box(form.get(), "TrPure_box"), "3000000");
    EXPECT_FALSE(Shown(form.get(), "RefusalNote"));
    EXPECT_TRUE(storable());
    Click(form.get(), "OK_Button");
    EXPECT_EQ(source->DarkOffset(0, 1), 100);
    EXPECT_DOUBLE_EQ(source->gain(0, 2), 9.5);
    EXPECT_EQ(source->TrPure(0), 3000000);
}

TEST_F(CalibrationFormTest, OffsetsOfACalibrationWithoutAnyAndTheOffsetKinds)
{
    const auto source = Fixture("lumivane4.cal");
    auto form = Open(source);
    ShowTab(form.get(), 1);
    Unlock(form.get());
    // A calibration without offsets shows blank boxes rather than zeros, so that "none" can be
    // told from 0.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Text(form.get(), OffsetBoxName(i)), QString());
    Type(Box(form.get(), "OffsetBox_1"), "12");
    // Going to channel 2 and back makes the form put the boxes away and fill them again. The 12
    // survives, and the untouched boxes now read 0 instead of blank, since one typed offset gives
    // the calibration a full set.
    Box(form.get(), "Channel_Num")->setText("2");
    Box(form.get(), "Channel_Num")->setText("1");
    EXPECT_EQ(Text(form.get(), "OffsetBox_1"), "12");
    EXPECT_EQ(Text(form.get(), "OffsetBox_0"), "0");

    // Each offset kind keeps its own values behind the same five boxes: the second kind starts at
    // 0 here, and returning to the first brings back the 12.
    Click(form.get(), "OffsetOption_1");
    EXPECT_EQ(Text(form.get(), "OffsetBox_1"), "0");
    Type(Box(form.get(), "OffsetBox_1"), "-7");
    Click(form.get(), "OffsetOption_0");
    EXPECT_EQ(Text(form.get(), "OffsetBox_1"), "12");
    // OK stores both kinds, including the -7 that is not on display at that moment. OffsetBox_1 is
    // the second offset, which the getters count from 1, hence the index 2.
    Click(form.get(), "OK_Button");
    EXPECT_EQ(source->DarkOffset(0, 2), 12);
    EXPECT_EQ(source->NomOffset(0, 2), -7);
}

TEST_F(CalibrationFormTest, MuRhoZeroShowsUnknownAndStaysZero)
{
    const auto source = Fixture("lumivane4.cal");
    // Set before the form opens, because the form shows what it read from the calibration at that
    // point.
    source->SetMuRho(0, 0);
    auto form = Open(source);
    EXPECT_EQ(Text(form.get(), "MuRhoBox"), "unknown");
    // The box holds a word here, not a number. OK must take it back as 0 and must not count it as
    // an edit, so Changed stays 0.
    Click(form.get(), "OK_Button");
    EXPECT_EQ(source->MuRho(0), 0);
    EXPECT_EQ(source->Changed, 0);
}

TEST_F(CalibrationFormTest, SelectStartsOverFromTheCalibrationAndDropsEdits)
{
    const auto source = Fixture("lumivane4.cal");
    FakeWindowCommands window;
    auto form = Open(source, &window);
    ShowTab(form.get(), 1);
    Unlock(form.get());
    Type(Box(form.get(), "GainBox_0"), "2");

    // The user cancels the choice: the viewer shows the calibration as it is.
    Click(form.get(), "SelectFileButton");
    EXPECT_EQ(window.selects, 1);
    // The typed 2 is gone and the 1 from the calibration is back. The viewer also returns to the
    // first tab and closes the lock, just as when it was opened.
    EXPECT_EQ(Text(form.get(), "GainBox_0"), "1");
    EXPECT_EQ(source->gain(0, 1), 1);
    EXPECT_EQ(Tabs(form.get())->currentIndex(), 0);
    EXPECT_TRUE(form->findChild<QToolButton*>("EditCheck")->isChecked());

    // Another file goes into the window's calibration: the viewer follows it.
    window.onSelect = [&] { source->Copy(LoadCalFixture("acorvo.cal")); };
    Click(form.get(), "SelectFileButton");
    EXPECT_EQ(form->windowTitle(), "acorvo.cal");
    EXPECT_EQ(Text(form.get(), "ModelBox"), "a-Corvo");
    EXPECT_TRUE(Tabs(form.get())->isTabVisible(3));
    EXPECT_FALSE(Shown(form.get(), "Channel_Num"));
}

TEST_F(CalibrationFormTest, SaveAsConfirmsFirstAndFollowsTheSavedFile)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath("renamed.cal");
    const auto source = Fixture("lumivane4.cal");
    FakeWindowCommands window;
    // Saves the window's calibration, not the viewer's edits. The gain of 2 can therefore reach
    // the file only if the viewer confirms its edits before it calls SaveCalibration().
    window.onSave = [&] { ASSERT_TRUE(source->SaveAsFile(saved).ok); };
    auto form = Open(source, &window);
    ShowTab(form.get(), 1);
    Unlock(form.get());
    Type(Box(form.get(), "GainBox_0"), "2");
    Click(form.get(), "SaveButton");
    EXPECT_EQ(window.saves, 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(source->gain(0, 1), 2);
    EXPECT_EQ(form->windowTitle(), "renamed.cal");
    EXPECT_EQ(Text(form.get(), "FileBox"), "renamed.cal");
    // Once saved, nothing is left to confirm, so the Close that follows has no edits to drop and
    // the gain stays 2.
    EXPECT_EQ(form->localChanged(), 0);

    // Saved, then closed: the calibration keeps what was saved.
    Click(form.get(), "Cancel_Button");
    EXPECT_EQ(form->result(), -1);
    EXPECT_EQ(source->gain(0, 1), 2);
}

TEST_F(CalibrationFormTest, CompareShowsTheConfirmedCalibrationInSlotOne)
{
    const auto source = Fixture("lumivane4.cal");
    auto form = Open(source);
    ShowTab(form.get(), 1);
    Unlock(form.get());
    Type(Box(form.get(), "GainBox_0"), "2"); // not confirmed: not compared
    bool checked = false;
    // Must be set up before the click, because the click does not return while the comparison is
    // open. The handler runs inside that dialog and has to end it with reject(), and the checked
    // flag proves that it ran at all.
    const ModalStep modal = OnNextModal([&](QDialog* compare) {
        checked = true;
        EXPECT_EQ(compare->windowTitle(), "Compare Calibrations");
        EXPECT_TRUE(compare->findChild<QPushButton*>("Cal1Button")->isHidden());
        auto* grid = compare->findChild<QTableWidget*>("Grid");
        EXPECT_EQ(grid->rowCount(), 98);
        // The grid shows 1, the gain in the calibration, and not the 2 still waiting in the
        // viewer's box.
        EXPECT_EQ(grid->item(13, 2)->text(), "1"); // Gain1 of channel 1
        compare->reject();
    });
    Click(form.get(), "CompareButton");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(CalibrationFormTest, CtrlShiftAltSRecomputesTheSigmas)
{
    auto form = Open(Fixture("lumivane4.cal"));
    form->activateWindow();
    // Keyboard shortcuts in Qt work only in the active window, so being exposed is not enough
    // here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ShowTab(form.get(), 1);
    Unlock(form.get());
    const QString sigma = Text(form.get(), "SigmaBox_0");
    Type(Box(form.get(), "SigmaBox_0"), "123");
    // The keys go to a gain box, so the shortcut does not depend on the focus being in a sigma
    // box. The typed 123 must give way to the computed value, which for this file is the same text
    // that was shown on opening.
    QTest::keyClick(Box(form.get(), "GainBox_2"), Qt::Key_S,
                    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(Text(form.get(), "SigmaBox_0"), sigma);
}

TEST_F(CalibrationFormTest, ThePositionIsKeptUnderTheCaptionWhenAsked)
{
    auto form = Open(Fixture("lumivane4.cal"));
    form->move(123, 77);
    Click(form.get(), "Cancel_Button");
    // By default the position is stored under the form's own name, whatever its title.
    EXPECT_TRUE(HasSetting("CalibrationForm", "Top"));

    auto revised = Open(Fixture("lumivane4.cal"));
    revised->setWindowTitle("Revised Calibration");
    // Has to be set before closing, since that is when the position is stored. The current title
    // then becomes the settings section, which lets viewers with different captions keep separate
    // positions.
    revised->SavePositionByCaption = true;
    revised->close();
    EXPECT_TRUE(HasSetting("Revised Calibration", "Left"));
    EXPECT_TRUE(HasSetting("Revised Calibration", "Width"));

    // Shown again, it starts over and edits the calibration again.
    revised->show();
    EXPECT_TRUE(revised->srcCal()->Editing);
}

TEST_F(CalibrationFormTest, RegionalNumbersWithADecimalComma)
{
    // Declared first so that it is destroyed last: the form is created, read and closed with the
    // decimal comma in force, and the earlier locale returns afterwards.
    ScopedLocale comma(DecimalCommaLocale());
    const auto source = Fixture("lumivane4.cal");
    auto form = Open(source);
    ShowTab(form.get(), 1);
    EXPECT_EQ(Text(form.get(), "GainBox_1"), "10,0412");
    Unlock(form.get());
    // The comma has to be understood on the way in as well as shown on the way out: "10,5" must
    // arrive as 10.5, neither refused as text nor cut to 10.
    Type(Box(form.get(), "GainBox_1"), "10,5");
    Click(form.get(), "OK_Button");
    EXPECT_EQ(source->gain(0, 2), 10.5);
}

} // namespace
