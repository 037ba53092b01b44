// The procedure tabs through their controls, and their pictures at two font
// sizes: the gain tab mid-run, the offset grid of a Lumivane-6, the mu tab
// after an evaluation, after a file and after a new baseline.

#include "ProcedureFixture.h"

#include "calprocedures/forms/GainTabForm.h"
#include "calprocedures/forms/MuTabForm.h"
#include "calprocedures/forms/OffsetTabForm.h"
#include "support/ClickButton.h"
#include "support/FormCheck.h"

#include <QFile>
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

} // namespace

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
        QStringList lines;
        for (int step = 0; step <= 200; ++step) {
            const int micrometres = 25400 + 1270 * step;
            Target().SetDistance(micrometres / 1e4);
            lines << QString::number(micrometres / 1e6, 'g', 7) + u',' +
                         QString::fromLatin1(sensor->Answer(QStringLiteral("C"))).trimmed();
        }
        const QString rmu = dir.filePath("curves.raw");
        QFile file(rmu);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join("\r\n") + "\r\n").toLatin1());
        file.close();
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
