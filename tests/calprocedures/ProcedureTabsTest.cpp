// The procedure tabs through their controls, and their pictures at two font
// sizes: the gain tab mid-run, the offset grid of a Lumivane-6, the mu tab
// after an evaluation (and with its curves gone), after a file and after a
// new baseline.

#include "ProcedureFixture.h"

#include "calprocedures/forms/GainTabForm.h"
#include "calprocedures/forms/MuTabForm.h"
#include "calprocedures/forms/OffsetTabForm.h"
#include "calprocedures/forms/ProcedureWidgets.h"
#include "filecommands/LogFiles.h"
#include "support/ClickButton.h"
#include "support/FormCheck.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <string>
#include <vector>

namespace {

class ProcedureTabsTest : public ProcedureFixture {
protected:
    template <typename T> T* Find(QWidget& form, const char* name)
    {
        T* found = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    void Show(QWidget& form)
    {
        form.resize(form.sizeHint());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    void Check(QWidget& form, const QString& name, double scale)
    {
        EXPECT_EQ(LayoutFaults(&form).join("\n").toStdString(), "") << name.toStdString();
        EXPECT_EQ(CutTableCells(&form).join("\n").toStdString(), "") << name.toStdString();
        EXPECT_FALSE(SaveFormPicture(&form, QStringLiteral("%1@%2x").arg(name).arg(scale)).isEmpty());
    }
};

// A person at the gain tab: moves the target as the message says, clicks OK
// when it is offered, and the run completes; the picture is taken while the
// first step averages.
TEST_F(ProcedureTabsTest, GainTabRunsThroughItsControls)
{
    for (const double scale : {1.0, 1.5}) {
        ScopedFontScale font(scale);
        Connect(DeviceLumivane4);
        for (int c = 0; c < 4; ++c) {
            for (int g = 1; g <= 5; ++g)
                Target().SetDarkLevels(c, g, 0, 0);
        }
        Target().SetDistance(0);
        GainTabForm form(*session);
        Show(form);
        QLabel* message = Find<QLabel>(form, "GainMessage");
        QPushButton* ok = Find<QPushButton>(form, "GainOKButton");
        bool pictured = false;
        qsizetype seen = 0;
        afterTick = [&] {
            const QString text = message->text();
            // One move per reading, as the person sees each new message.
            const qsizetype readings = Commands().count("C");
            if (readings == seen)
                return;
            seen = readings;
            const double signal =
                form.GainGrid()->item(0, 1) ? form.GainGrid()->item(0, 1)->text().toDouble() : 0;
            const double step = signal < 12000 ? 0.05 : 0.01;
            if (text == "Move target away from sensor.")
                Target().SetDistance(Target().Distance() + step);
            else if (text == "Move target toward sensor.")
                Target().SetDistance(std::max(0.0, Target().Distance() - step));
            else if (ok->isEnabled())
                ok->click();
            if (!pictured && text == "Collecting Data.  DO NOT MOVE TARGET.") {
                pictured = true;
                Check(form, "GainTab", scale);
                if (scale > 1)
                    Find<QPushButton>(form, "GainStopButton")->click();
            }
        };
        user.QueueAnswers({AnswerYes /* near */, AnswerYes /* discard the data? yes (Quit) or Save */});
        user.QueueFilesToSave({});
        ClickButton(Find<QPushButton>(form, "GainStartButton"));

        EXPECT_TRUE(pictured);
        EXPECT_EQ(message->text(), scale > 1 ? "Gain calibration interrupted."
                                             : "Gain calibration completed.  Dark offsets also required.");
        EXPECT_TRUE(Find<QPushButton>(form, "GainStartButton")->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(form, "GainStopButton")->isEnabled());
        afterTick = nullptr;
        TearDown();
        tick.disconnect();
        user.ClearRecords();
    }
}

// A Lumivane-6 run to its end; then a second start, given up at the
// window's question about the first run's unsaved raw data: the tab still
// shows the first run's measurement, which is the one kept.
TEST_F(ProcedureTabsTest, OffsetTabOfALumivane6)
{
    for (const double scale : {1.0, 1.5}) {
        ScopedFontScale font(scale);
        Connect(DeviceLumivane6);
        Target().SetCovered(true);
        // A dark signal and background of each channel's own, rising with the gain.
        for (int c = 0; c < session->ChannelCount; ++c) {
            for (int g = 1; g <= 5; ++g)
                Target().SetDarkLevels(c, g, 48 + 9 * c + 14 * g, 21 + 2 * c + 5 * g);
        }
        OffsetTabForm form(*session);
        QTableWidget* grid = form.OffsetGrid();
        user.QueueAnswers({AnswerCancel}); // close later
        // Run before the tab is shown: redrawing 40 rows at every sample of
        // five gains only costs the test time.
        auto* start = Find<QPushButton>(form, "OffsetStartButton");
        start->click();
        Show(form);
        QLabel* message = Find<QLabel>(form, "OffsetMessage");
        EXPECT_EQ(message->text(), "Offset measurements complete.");
        EXPECT_EQ(grid->columnCount(), 8);
        EXPECT_EQ(grid->rowCount(), 40);
        Check(form, "OffsetTab", scale);
        // Each cell's text and colour.
        const auto cells = [grid] {
            std::vector<std::string> texts;
            for (int row = 1; row <= grid->rowCount(); ++row) {
                for (int column = 0; column < grid->columnCount(); ++column) {
                    const QTableWidgetItem* item = grid->item(row - 1, column);
                    texts.push_back((GridText(grid, row, column) + u' ' +
                                     (item ? item->background().color().name() : QString()))
                                        .toStdString());
                }
            }
            return texts;
        };
        const std::vector<std::string> measured = cells();
        // The third channel at gain 4: its dark offset (signal less background) and background.
        ASSERT_NEAR(GridText(grid, 5 * 2 + 4, 5).toDouble(), (48 + 18 + 56) - (21 + 4 + 20), 1);
        ASSERT_NEAR(GridText(grid, 5 * 2 + 4, 6).toDouble(), 21 + 4 + 20, 1);

        user.ClearRecords();
        user.QueueAnswers({AnswerCancel}); // keep the unsaved raw data
        start->click();

        ASSERT_EQ(user.questionTexts().size(), 1);
        EXPECT_TRUE(user.questionTexts()[0].startsWith("The graph contains unsaved data"));
        EXPECT_TRUE(session->Measured.OffsetsDone);
        EXPECT_EQ(message->text(), "Offset measurements complete.");
        EXPECT_EQ(cells(), measured) << "the grid shows the measurement that was kept";
        EXPECT_TRUE(start->isEnabled());
        Check(form, "OffsetTab_AfterRefusedRestart", scale);
        TearDown();
        tick.disconnect();
    }
}

TEST_F(ProcedureTabsTest, MuTabAfterAnEvaluation)
{
    for (const double scale : {1.0, 1.5}) {
        ScopedFontScale font(scale);
        Connect(DeviceLumivane4);
        plotLive = true;
        MuTabForm form(*session);
        Show(form);
        for (int row = 1; row <= 4; ++row)
            form.Procedure().EditCell(row, MuProcedure::GainColumn, "2");
        ASSERT_TRUE(Find<QPushButton>(form, "MuStartMuButton")->isEnabled());
        Target().SetDistance(0);
        ClickButton(Find<QPushButton>(form, "MuStartMuButton"));
        QPushButton* next = Find<QPushButton>(form, "MuStepButton");
        QPushButton* finish = Find<QPushButton>(form, "MuFinishButton");
        while (!finish->isEnabled() && Window(Slot).Plot.CalRange < 25) {
            Target().SetDistance(Window(Slot).Plot.CalRange);
            ClickButton(next);
        }
        user.QueueAnswers({AnswerNo}); // discard the raw mu file
        ClickButton(finish);
        EXPECT_EQ(Find<QLabel>(form, "MuMessage")->text(), "Mu calibration complete.");
        EXPECT_EQ(form.MuGrid()->horizontalHeaderItem(2)->text(), "Baseline");
        EXPECT_FALSE(form.MuGrid()->item(0, 5)->text().isEmpty());
        Check(form, "MuTab", scale);

        // New logs empty the window's chart: a rho typed now evaluates
        // nothing, and the message says why.
        ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), false), 1);
        const QString mu = form.MuGrid()->item(0, 5)->text();
        form.Procedure().EditCell(1, MuProcedure::RhoColumn, "1.2");
        EXPECT_EQ(
            Find<QLabel>(form, "MuMessage")->text(),
            "The main window's chart holds no mu curves to evaluate: mu and sigma are left as they were.");
        EXPECT_EQ(form.MuGrid()->item(0, 5)->text(), mu);
        Check(form, "MuTab_NoCurves", scale);
        TearDown();
        tick.disconnect();
    }
}

