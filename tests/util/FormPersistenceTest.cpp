/*
 * Tests how forms keep their contents and place between showings, and how single letters press
 * their buttons. Saving writes control values and geometry to the settings under the form's
 * section, and restoring reads them back into another form, leaving the designed value wherever
 * nothing usable is stored. The position rule, the key names and the letter handling are also
 * tested on their own, without settings. The settings are shared by the whole program, so the
 * tests that use them start and end with none.
 */
#include "util/forms/FormPersistence.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"
#include "util/forms/AccessKeys.h"
#include "util/forms/KeepFormOnScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog with one input control of each kind it remembers.
class ParamsForm : public QDialog {
public:
    ParamsForm()
    {
        // The object name becomes the settings section, and the names of the controls below become
        // its keys.
        setObjectName("TuroParamsForm");
        resize(300, 200);
        threshold = new QLineEdit("0.5", this);
        threshold->setObjectName("Threshold_Box");
        vertical = new QCheckBox(this);
        vertical->setObjectName("Vertical_Check");
        // Radio buttons with the same parent exclude each other, so checking one later unchecks
        // the other without further code.
        options[0] = new QRadioButton(this);
        options[0]->setObjectName("Option1_0");
        options[0]->setChecked(true);
        options[1] = new QRadioButton(this);
        options[1]->setObjectName("Option1_1");
        units = new QComboBox(this);
        units->setObjectName("Units_Combo");
        units->addItems({"m", "ft"});
        // Has no object name and therefore no key, so saving and restoring must pass over it.
        unnamed = new QLineEdit("kept", this);
    }
    QLineEdit* threshold;
    QCheckBox* vertical;
    QRadioButton* options[2];
    QComboBox* units;
    QLineEdit* unnamed;
};

class FormPersistenceTest : public ::testing::Test {
protected:
    void SetUp() override { ClearAllSettings(); }
    void TearDown() override { ClearAllSettings(); }
};

TEST_F(FormPersistenceTest, ControlValuesComeBackUnderTheirKeys)
{
    {
        // The inner block destroys this form before the next is built, so the values seen later
        // can only come from the settings.
        ParamsForm form;
        form.move(40, 50);
        form.threshold->setText("  1.25");
        form.vertical->setChecked(true);
        form.options[1]->setChecked(true);
        form.units->setCurrentText("ft");
        SaveFormSettings(&form);
    }
    // The leading blanks must survive, so text is stored untrimmed. A check box is stored as "0"
    // or "1", but a radio button as "True" or "False".
    EXPECT_EQ(GetSetting("TuroParamsForm", "Threshold_Box"), "  1.25");
    EXPECT_EQ(GetSetting("TuroParamsForm", "Vertical_Check"), "1");
    EXPECT_EQ(GetSetting("TuroParamsForm", "Option1 0"), "False");
    EXPECT_EQ(GetSetting("TuroParamsForm", "Option1 1"), "True");
    EXPECT_EQ(GetSetting("TuroParamsForm", "Units_Combo"), "ft");
    EXPECT_EQ(GetSetting("TuroParamsForm", "Left"), "40");
    EXPECT_EQ(GetSetting("TuroParamsForm", "Width"), "300");

    ParamsForm form;
    RestoreFormSettings(&form);
    EXPECT_EQ(form.threshold->text(), "  1.25");
    EXPECT_EQ(form.vertical->checkState(), Qt::Checked);
    EXPECT_FALSE(form.options[0]->isChecked());
    EXPECT_TRUE(form.options[1]->isChecked());
    EXPECT_EQ(form.units->currentText(), "ft");
    EXPECT_EQ(form.unnamed->text(), "kept");
    EXPECT_EQ(form.pos(), QPoint(40, 50));

    form.vertical->setChecked(false);
    SaveFormSettings(&form);
    EXPECT_EQ(GetSetting("TuroParamsForm", "Vertical_Check"), "0");
    // Earlier versions stored a ticked box as "2".
    for (const char* stored : {"2", "1"}) {
        // Unticked before each restore, so a tick can only come from the stored value.
        form.vertical->setChecked(false);
        SaveSetting("TuroParamsForm", "Vertical_Check", stored);
        RestoreFormSettings(&form);
        EXPECT_EQ(form.vertical->checkState(), Qt::Checked) << stored;
    }
}

