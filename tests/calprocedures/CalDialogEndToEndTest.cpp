// The calibration dialog with its procedures on a simulated sensor, as an
// operator uses it: a run through the tab's buttons, the revised calibration
// it makes, and the file "To File..." writes from it, value by value. What
// was measured comes from the run (a channel that follows a shared receiver
// takes its receiver's gains); everything else stays the baseline's.

#include "ProcedureFixture.h"

#include "calprocedures/GridNumbers.h"
#include "calprocedures/forms/CalGainTab.h"
#include "calprocedures/forms/CalMasterForm.h"
#include "calprocedures/forms/CalMuTab.h"
#include "calprocedures/forms/CalOffsetTab.h"
#include "calprocedures/forms/GainTabForm.h"
#include "calprocedures/forms/MuTabForm.h"
#include "calprocedures/forms/ProcedureWidgets.h"
#include "calprocedures/gain/GainRatios.h"
#include "filecommands/LogFiles.h"
#include "support/ClickButton.h"
#include "support/FormCheck.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <string>

namespace {

class CalDialogEndToEndTest : public ProcedureFixture {
protected:
    void TearDown() override
    {
        afterTick = nullptr;
        if (dialog)
            dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProcedureFixture::TearDown();
    }

    // The dialog on a window connected to a sensor of the model; prepare
    // changes the window's calibration before the dialog opens.
    void Open(DeviceType model, const std::function<void(CalibrationDataClass&)>& prepare = {})
    {
        ConnectWindow(model);
        if (prepare)
            prepare(EnsureCalibration(Window(Slot).Record));
        dialog = new CalMasterForm(Window(Slot));
        dialog->Run().CheckIntervalMs = 1;
        baseline = *dialog->Model().BaselineCal;
    }