// The mu tab after "From File..." of curves recorded from 2.54 cm in 1.27 mm
// steps, and then after a baseline that names the channels otherwise: the
// boxes show the distances as the file gives them, the grid the new names
// with the rho each curve was evaluated with, so a rho typed in one row
// changes that row's mu alone.
TEST_F(ProcedureTabsTest, MuTabAfterAFileAndANewBaseline)
{
    for (const double scale : {1.0, 1.5}) {
        ScopedFontScale font(scale);
        Connect(DeviceLumivane4);
        MuTabForm form(*session);
        Show(form);
        sensor->Answer(QStringLiteral("gain,0,2"));
        const QString rmu = WriteMuCurves(QStringLiteral("curves.raw"), 2.54, 0.127, 200);
        user.QueueFilesToOpen({rmu});
        ClickButton(Find<QPushButton>(form, "MuLoadButton"));

        ASSERT_EQ(Find<QLabel>(form, "MuMessage")->text(), " Mu curves loaded from 'curves.raw'")
            << user.messages().join("\n").toStdString();
        EXPECT_EQ(Find<QLineEdit>(form, "MuStartDistanceBox")->text().toStdString(), "2.54");
        EXPECT_EQ(Find<QLineEdit>(form, "MuDistanceBox")->text().toStdString(), "27.94");
        EXPECT_EQ(Find<QLineEdit>(form, "MuStepBox")->text().toStdString(), "1.27");
        Check(form, "MuTab_FromFile", scale);

        // Names of another form, each with a rho remembered for it.
        CalibrationDataClass& baseline = *dialogModel->BaselineCal;
        baseline.Copy(*dialogModel->InstCal);
        for (int c = 0; c < 4; ++c) {
            baseline.Setname(c, QStringLiteral("bb(%1)").arg(baseline.lambda(c)));
            SaveSetting("Rho", baseline.name(c), " 0.9");
        }
        QStringList mu;
        for (int c = 0; c < 4; ++c)
            mu << form.MuGrid()->item(c, 5)->text();
        dialogModel->ApplyBaselineCalibration();
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(form.MuGrid()->item(c, 0)->text(), baseline.name(c));
            EXPECT_EQ(form.MuGrid()->item(c, MuProcedure::RhoColumn)->text().toStdString(), "1.1");
        }
        form.Procedure().EditCell(2, MuProcedure::RhoColumn, "1.2");
        for (int c = 0; c < 4; ++c) {
            if (c == 1)
                EXPECT_NE(form.MuGrid()->item(c, 5)->text(), mu[c]);
            else
                EXPECT_EQ(form.MuGrid()->item(c, 5)->text(), mu[c]) << c;
        }
        Check(form, "MuTab_NewBaseline", scale);
        TearDown();
        tick.disconnect();
    }
}

} // namespace