TEST_F(FormPersistenceTest, FirstShowingAndBadValuesKeepTheDesignedValues)
{
    ParamsForm form;
    form.move(30, 30);
    // Nothing is stored yet, so this restore must change nothing, the position included.
    RestoreFormSettings(&form);
    EXPECT_EQ(form.threshold->text(), "0.5");
    EXPECT_TRUE(form.options[0]->isChecked());
    EXPECT_EQ(form.pos(), QPoint(30, 30));

    // One unusable value for each kind of control: an unknown check state, a unit that is not in
    // the list, a word that is no truth value, a position with letters behind it and a negative
    // width. Each is ignored by itself and the control keeps what it had.
    SaveSetting("TuroParamsForm", "Vertical_Check", "7");
    SaveSetting("TuroParamsForm", "Units_Combo", "furlongs");
    SaveSetting("TuroParamsForm", "Option1 1", "maybe");
    SaveSetting("TuroParamsForm", "Left", "12.5cm");
    SaveSetting("TuroParamsForm", "Width", "-40");
    RestoreFormSettings(&form);
    EXPECT_EQ(form.vertical->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.units->currentText(), "m");
    EXPECT_TRUE(form.options[0]->isChecked());
    EXPECT_EQ(form.pos(), QPoint(30, 30));
    EXPECT_EQ(form.width(), 300);
}

TEST_F(FormPersistenceTest, OnlySizableWindowsKeepTheirSize)
{
    // Three windows, one sizable and two fixed in different ways. For a fixed window only Left and
    // Top may be stored, as a restored size would work against the size its design sets.
    QDialog sizable;
    sizable.setGeometry(100, 120, 400, 300);
    SaveWindowPosition(&sizable, "CalibrationForm");
    QDialog fixed;
    fixed.setGeometry(100, 120, 200, 100);
    fixed.setFixedSize(200, 100);
    SaveWindowPosition(&fixed, "FileHeaderForm");
    // A form whose layout fixes its size, before the layout has first run.
    QDialog laidOut;
    (new QVBoxLayout(&laidOut))->setSizeConstraint(QLayout::SetFixedSize);
    laidOut.setGeometry(100, 120, 200, 100);
    SaveWindowPosition(&laidOut, "Baseline Calibration");
    EXPECT_EQ(GetSettingKeys("CalibrationForm"), (QStringList{"Height", "Left", "Top", "Width"}));
    EXPECT_EQ(GetSettingKeys("FileHeaderForm"), (QStringList{"Left", "Top"}));
    EXPECT_EQ(GetSettingKeys("Baseline Calibration"), (QStringList{"Left", "Top"}));

    QDialog again;
    // Starts with another place and size, so both must have come from the settings.
    again.setGeometry(0, 0, 50, 60);
    RestoreWindowPosition(&again, "CalibrationForm");
    EXPECT_EQ(again.pos(), QPoint(100, 120));
    EXPECT_EQ(again.size(), QSize(400, 300));
}

TEST_F(FormPersistenceTest, MinimisedOrMaximisedWindowKeepsThePositionStoredBefore)
{
    // A maximised or minimised window does not show its normal place, so saving must leave the old
    // value. The form stands at 200; a 10 that is still there proves that nothing was written.
    SaveSetting("CalMasterForm", "Left", "10");
    for (auto state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        QDialog form;
        form.setGeometry(200, 200, 300, 300);
        form.setWindowState(state);
        SaveWindowPosition(&form, "CalMasterForm");
        EXPECT_EQ(GetSetting("CalMasterForm", "Left"), "10");
        // The form's own settings keep the place whatever the state.
        form.setObjectName("ProcessFilesForm");
        SaveFormSettings(&form);
        EXPECT_TRUE(HasSetting("ProcessFilesForm", "Left"));
    }
}

TEST_F(FormPersistenceTest, RestoredWindowIsPulledBackOntoTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    // Too far left and too far down. The left edge is pulled to the edge of the screen, while the
    // top goes to nine tenths of the height, so that a strip of the window stays within reach.
    SaveSetting("Revised Calibration", "Left", "-500");
    SaveSetting("Revised Calibration", "Top", QString::number(screen.bottom() + 900));
    QDialog form;
    RestoreWindowPosition(&form, "Revised Calibration");
    EXPECT_EQ(form.pos(), QPoint(screen.left(), screen.top() + screen.height() * 9 / 10));
}

