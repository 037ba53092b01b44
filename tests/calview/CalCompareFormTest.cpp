// The comparison window as the user meets it: filled when it appears, refilled
// when a slot changes, the refusals and failures told once, and its picture
// at two font sizes.

#include "calview/forms/CalCompareForm.h"

#include "CalviewFixtures.h"
#include "support/ClickButton.h"
#include "support/FakeUserServices.h"
#include "support/FormCheck.h"
#include "util/PathUtils.h"
#include "util/RememberedFolders.h"
#include "util/forms/CentreOverOwner.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives the comparison window through its widgets and reads back what the grid, its headings and
// the user's messages show. A test fills the slots with the setters, or queues files in m_user and
// clicks a select button; Show comes first because the grid stays empty until the form appears.
// Widgets are found by object name, so renaming one in the form breaks the lookups here. Messages
// pile up in m_user during a test, so later counts include earlier ones.
class CalCompareFormTest : public ::testing::Test {
protected:
    void SetUp() override { ClearAllSettings(); }

    // Takes the form over and hands it back, so callers must assign the result. The wait lets the
    // window appear before anything is read from it.
    static std::unique_ptr<CalCompareForm> Show(std::unique_ptr<CalCompareForm> form)
    {
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    static QTableWidget* Grid(const QWidget* form) { return form->findChild<QTableWidget*>("Grid"); }
    // A missing header item reads as an empty text, so a comparison with QString() passes both for
    // no item and for a blank one.
    static QString Heading(const QWidget* form, int column)
    {
        const QTableWidgetItem* item = Grid(form)->horizontalHeaderItem(column);
        return item ? item->text() : QString();
    }
    static QString Cell(const QWidget* form, int row, int column)
    {
        const QTableWidgetItem* item = Grid(form)->item(row, column);
        return item ? item->text() : QString();
    }
    static void Click(const QWidget* form, const char* name)
    {
        ClickButton(form->findChild<QPushButton*>(name));
    }

    // As a member it is in place before a test body builds its form, and it goes away only after
    // that form has.
    FakeUserServices m_user;
};

TEST_F(CalCompareFormTest, FillsWhenShownAndWhenTheUserChoosesAFile)
{
    auto form = std::make_unique<CalCompareForm>();
    form->SetCal1(LoadCalFixture("lumivane6.cal"));
    EXPECT_EQ(Grid(form.get())->rowCount(), 0); // not before it is shown
    form = Show(std::move(form));
    EXPECT_EQ(Grid(form.get())->rowCount(), 226);
    EXPECT_EQ(Heading(form.get(), ColCal1), "Cal 1: lumivane6.cal");
    EXPECT_EQ(Heading(form.get(), ColCal2), QString());
    EXPECT_EQ(Cell(form.get(), 0, ColCal1), "LV120345");
    EXPECT_EQ(Cell(form.get(), 0, ColCal2), QString());

    // A smaller model in slot 1 leaves nothing of the larger grid behind.
    m_user.QueueFilesToOpen({CalFixturePath("lumivane4.cal")});
    Click(form.get(), "Cal1Button");
    EXPECT_EQ(Grid(form.get())->rowCount(), 98);
    EXPECT_EQ(Heading(form.get(), ColCal1), "Cal 1: lumivane4.cal");
    for (int row = 0; row < 98; ++row) {
        // Each row needs an item in the difference column even where the text is blank, since the
        // brush is read from it. Rows count from 0 here, so the first shaded one is row 4.
        const bool shaded = Grid(form.get())->item(row, ColDifference)->background().style() != Qt::NoBrush;
        EXPECT_EQ(shaded, (row + 1) % 5 == 0) << row;
    }
    EXPECT_EQ(OpenCalPath, GetFolder(CalFixturePath("lumivane4.cal")));

    // Slot 2 from a file of the same model.
    m_user.QueueFilesToOpen({CalFixturePath("lumivane4.cal")});
    // findChild compares names by case, and this one has a small b, unlike Cal1Button.
    Click(form.get(), "Cal2button");
    EXPECT_EQ(Heading(form.get(), ColCal2), "Cal 2: lumivane4.cal");
    EXPECT_EQ(Cell(form.get(), 0, ColCal2), "L4030117");
    EXPECT_EQ(Cell(form.get(), 0, ColDifference), QString());
    EXPECT_TRUE(m_user.messages().isEmpty());

    // Another model is refused and the grid stays.
    m_user.QueueFilesToOpen({CalFixturePath("lumivane2.cal")});
    // The chosen file is measured against the model in slot 1, although slot 2 is the one being
    // replaced.
    Click(form.get(), "Cal2button");
    EXPECT_EQ(m_user.messages(),
              QStringList{"You selected a Lumivane-2 file, which cannot be compared to the Lumivane-4 file "
                          "already loaded."});
    EXPECT_EQ(Heading(form.get(), ColCal2), "Cal 2: lumivane4.cal");

    // Cancelling the file dialog changes nothing.
    Click(form.get(), "Cal2button");
    // Nothing is queued for this click, which the fake answers as a cancelled dialog. The one
    // message counted below is the refusal above.
    EXPECT_EQ(Grid(form.get())->rowCount(), 98);
    EXPECT_EQ(m_user.messages().size(), 1);
}

TEST_F(CalCompareFormTest, FailingStepsAreToldOncePerFill)
{
    CalibrationDataClass zeroGain = LoadCalFixture("lumivane4.cal");
    // The adjusted mu is divided by gain 5, so a zero there fails one step. Slot 2 stays empty, so
    // no difference can fail after it and exactly one message is expected.
    zeroGain.Setgain(2, 5, 0);
    auto form = std::make_unique<CalCompareForm>();
    form->SetCal1(zeroGain);
    form = Show(std::move(form));
    EXPECT_EQ(m_user.messages(),
              QStringList{"Error11 (Division by zero) occurred while loading file.  "
                          "Loading will continue but the calibration may contain errors."});
    // Becoming active again (as when that message closes) does not refill.
    form->activateWindow();
    // Runs the event loop so that the activation can be delivered; without it a second fill could
    // go unnoticed.
    QTest::qWait(20);
    EXPECT_EQ(m_user.messages().size(), 1);
    EXPECT_EQ(Grid(form.get())->rowCount(), 98);
}

TEST_F(CalCompareFormTest, ClosingForgetsWhichSlotsWereLoaded)
{
    auto form = std::make_unique<CalCompareForm>();
    form->SetCal1(LoadCalFixture("acorvo.cal"));
    form->SetCal2(LoadCalFixture("ccorvo.cal"));
    form = Show(std::move(form));
    EXPECT_EQ(Heading(form.get(), ColCal2), "Cal 2: ccorvo.cal");
    Click(form.get(), "CancelButton");
    // The form is hidden but not destroyed, as the test still owns it, so its slots can be read
    // afterwards.
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Slots().Cal1Loaded());
    EXPECT_FALSE(form->Slots().Cal2Loaded());
    EXPECT_EQ(form->Slots().Cal2Data().DeviceType, DeviceCCorvo); // kept, but not shown again
}

