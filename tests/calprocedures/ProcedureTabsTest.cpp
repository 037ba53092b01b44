// The procedure tabs through their controls, and their pictures at two font
// sizes: the gain tab mid-run, the offset grid of a Lumivane-6, the mu tab
// after an evaluation.

#include "ProcedureFixture.h"

#include "calprocedures/forms/GainTabForm.h"
#include "calprocedures/forms/MuTabForm.h"
#include "calprocedures/forms/OffsetTabForm.h"
#include "support/ClickButton.h"
#include "support/FormCheck.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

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

TEST_F(ProcedureTabsTest, OffsetTabOfALumivane6)
{
    for (const double scale : {1.0, 1.5}) {
        ScopedFontScale font(scale);
        Connect(DeviceLumivane6);
        Target().SetCovered(true);
        OffsetTabForm form(*session);
        user.QueueAnswers({AnswerCancel}); // close later
        // Run before the tab is shown: redrawing 40 rows at every sample of
        // five gains only costs the test time.
        Find<QPushButton>(form, "OffsetStartButton")->click();
        Show(form);
        EXPECT_EQ(Find<QLabel>(form, "OffsetMessage")->text(), "Offset measurements complete.");
        EXPECT_EQ(form.OffsetGrid()->columnCount(), 8);
        EXPECT_EQ(form.OffsetGrid()->rowCount(), 40);
        Check(form, "OffsetTab", scale);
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
        TearDown();
        tick.disconnect();
    }
}

} // namespace
