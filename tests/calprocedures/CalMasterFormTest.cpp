// The calibration dialog offscreen: what it tells the sensor when it opens
// and closes, its grids by model, and when closing asks.

#include "CalDialogTestForm.h"

#include "calprocedures/forms/GainTabForm.h"
#include "calprocedures/forms/MuTabForm.h"
#include "calprocedures/forms/OffsetTabForm.h"
#include "calprocedures/forms/ProcedureWidgets.h"
#include "support/FormCheck.h"
#include "support/WhenReady.h"
#include "util/ConversionUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// Drives the real calibration dialog through child widgets found by object name, and reads the
// outcome from the widgets, the text the window would send and the questions put to the fake user.
// Open loads the calibration into the window before it builds the dialog, because the dialog takes
// its model, grids and opening commands from there. The dialog is held in a guarded pointer that
// turns null once it is deleted. A test that opens several dialogs in a row unloads each one and
// delivers its deferred delete before it builds the next.
class CalMasterFormTest : public CalDialogTestForm {
protected:
    CalMasterForm* Open(const QString& calibration)
    {
        LoadWindowCalibration(calibration);
        dialog = new CalMasterForm(window());
        return dialog;
    }
};

TEST_F(CalMasterFormTest, TheGridsFollowTheModel)
{
    struct Case {
        const char* file;
        int offsetColumns;
        int offsetRows;
        int muRows;
    };
    const Case cases[] = {
        {"acorvo.cal", 6, 6, 2},
        {"lumivane6.cal", 8, 41, 7},
        {"lumivane2.cal", 7, 16, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Open(QLatin1String(c.file));
        auto* offsets = dialog->findChild<QTableWidget*>("OffsetGrid");
        auto* mu = dialog->findChild<QTableWidget*>("MuGrid");
        auto* gains = dialog->findChild<QTableWidget*>("GainGrid");
        ASSERT_TRUE(offsets && mu && gains);
        EXPECT_EQ(offsets->columnCount(), c.offsetColumns);
        // rowCount leaves out the heading, so 41 means 40 data rows: eight channels with five
        // gains each. The mu and gain grids have one row per primary channel, so 7 there means six
        // channels and the heading.
        EXPECT_EQ(offsets->rowCount() + 1, c.offsetRows) << "with the heading row";
        EXPECT_EQ(mu->rowCount() + 1, c.muRows);
        EXPECT_EQ(gains->rowCount() + 1, c.muRows);
        // The five rows of a channel show its name once.
        EXPECT_EQ(offsets->rowSpan(0, 0), 5);
        // GridText counts the heading as row 0, unlike rowSpan above, which takes the widget's own
        // index. With the a-Corvo's five data rows, row 5 is the last one, for gain 5.
        EXPECT_EQ(GridText(offsets, 5, 1), "5");
        // No stored rho: 1.1.
        EXPECT_EQ(GridText(mu, 1, MuGridRhoColumn), "1.1");
        // The mu run's boxes start at distance 0, stepping 1.27 mm.
        for (const auto& [box, text] : {std::pair{"MuStartDistanceBox", DoubleToText(0)},
                                        {"MuStepBox", DoubleToText(1.27)},
                                        {"MuDistanceBox", DoubleToText(0)}})
            EXPECT_EQ(dialog->findChild<QLineEdit*>(box)->text(), text) << box;
        // The dialog goes by a deferred delete, which Qt does not deliver while a test body runs
        // outside an event loop. Without the explicit delivery below, the pointer would not be
        // null yet.
        dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
        window().OutgoingText.clear();
    }
}

TEST_F(CalMasterFormTest, ACorvoIsSetUpAtLoadAndGetsItsGainBackAtUnload)
{
    Open(QStringLiteral("acorvo.cal"));
    EXPECT_EQ(window().OutgoingText, "dataformat,d\rPOWER,1\rSTOP\r");
    EXPECT_EQ(window().Companions.CalDialog, dialog);
    EXPECT_EQ(dialog->windowTitle(), "a-Corvo Calibration");
    // Unconnected: the procedures that need the sensor are not offered.
    auto* tabs = dialog->findChild<QTabWidget*>("SSTab");
    EXPECT_FALSE(tabs->isTabVisible(OffsetTabIndex));
    EXPECT_FALSE(tabs->isTabVisible(GainTabIndex));
    EXPECT_FALSE(dialog->findChild<QPushButton*>("GetInstCalButton")->isEnabled());
    EXPECT_FALSE(dialog->findChild<QPushButton*>("ToInstButton")->isEnabled());

    // Drops the opening commands, so that the comparison after the close sees just what unloading
    // sends.
    window().OutgoingText.clear();
    dialog->show();
    dialog->findChild<QPushButton*>("CloseButton")->click();
    EXPECT_TRUE(user.questions().empty()) << "nothing measured, nothing to ask";
    EXPECT_EQ(window().OutgoingText, "gain0\r");
    // The window's pointer to its dialog must read null right after the close; the test delivers
    // no deferred delete to bring that about.
    EXPECT_TRUE(window().Companions.CalDialog.isNull());
}

TEST_F(CalMasterFormTest, ClosingAfterAMeasurementAsksAndNoKeepsTheDialog)
{
    Open(QStringLiteral("lumivane4.cal"));
    dialog->show();
    // Stands in for a finished offset run: the flag makes the data count as unsaved, and
    // UpdateNewDataChecks brings the check box in line with it.
    dialog->Model().Measured.OffsetsDone = true;
    dialog->Model().UpdateNewDataChecks();
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("OffsetCheck")->isChecked());
    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    user.QueueAnswers({AnswerNo});
    dialog->findChild<QPushButton*>("CloseButton")->click();
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, "You have unsaved calibration data.  Do you wish to discard?");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->Unloaded());

    user.QueueAnswers({AnswerYes});
    // This close is requested from the widget itself instead of the button; the Yes lets it
    // through to the unload.
    dialog->close();
    EXPECT_TRUE(dialog->Unloaded());
    // The opening commands are still in the text, as this test never clears it, so the tail alone
    // is compared: 10 characters for the first command and 9 for the second, each with its
    // carriage return.
    EXPECT_EQ(window().OutgoingText.right(19), "again,0,1\rgain,0,3\r");
}