    template <typename T> T* Find(const char* name)
    {
        T* found = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    CalDialogModel& Model() { return dialog->Model(); }
    const CalibrationDataClass& Revised() { return *Model().RevisedCal; }
    int Primary() { return Model().PrimaryChannelCount; }
    int Channels() { return Model().ChannelCount; }

    // A value typed into the revised calibration and confirmed, as its
    // viewer hands it over.
    void EditRevised(const CalEditableValue& value, double number)
    {
        const CalTypedValue typed{value, number, QString()};
        WriteTypedValue(*Model().RevisedCal, typed);
        Model().TakeTypedValues({typed});
    }

    // A start refused at the overwrite question, which names the box whose
    // part holds the typed value: nothing else is asked, no file is chosen
    // and nothing reaches the sensor.
    void ExpectRefusedStart(QPushButton* start, const char* box)
    {
        const qsizetype sent = Commands().size();
        user.ClearRecords();
        user.QueueAnswers({AnswerCancel});
        ClickButton(start);
        EXPECT_EQ(
            user.questionTexts(),
            QStringList{QStringLiteral("Selecting different calibration data for \"%1\" will overwrite "
                                       "changes you manually typed into the revised calibration.  Proceed?")
                            .arg(QLatin1String(box))});
        EXPECT_EQ(Commands().size(), sent);
        EXPECT_TRUE(user.fileRequests().empty());
        user.ClearRecords();
    }

    // A dark signal the gain ratios are corrected for once the offsets are
    // measured.
    void SetDarkSignal()
    {
        for (int c = 0; c < Channels(); ++c) {
            for (int g = 1; g <= 5; ++g)
                Target().SetDarkLevels(c, g, 60, 20);
        }
    }

    // The operator at the gains tab: moves the target as the message says,
    // one move per reading, and clicks OK when it is offered. The answers
    // go to the run's questions.
    void RunGains(std::initializer_list<int> answers = {AnswerYes /* near */,
                                                        AnswerNo /* discard the raw log */})
    {
        SetDarkSignal();
        Target().SetCovered(false);
        Target().SetDistance(0);
        auto* message = Find<QLabel>("GainMessage");
        auto* ok = Find<QPushButton>("GainOKButton");
        QTableWidget* grid = dialog->GainTab()->GainGrid();
        qsizetype seen = 0;
        afterTick = [&, message, ok, grid] {
            const qsizetype readings = Commands().count("C");
            if (readings == seen)
                return;
            seen = readings;
            const QString text = message->text();
            const double signal = grid->item(0, 1) ? grid->item(0, 1)->text().toDouble() : 0;
            const double step = signal < 12000 ? 0.05 : 0.01;
            if (text == "Move target away from sensor.")
                Target().SetDistance(Target().Distance() + step);
            else if (text == "Move target toward sensor.")
                Target().SetDistance(std::max(0.0, Target().Distance() - step));
            else if (ok->isEnabled())
                ok->click();
        };
        user.QueueAnswers(answers);
        ClickButton(Find<QPushButton>("GainStartButton"));
        afterTick = nullptr;
    }

    void RunOffsets()
    {
        Target().SetCovered(true);
        user.QueueAnswers({AnswerYes /* overwrite the edit */, AnswerNo /* discard the raw log */});
        ClickButton(Find<QPushButton>("OffsetStartButton"));
    }

    // "To File...", and the file read back.
    CalibrationDataClass SaveAndReadBack()
    {
        const QString path = dir.filePath("revised.cal");
        user.QueueFileToSave(path, 0);
        dialog->LoadStoreButtonClicked(QStringLiteral("FileToButton"));
        EXPECT_TRUE(QFile::exists(path)) << user.messages().join("\n").toStdString();
        EXPECT_TRUE(Model().RevisedSaved);
        CalibrationDataClass read;
        EXPECT_TRUE(read.SetSourceFile(path).ok);
        return read;
    }

    // The file holds the revised calibration, channel by channel.
    void ExpectFileHoldsRevised(const CalibrationDataClass& file)
    {
        const CalibrationDataClass& revised = Revised();
        for (int c = 0; c < CalibrationDataClass::NumCalChannels - 1; ++c) {
            SCOPED_TRACE(testing::Message() << "channel " << c);
            for (int g = 1; g <= 5; ++g) {
                // The file keeps six significant digits.
                EXPECT_NEAR(file.gain(c, g), revised.gain(c, g), std::abs(revised.gain(c, g)) * 5e-6);
                EXPECT_EQ(file.DarkOffset(c, g), revised.DarkOffset(c, g));
                EXPECT_EQ(file.NomOffset(c, g), revised.NomOffset(c, g));
                EXPECT_EQ(file.FlOffset(c, g), revised.FlOffset(c, g));
            }
            EXPECT_NEAR(file.Mu(c), revised.Mu(c), std::abs(revised.Mu(c)) * 1e-6);
            EXPECT_EQ(file.MuGain(c), revised.MuGain(c));
            EXPECT_NEAR(file.SigmaExp(c), revised.SigmaExp(c), 1e-6);
            EXPECT_NEAR(file.MuRho(c), revised.MuRho(c), 1e-6);
        }
        EXPECT_NEAR(file.bCalTemp, revised.bCalTemp, 1e-4);
    }

    // Gains relative to the mu gain setting, as a merge leaves them.
    static double RelativeGain(const CalibrationDataClass& cal, int c, int g)
    {
        return cal.gain(c, g) / cal.gain(c, cal.MuGain(c));
    }

    // The baseline's gains, relative to the mu gain setting as every merge
    // leaves them.
    void ExpectBaselineGains(int c)
    {
        for (int g = 1; g <= 5; ++g) {
            const double expected = RelativeGain(baseline, c, g);
            EXPECT_NEAR(RelativeGain(Revised(), c, g), expected, std::abs(expected) * 1e-6)
                << "channel " << c << " gain " << g;
        }
    }

    void ExpectBaselineMuAndSigma(int c)
    {
        EXPECT_EQ(Revised().Mu(c), baseline.Mu(c)) << c;
        EXPECT_EQ(Revised().MuRho(c), baseline.MuRho(c)) << c;
        EXPECT_EQ(Revised().SigmaExp(c), baseline.SigmaExp(c)) << c;
        EXPECT_EQ(Revised().Sigma(c, 0), baseline.Sigma(c, 0)) << c;
    }

    QPointer<CalMasterForm> dialog;
    CalibrationDataClass baseline;
};

class GainAndOffsetRunTest : public CalDialogEndToEndTest,
                             public ::testing::WithParamInterface<DeviceType> {};

// A gain run, then a dark-offset run: the gains count only with the offsets
// they are corrected by, so the revised calibration takes them at the end of
// the dark-offset run, which shows the corrected ratios on the gains tab.
TEST_P(GainAndOffsetRunTest, TheRevisedCalibrationTakesWhatWasMeasured)
{
    Open(GetParam());
    ASSERT_TRUE(dialog->ConnectedAtLoad());

    RunGains();
    ASSERT_EQ(Find<QLabel>("GainMessage")->text(),
              "Gain calibration completed.  Dark offsets also required.");
    EXPECT_EQ(Find<QCheckBox>("GainCheck")->text(), "Gains*");
    for (int c = 0; c < Channels(); ++c)
        ExpectBaselineGains(c); // not without the offsets

    // The operator's own edit of an offset is asked about before the run.
    EditRevised({"OffsetBox_2", 0, DarkOffsets, CalPartOffset}, 1234);
    ExpectRefusedStart(Find<QPushButton>("OffsetStartButton"), "Offsets");
    EXPECT_EQ(Revised().DarkOffset(0, 3), 1234);
    RunOffsets();
    ASSERT_EQ(Find<QLabel>("OffsetMessage")->text(), "Offset measurements complete.");
    EXPECT_TRUE(Find<QCheckBox>("OffsetCheck")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("GainCheck")->isChecked());
    // The gains no longer wait for the offsets.
    EXPECT_EQ(Find<QLabel>("GainMessage")->text(), "Gain calibration completed.");

    const CalibrationDataClass& measured = *Model().NewCal;
    QTableWidget* gainGrid = dialog->GainTab()->GainGrid();
    for (int c = 0; c < Primary(); ++c) {
        SCOPED_TRACE(testing::Message() << "channel " << c);
        for (int g = 1; g <= 5; ++g) {
            // The sensor's own gain factors, now free of the dark signal.
            const double expected = Target().GainFactor(c, g) / Target().GainFactor(c, 1);
            EXPECT_NEAR(Revised().gain(c, g) / Revised().gain(c, 1), expected, expected * 0.003);
            if (g > 1) {
                // The tab shows the ratios the gains came from.
                EXPECT_EQ(gainGrid->item(c, g + 1)->text(),
                          GridFixed(*GainRatio(Model().Measured, c, g - 1), 2));
            }
        }
    }
    // The channels that follow a receiver take its gains.
    for (int c = Primary(); c < CalibrationDataClass::NumCalChannels - 1; ++c) {
        const int receiver = GetParam() == DeviceLumivane2 && c == 2 ? 1 : -1;
        int follows = receiver;
        for (int r = 0; r < Primary() && follows < 0; ++r) {
            if (baseline.IsReceiverForVirtualChannel(r) == c + 1)
                follows = r;
        }
        SCOPED_TRACE(testing::Message() << "channel " << c << " follows " << follows);
        if (follows < 0) {
            ExpectBaselineGains(c);
            continue;
        }
        for (int g = 1; g <= 5; ++g) {
            const double expected = Revised().gain(follows, g) / Revised().gain(follows, 1);
            EXPECT_NEAR(Revised().gain(c, g) / Revised().gain(c, 1), expected, expected * 1e-5);
            // The new-data calibration has the sensor's links: its measured
            // gains reached the follower there too.
            const double measuredExpected = measured.gain(follows, g) / measured.gain(follows, 1);
            EXPECT_NEAR(measured.gain(c, g) / measured.gain(c, 1), measuredExpected, measuredExpected * 1e-5);
        }
        EXPECT_NE(Revised().gain(c, 3), baseline.gain(c, 3));
    }
    // Offsets of every channel of the sensor, measured; the rest untouched.
    for (int c = 0; c < CalibrationDataClass::NumCalChannels - 1; ++c) {
        SCOPED_TRACE(testing::Message() << "channel " << c);
        const bool ofSensor = c < Channels();
        for (int g = 1; g <= 5; ++g) {
            EXPECT_EQ(Revised().DarkOffset(c, g),
                      ofSensor ? measured.DarkOffset(c, g) : baseline.DarkOffset(c, g));
            EXPECT_EQ(Revised().NomOffset(c, g),
                      ofSensor ? measured.NomOffset(c, g) : baseline.NomOffset(c, g));
            const bool flMeasured = GetParam() == DeviceLumivane6 && baseline.IsSharedReceiver(c);
            EXPECT_EQ(Revised().FlOffset(c, g),
                      flMeasured ? measured.FlOffset(c, g) : baseline.FlOffset(c, g));
        }
        if (ofSensor) {
            EXPECT_NEAR(Revised().NomOffset(c, 4), 20, 1) << "the sensor's background";
        }
        ExpectBaselineMuAndSigma(c);
    }
    EXPECT_EQ(Revised().bCalTemp, baseline.bCalTemp);

    ExpectFileHoldsRevised(SaveAndReadBack());
}

// A dark-offset run started again and given up at the window's question
// about its unsaved data changes nothing: the first run's offsets stay done
// with the dark statistics they came from, and the tab still shows them, so
// a gain run after it is corrected by them, as after the first run alone.
TEST_F(CalDialogEndToEndTest, ARefusedRestartKeepsTheOffsetsTheGainsAreCorrectedBy)
{
    Open(DeviceLumivane6);
    SetDarkSignal();
    Target().SetCovered(true);
    user.QueueAnswers({AnswerCancel /* Close Later: the raw log stays open, unsaved */});
    auto* start = Find<QPushButton>("OffsetStartButton");
    ClickButton(start);
    ASSERT_EQ(Find<QLabel>("OffsetMessage")->text(), "Offset measurements complete.");
    ASSERT_NE(Window(Slot).Record.Files.RawFileNum, 0);
    const CalibrationDataClass measured = *Model().NewCal;
    const CalibrationDataClass revised = Revised();
    QTableWidget* grid = dialog->OffsetTab()->OffsetGrid();
    const auto gridTexts = [grid] {
        QStringList texts;
        for (int row = 1; row <= grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column)
                texts << GridText(grid, row, column);
        }
        return texts.join(u'|').toStdString();
    };
    const std::string shown = gridTexts();
    ASSERT_NEAR(GridText(grid, 5 + 3, 5).toDouble(), measured.DarkOffset(1, 3), 1)
        << "the second channel at gain 3";