TEST(KeepFormOnScreenTest, PositionRule)
{
    const QRect screen(0, 0, 1000, 800);
    struct Case {
        QPoint in, out;
    };
    // On a screen of 1000 by 800 the furthest allowed corner is 900, 720. So 950, 790 moves there,
    // a corner exactly on the limit stays, and negative values become 0.
    for (const Case& c : {Case{{10, 10}, {10, 10}}, Case{{-5, -1}, {0, 0}}, Case{{950, 790}, {900, 720}},
                          Case{{900, 720}, {900, 720}}}) {
        EXPECT_EQ(PositionOnScreen(c.in, screen), c.out) << c.in.x() << "," << c.in.y();
    }
}

TEST(ControlSettingKeyTest, GroupElementsGetTheirIndexAfterABlank)
{
    // Only digits after the underscore make an index: "Option1_12" becomes "Option1 12", whereas
    // "Start_Button" and "Text1" stay as they are.
    EXPECT_EQ(ControlSettingKey("Option1_0"), "Option1 0");
    EXPECT_EQ(ControlSettingKey("Option1_12"), "Option1 12");
    EXPECT_EQ(ControlSettingKey("Start_Button"), "Start_Button");
    EXPECT_EQ(ControlSettingKey("Text1"), "Text1");
}

TEST(AccessKeysTest, LetterPressesAButtonOnlyWhileAButtonHasTheFocus)
{
    QDialog form;
    auto* edit = new QLineEdit(&form);
    auto* connect = new QPushButton("&Connect", &form);
    auto* other = new QPushButton("Save && &Quit", &form);
    int connects = 0;
    int quits = 0;
    QObject::connect(connect, &QPushButton::clicked, [&] { ++connects; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++quits; });
    form.show();

    edit->setFocus();
    // With the focus in a text field the letter is typing, so it comes back unchanged and no
    // button is pressed.
    EXPECT_EQ(HandleAccessKey(&form, 'c'), 'c');
    EXPECT_EQ(connects, 0);

    other->setFocus();
    // Zero tells the caller that the key was used up. Upper and lower case count alike: 'c'
    // presses "&Connect", even though another button has the focus.
    EXPECT_EQ(HandleAccessKey(&form, 'c'), 0);
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(HandleAccessKey(&form, 'Q'), 0);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(HandleAccessKey(&form, '&'), '&'); // "&&" is a plain ampersand
    EXPECT_EQ(HandleAccessKey(&form, 'x'), 'x');
    EXPECT_EQ(AccessLetter("&Don't Save"), 'D');
    EXPECT_EQ(AccessLetter("Cancel"), 0);
}

// The forms' event filter: only a plain printable key that presses a button
// is used up; Ctrl, Alt or Meta with the letter, a release and a letter no
// button has pass on.
TEST(AccessKeysTest, FilterUsesUpOnlyAPlainLetterThatPressedAButton)
{
    QDialog form;
    auto* connect = new QPushButton("&Connect", &form);
    int connects = 0;
    QObject::connect(connect, &QPushButton::clicked, [&] { ++connects; });
    form.show();
    connect->setFocus();

    // usedUp stands for two things that must agree: the value returned and whether the button was
    // clicked.
    struct Case {
        const char* what;
        QEvent::Type type;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool usedUp;
    };
    const Case cases[] = {
        {"plain letter", QEvent::KeyPress, Qt::NoModifier, "c", true},
        {"with Shift", QEvent::KeyPress, Qt::ShiftModifier, "C", true},
        {"with Ctrl", QEvent::KeyPress, Qt::ControlModifier, "c", false},
        {"with Alt", QEvent::KeyPress, Qt::AltModifier, "c", false},
        {"with Meta", QEvent::KeyPress, Qt::MetaModifier, "c", false},
        {"release", QEvent::KeyRelease, Qt::NoModifier, "c", false},
        {"no button's letter", QEvent::KeyPress, Qt::NoModifier, "x", false},
        {"control character", QEvent::KeyPress, Qt::NoModifier, "\x03", false},
        {"two characters", QEvent::KeyPress, Qt::NoModifier, "cc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter runs on through all rows, so each row compares with its own starting value.
        const int before = connects;
        // The key code is Key_C in every row, even where the text is "x" or "cc". Those rows
        // therefore show that the text decides, not the code.
        const QKeyEvent key(c.type, Qt::Key_C, c.modifiers, QString::fromLatin1(c.text));
        EXPECT_EQ(HandleAccessKeyPress(&form, &key), c.usedUp);
        EXPECT_EQ(connects - before, c.usedUp ? 1 : 0);
    }
}

} // namespace