// The user's click on a box goes through the merge; a refused overwrite
// puts the box back.
TEST_F(CalMasterFormTest, ARefusedOverwriteLeavesTheBoxAsItWas)
{
    Open(QStringLiteral("lumivane4.cal"));
    dialog->Model().Measured.MuDone = true;
    dialog->Model().UpdateNewDataChecks();
    auto* mu = dialog->findChild<QCheckBox*>("MuCheck");
    ASSERT_TRUE(mu->isChecked());
    CalTypedValue typedMu = TypedValueIn(*dialog->Model().RevisedCal, {"MuBox", 0, NoOffsetKind, CalPartMu});
    // Doubling makes the typed mu differ from the calibration's own, as long as that is not zero,
    // so the click has a typed value to overwrite.
    typedMu.number *= 2;
    dialog->Model().TakeTypedValues({typedMu});
    user.QueueAnswers({AnswerCancel});
    // Qt toggles a check box before it reports the click, so the box is already unticked when the
    // question comes up. Finding it ticked afterwards shows that the refusal set it back.
    mu->click();
    EXPECT_TRUE(mu->isChecked());
    EXPECT_EQ(user.questions().size(), 1u);
    mu->click(); // the default answer of the fake: Cancel again
    EXPECT_TRUE(mu->isChecked());
}

// What the procedures write into the grids of a Lumivane-6 during a run,
// the widest values a run gives.
void FillWithRunValues(CalMasterForm& form, int channels, int primaryChannels)
{
    // The tabs are filled through the view interfaces the procedures write to, so the cells take
    // the same path as in a run. The lookups are dereferenced unchecked: the form must hold all
    // three tabs.
    OffsetProcedureView& offsets = *form.findChild<OffsetTabForm*>();
    for (int c = 0; c < channels; ++c) {
        for (int g = 1; g <= 5; ++g) {
            const int row = OffsetGridRow(c, g);
            const QStringList texts{"21345", "1250", "12.8", "-21340", "21338", "-1523"};
            for (int i = 0; i < texts.size(); ++i)
                offsets.SetCell(row, OffsetProcedure::FirstColumn + i, texts[i]);
        }
    }
    GainProcedureView& gains = *form.findChild<GainTabForm*>();
    MuProcedureView& mu = *form.findChild<MuTabForm*>();
    // Rows count from 1 here and column 0 is left alone, whereas the channels in the loop above
    // count from 0 and go through OffsetGridRow.
    for (int row = 1; row <= primaryChannels; ++row) {
        const QStringList gainTexts{"12045", "0.52", "9.9821", "10.0523", "9.95321", "10.0251"};
        for (int i = 0; i < gainTexts.size(); ++i)
            gains.SetCell(row, 1 + i, gainTexts[i]);
        const QStringList muTexts{"3", "1520.1234", "15234.567", "1.1", "3.52E-05", "0.045213", "1.02341"};
        for (int i = 0; i < muTexts.size(); ++i)
            mu.SetCell(row, 1 + i, muTexts[i]);
    }
}

TEST_F(CalMasterFormTest, EveryTabLaysOutCleanlyAtTwoFontSizes)
{
    LoadWindowCalibration(QStringLiteral("lumivane6.cal"));
    window().OnPort.SensorBecameOwn(window().Record.Instrument); // the sensor's tabs are shown
    for (const double scale : {1.0, 1.5}) {
        // Set before the dialog is built, so that the dialog is laid out at this scale, and still
        // in force when it is deleted at the end of the pass.
        ScopedFontScale font(scale);
        // The sensor's answer to the fluorescence query the dialog opens with.
        const WhenReady flReply([this] { return window().OutgoingText.contains(QStringLiteral("FL\r")); },
                                [this] { window().Record.SampleParamsReceived = true; });
        CalMasterForm* form = new CalMasterForm(window());
        dialog = form;
        form->Model().Measured.GainsDone = true;
        form->Model().UpdateNewDataChecks();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        const char* const tabs[] = {"LoadStore", "Mu", "Offsets", "Gains"};
        // The pass without run values has to come first, since they stay in the cells for the rest
        // of this dialog's life. Eight channels fill the 40 offset rows, six the gain and mu rows.
        for (const bool running : {false, true}) {
            if (running)
                FillWithRunValues(*form, 8, 6);
            for (int tab = 0; tab < 4; ++tab) {
                const QString name =
                    QStringLiteral("CalMasterForm_%1%2@%3x").arg(tabs[tab], running ? "_Run" : "").arg(scale);
                SCOPED_TRACE(name.toStdString());
                form->SSTab()->setCurrentIndex(tab);
                // Changing the page leaves layout events pending; they must be handled before
                // positions and cell widths are measured.
                QCoreApplication::processEvents();
                EXPECT_EQ(LayoutFaults(form), QStringList());
                EXPECT_EQ(CutTableCells(form), QStringList());
                EXPECT_FALSE(SaveFormPicture(form, name).isEmpty());
            }
        }
        form->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Ends the connection made at the top, after the last dialog has been unloaded and deleted.
    window().OnPort.PortClosed();
}

} // namespace