// Wider than its owner, the comparison still opens wholly on the screen,
// over the middle of its owner where there is room.
TEST_F(CalCompareFormTest, OpensOverItsOwnerAndOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QRect& place : {QRect(20, 40, 300, 250), QRect(400, 300, 380, 250)}) {
        QWidget owner;
        owner.setGeometry(place);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        CalCompareForm form(&owner);
        // The form is not shown in this loop, so its constructor must already have placed it.
        // Centred on the first owner, a form 600 wide would start at 170 - 300 = -130, off a
        // screen that begins at 0.
        const QRect shown = form.frameGeometry();
        EXPECT_GE(shown.left(), screen.left()) << shown.left();
        EXPECT_GE(shown.top(), screen.top()) << shown.top();
        // A form wider than the screen cannot keep both edges on it, so only the left one is
        // demanded then; height is treated alike.
        if (shown.width() <= screen.width()) {
            EXPECT_LE(shown.right(), screen.right()) << shown.right();
        }
        if (shown.height() <= screen.height()) {
            EXPECT_LE(shown.bottom(), screen.bottom()) << shown.bottom();
        }
    }
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QWidget small;
    small.resize(200, 100);
    CentreOverOwner(&small, &owner);
    // The distance adds both axes, and centres in whole pixels can be off by one on each.
    EXPECT_LE((small.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(CalCompareFormTest, ScreenshotsAtTwoFontSizes)
{
    for (const bool calibrationViewer : {false, true}) {
        for (const double scale : {1.0, 1.5}) {
            SCOPED_TRACE(scale);
            // Declared before the form, so the form is built under this scale and is gone before
            // the scale object is.
            ScopedFontScale font(scale);
            auto form = std::make_unique<CalCompareForm>();
            form->SetCal1(LoadCalFixture("lumivane6.cal"));
            if (calibrationViewer) {
                form->Cal1Button()->hide();
            } else {
                CalibrationDataClass second = LoadCalFixture("lumivane6.cal");
                second.Setgain(0, 2, 10.5);
                // One digit off in the serial puts an X in the difference column, so the layout
                // checks also meet a filled one.
                second.SerialNum = "LV120346";
                form->SetCal2(second);
            }
            form = Show(std::move(form));
            QTest::qWait(20);
            EXPECT_EQ(LayoutFaults(form.get()), QStringList());
            EXPECT_EQ(CutTableCells(form.get()), QStringList());
            // The select buttons stand under the columns they fill.
            const QHeaderView* header = Grid(form.get())->horizontalHeader();
            const QWidget* cal2 = form->findChild<QPushButton*>("Cal2button");
            // The section position is relative to the viewport, so it is mapped into the form's
            // coordinates, as is the button's centre. A section at 300 that is 100 wide has its
            // centre at 350 before mapping. Only x counts, hence the y of 0.
            const int columnCentre = Grid(form.get())
                                         ->viewport()
                                         ->mapTo(form.get(), QPoint(header->sectionViewportPosition(ColCal2) +
                                                                        header->sectionSize(ColCal2) / 2,
                                                                    0))
                                         .x();
            EXPECT_NEAR(cal2->mapTo(form.get(), cal2->rect().center()).x(), columnCentre, 2);
            EXPECT_FALSE(
                SaveFormPicture(
                    form.get(),
                    QStringLiteral("CalCompareForm%1@%2x").arg(calibrationViewer ? "_viewer" : "").arg(scale))
                    .isEmpty());
        }
    }
}

} // namespace