    user.ClearRecords();
    user.QueueAnswers({AnswerCancel /* keep the unsaved data */});
    ClickButton(start);

    ASSERT_EQ(user.questionTexts().size(), 1);
    EXPECT_TRUE(user.questionTexts()[0].startsWith("The graph contains unsaved data from Lumivane-6"));
    EXPECT_TRUE(Model().Measured.OffsetsDone);
    EXPECT_TRUE(Find<QCheckBox>("OffsetCheck")->isChecked());
    EXPECT_EQ(Model().NewCal->Compare(measured, 0x1FFF), 0);
    EXPECT_EQ(Revised().Compare(revised, 0x1FFF), 0);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(Model().ProcState, ProcIdle);
    EXPECT_EQ(Find<QLabel>("OffsetMessage")->text(), "Offset measurements complete.");
    EXPECT_EQ(gridTexts(), shown);

    RunGains({AnswerYes /* near */, AnswerNo /* the offsets' raw log: not saved */, AnswerNo /* discard */});

    EXPECT_EQ(Find<QLabel>("GainMessage")->text(), "Gain calibration completed.");
    EXPECT_TRUE(Find<QCheckBox>("GainCheck")->isChecked());
    for (int c = 0; c < Primary(); ++c) {
        for (int g = 2; g <= 5; ++g) {
            // The sensor's own gain factors, free of the dark signal.
            const double expected = Target().GainFactor(c, g) / Target().GainFactor(c, 1);
            EXPECT_NEAR(Revised().gain(c, g) / Revised().gain(c, 1), expected, expected * 0.003)
                << "channel " << c << " gain " << g;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, GainAndOffsetRunTest, ::testing::Values(DeviceLumivane6, DeviceLumivane2),
                         [](const auto& info) {
                             return DeviceTypeName(info.param).remove(u'-').toStdString();
                         });

// Curves from a raw mu file: mu and the sigma exponent of the
// backscattering channels come from the curves; the fluorescence channels
// and every other part keep the baseline's.
TEST_F(CalDialogEndToEndTest, AMuRunFromAFile)
{
    Open(DeviceLumivane6);
    // The curves as a stepping run records them: the distance in metres,
    // then the sensor's line, at 1.27 mm steps from the face, at gain 2.
    sensor->Answer(QStringLiteral("gain,0,2"));
    const QString rmu = WriteMuCurves(QStringLiteral("curves.raw"), 0, 0.127, 200);

    EditRevised({"MuBox", 0, NoOffsetKind, CalPartMu}, 0.5);
    auto* load = Find<QPushButton>("MuLoadButton");
    ExpectRefusedStart(load, "Mu/Sigma");
    EXPECT_EQ(Revised().Mu(0), 0.5);

    user.QueueAnswers({AnswerYes /* overwrite the edit */});
    user.QueueFilesToOpen({rmu});
    ClickButton(load);
    ASSERT_TRUE(Model().Measured.MuDone) << user.messages().join("\n").toStdString();
    EXPECT_TRUE(Find<QCheckBox>("MuCheck")->isChecked());
    // The curves' temperature (the sensor's 20 degrees) is the calibration
    // temperature now.
    ASSERT_NE(baseline.bCalTemp, 20.0f);
    EXPECT_EQ(Revised().bCalTemp, 20.0f);

    for (int c = 0; c < Primary(); ++c) {
        SCOPED_TRACE(testing::Message() << "channel " << c);
        const double mu = 1.1 / (Target().MuCurveArea(c, 2, 2.54) * 3.1416 / 100);
        EXPECT_NEAR(Revised().Mu(c), mu, mu * 0.02);
        EXPECT_EQ(Revised().MuGain(c), 2);
        EXPECT_EQ(Revised().MuRho(c), 1.1);
        EXPECT_NEAR(Revised().SigmaExp(c), Target().SigmaExponent(c, 3.0),
                    0.04 * Target().SigmaExponent(c, 3.0));
        // The gains only referred to the new mu gain.
        for (int g = 1; g <= 5; ++g)
            EXPECT_NEAR(RelativeGain(Revised(), c, g),
                        RelativeGain(baseline, c, g) / RelativeGain(baseline, c, 2),
                        1e-5 * RelativeGain(Revised(), c, g));
    }
    for (int c = Primary(); c < CalibrationDataClass::NumCalChannels - 1; ++c) {
        ExpectBaselineMuAndSigma(c);
        ExpectBaselineGains(c);
    }
    for (int c = 0; c < CalibrationDataClass::NumCalChannels - 1; ++c) {
        for (int g = 1; g <= 5; ++g) {
            EXPECT_EQ(Revised().DarkOffset(c, g), baseline.DarkOffset(c, g));
            EXPECT_EQ(Revised().FlOffset(c, g), baseline.FlOffset(c, g));
        }
    }

    ExpectFileHoldsRevised(SaveAndReadBack());
}

// A mu run on a Lumivane-4 that answers its sample requests with "*V"
// records, finished with Save: the window reopens the raw mu file with the
// curves the run evaluated, and a rho typed in row 1 evaluates them again
// into the revised calibration, mu = rho / (area x 3.1416 / 100) with the
// target's own areas (within the 2 % the curves' sums come to).
TEST_F(CalDialogEndToEndTest, ASavedMuRunReopensWithTheCurvesItWasEvaluatedFrom)
{
    Open(DeviceLumivane4);
    sensor->SetLumivaneVRecords(true);
    plotLive = true;
    dialog->SSTab()->setCurrentIndex(MuTabIndex);
    MuProcedure& mu = dialog->MuTab()->Form()->Procedure();
    for (int row = 1; row <= Primary(); ++row)
        mu.EditCell(row, MuProcedure::GainColumn, "2");
    Target().SetDistance(0);
    ClickButton(Find<QPushButton>("MuStartMuButton"));
    int steps = 1;
    while (!Find<QLabel>("MuMessage")->text().startsWith("Mu curves complete") &&
           Window(Slot).Plot.CalRange < 25) {
        Target().SetDistance(Window(Slot).Plot.CalRange);
        ClickButton(Find<QPushButton>("MuStepButton"));
        ++steps;
    }
    user.QueueAnswers({AnswerYes /* save */, AnswerYes /* close while the sensor sends */});
    user.QueueFileToSave(dir.filePath("curves"), 0);
    ClickButton(Find<QPushButton>("MuFinishButton"));
    ASSERT_EQ(Window(Slot).Record.Files.LoadedRawFile, dir.filePath("curves.raw"))
        << user.messages().join("\n").toStdString();
    EXPECT_EQ(chart.Group(1).LastPoint(1), steps);
    user.ClearRecords();

    mu.EditCell(1, MuProcedure::RhoColumn, "1.2");

    EXPECT_TRUE(user.questionTexts().isEmpty()) << user.questionTexts().join("\n").toStdString();
    EXPECT_EQ(Find<QLabel>("MuMessage")->text(), "Mu calibration complete.");
    for (int c = 0; c < Primary(); ++c) {
        SCOPED_TRACE(testing::Message() << "channel " << c);
        const double rho = c == 0 ? 1.2 : 1.1;
        const double expected = rho / (Target().MuCurveArea(c, 2, 2.54) * 3.1416 / 100);
        EXPECT_NEAR(Revised().Mu(c), expected, expected * 0.02);
        EXPECT_EQ(Revised().MuRho(c), rho);
        EXPECT_NEAR(Revised().SigmaExp(c), Target().SigmaExponent(c, 3.0),
                    0.04 * Target().SigmaExponent(c, 3.0));
    }
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(LayoutFaults(dialog), QStringList());
    EXPECT_EQ(CutTableCells(dialog), QStringList());
    EXPECT_FALSE(SaveFormPicture(dialog, QStringLiteral("CalMasterForm_Mu_SavedRunReopened")).isEmpty());

    // New logs empty the window's chart: a rho typed now leaves every mu as
    // it is, and the tab says why.
    const CalibrationDataClass before = Revised();
    ASSERT_EQ(OpenDataFiles(Window(Slot), QStringLiteral("raw"), false), 1);
    mu.EditCell(2, MuProcedure::RhoColumn, "1.3");
    EXPECT_TRUE(user.questionTexts().isEmpty()) << user.questionTexts().join("\n").toStdString();
    EXPECT_EQ(Find<QLabel>("MuMessage")->text(),
              "The main window's chart holds no mu curves to evaluate: mu and sigma are left as they were.");
    for (int c = 0; c < Primary(); ++c) {
        EXPECT_EQ(Revised().Mu(c), before.Mu(c)) << c;
        EXPECT_EQ(Revised().MuRho(c), before.MuRho(c)) << c;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(LayoutFaults(dialog), QStringList());
    EXPECT_FALSE(SaveFormPicture(dialog, QStringLiteral("CalMasterForm_Mu_NoCurves")).isEmpty());
}

// A Lumivane-6 window whose calibration has no channel links and other names
// than the sensor's: it was loaded from an older file, not read from the
// sensor.
void WithoutLinks(CalibrationDataClass& cal)
{
    for (int c = 0; c < CalibrationDataClass::NumCalChannels; ++c) {
        cal.SetChEx(c, 0);
        cal.SetChRep(c, 0);
    }
    const char* names[] = {"412nm", "440nm", "488nm", "510nm", "532nm", "595nm", "676nm Chl", "470nm CDOM"};
    for (int c = 0; c < 8; ++c)
        cal.Setname(c, QString::fromLatin1(names[c]));
}

// When the baseline with the sensor's links comes from a file: before the
// dark-offset run, or after it.
class LinkedBaselineTest : public CalDialogEndToEndTest, public ::testing::WithParamInterface<bool> {
protected:
    void TakeBaselineFromFile()
    {
        user.QueueFilesToOpen({TestDataPath(QStringLiteral("cal/lumivane6.cal"))});
        dialog->LoadStoreButtonClicked(QStringLiteral("FileFromButton"));
        ASSERT_TRUE(Model().BaselineCal->IsSharedReceiver(1)) << user.messages().join("\n").toStdString();
    }

    void RunCovered()
    {
        Target().SetCovered(true);
        user.QueueAnswers({AnswerNo /* discard the raw log */});
        ClickButton(Find<QPushButton>("OffsetStartButton"));
        ASSERT_EQ(Find<QLabel>("OffsetMessage")->text(), "Offset measurements complete.");
    }
};

// The revised calibration takes the baseline's links, so the offsets are
// those of its layout, whenever the baseline came: the virtual channels' with
// the fluorescence light on, and the fluorescence offsets of its shared
// receivers (channels 2 and 4). The grids name the baseline's channels.
TEST_P(LinkedBaselineTest, TheOffsetsFollowTheBaselinesLinks)
{
    const bool baselineFirst = GetParam();
    Open(DeviceLumivane6, WithoutLinks);
    const CalibrationDataClass& inst = *Model().InstCal;
    ASSERT_FALSE(inst.IsSharedReceiver(1));
    QTableWidget* grid = dialog->OffsetTab()->OffsetGrid();
    EXPECT_EQ(grid->item(5, 0)->text(), "440nm");

    if (baselineFirst)
        TakeBaselineFromFile();
    RunCovered();
    if (!baselineFirst)
        TakeBaselineFromFile();
    EXPECT_TRUE(Find<QCheckBox>("OffsetCheck")->isChecked());

    const CalibrationDataClass& file = *Model().BaselineCal;
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(grid->item(5 * c, 0)->text(), file.name(c)) << c;
        if (c < Primary()) {
            EXPECT_EQ(dialog->GainTab()->GainGrid()->item(c, 0)->text(), file.name(c)) << c;
            EXPECT_EQ(dialog->MuTab()->MuGrid()->item(c, 0)->text(), file.name(c)) << c;
        }
    }
    // The grids with the longer names of the file and the measured values.
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const char* const tabs[] = {"Mu", "Offsets", "Gains"};
    for (int tab = 1; tab <= 3; ++tab) {
        const QString name = QStringLiteral("CalMasterForm_%1_FileBaseline%2")
                                 .arg(tabs[tab - 1], baselineFirst ? "" : "_AfterRun");
        SCOPED_TRACE(name.toStdString());
        dialog->SSTab()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(LayoutFaults(dialog), QStringList());
        EXPECT_EQ(CutTableCells(dialog), QStringList());
        EXPECT_FALSE(SaveFormPicture(dialog, name).isEmpty());
    }

    const CalibrationDataClass saved = SaveAndReadBack();
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(testing::Message() << "channel " << c);
        const bool lit = c == 6 || c == 7; // the virtual channels
        for (int g = 1; g <= 5; ++g) {
            const int background = 20 + 5 * g;
            EXPECT_NEAR(Revised().DarkOffset(c, g), 30 + 10 * g + (lit ? 20 * g : 0) - background, 1);
            EXPECT_NEAR(Revised().NomOffset(c, g), background, 1);
            if (c == 1 || c == 3) {
                // What the light adds, on top of what the sensor already subtracts.
                EXPECT_NEAR(Revised().FlOffset(c, g), 20 * g + inst.FlOffset(c, g), 1) << g;
                // The grid shows what the revised calibration takes.
                EXPECT_NEAR(GridText(grid, 5 * c + g, 7).toDouble(), Revised().FlOffset(c, g), 1) << g;
            } else {
                EXPECT_EQ(Revised().FlOffset(c, g), file.FlOffset(c, g)) << g;
                EXPECT_EQ(GridText(grid, 5 * c + g, 7), "") << g;
            }
            EXPECT_NEAR(GridText(grid, 5 * c + g, 5).toDouble(), Revised().DarkOffset(c, g), 1) << g;
            EXPECT_EQ(saved.DarkOffset(c, g), Revised().DarkOffset(c, g));
            EXPECT_EQ(saved.FlOffset(c, g), Revised().FlOffset(c, g));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BaselineChanged, LinkedBaselineTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "BeforeTheRun" : "AfterTheRun"; });

} // namespace
