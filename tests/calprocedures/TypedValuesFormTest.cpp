// What the user types into the calibration dialog's revised viewer, through
// the dialog's and the viewer's own controls: a typed value keeps what it
// means through the merges, a value the user never typed is never asked
// about, and each event asks its question once.

#include "CalDialogTestForm.h"

#include "calview/forms/CalibrationForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The question before a merge writes over typed values, naming the box.
QString OverwriteQuestion(const char* box)
{
    return QStringLiteral(
               "Selecting different calibration data for \"%1\" will overwrite changes you manually "
               "typed into the revised calibration.  Proceed?")
        .arg(QLatin1String(box));
}

using Gains = std::array<double, 5>;

class TypedValuesFormTest : public CalDialogTestForm {
protected:
    void OpenDialog()
    {
        dialog = new CalMasterForm(window());
        dialog->show();
    }
    CalDialogModel& Model() { return dialog->Model(); }

    // The revised viewer, opened and unlocked, on the channel (from 0).
    CalibrationForm* RevisedViewer(int chan)
    {
        dialog->findChild<QPushButton*>(QStringLiteral("ShowOutCalButton"))->click();
        CalibrationForm* view = dialog->RevisedView();
        EXPECT_TRUE(view);
        if (!view)
            return nullptr;
        auto* lock = view->findChild<QToolButton*>(QStringLiteral("EditCheck"));
        if (lock->isChecked())
            lock->click();
        view->findChild<QLineEdit*>(QStringLiteral("Channel_Num"))->setText(QString::number(chan + 1));
        return view;
    }
    // Types into the boxes of the channel, leaving the viewer open.
    CalibrationForm* Type(int chan, const std::vector<std::pair<const char*, const char*>>& typed)
    {
        CalibrationForm* view = RevisedViewer(chan);
        if (!view)
            return nullptr;
        for (const auto& [box, text] : typed)
            view->findChild<QLineEdit*>(QLatin1String(box))->setText(QLatin1String(text));
        return view;
    }
    void Ok(CalibrationForm* view)
    {
        if (!view)
            return;
        view->findChild<QPushButton*>(QStringLiteral("OK_Button"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Gains RevisedGains(int chan)
    {
        Gains gains{};
        for (int g = 1; g <= 5; ++g)
            gains[size_t(g - 1)] = Model().RevisedCal->gain(chan, g);
        return gains;
    }
    // A mu run at a gain setting has been evaluated: its mu, for every
    // backscattering channel, goes in as the run hands it over.
    void MuEvaluated(int setting, double mu)
    {
        for (int chan = 0; chan < Model().PrimaryChannelCount; ++chan) {
            Model().NewCal->SetMu(chan, setting, mu);
            Model().NewCal->SetMuRho(chan, 1.02);
        }
        Model().Measured.MuDone = true;
        Model().TakeNewParts(CalPartMu | CalPartExpSigma);
    }
    bool Closes()
    {
        const bool closed = dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }
};

void ExpectGains(const Gains& seen, const Gains& expected)
{
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], 1e-9 * expected[i]) << "gain " << i + 1;
}

// Channel 1 of the Lumivane-4 fixture: gains 1, 10.0412, 99.87, 1002.5,
// 9987.12 relative to gain 1. A mu run at gain 2 makes every gain relative
// to gain 2, a typed one too: the typed value keeps its ratio to the other
// gains, which is what the user typed, so nothing is asked. Unticking
// "Mu/Sigma" makes them relative to gain 1 again.
TEST_F(TypedValuesFormTest, ATypedGainKeepsItsRatioThroughAMuRunAtAnotherGain)
{
    const Gains fixture{1, 10.0412, 99.87, 1002.5, 9987.12};
    struct Case {
        const char* box;
        const char* text;
        Gains typed; // the channel's gains as the user typed them
    };
    const Case cases[] = {
        {"GainBox_2", "123", {1, 10.0412, 123, 1002.5, 9987.12}},
        {"GainBox_1", "10.5", {1, 10.5, 99.87, 1002.5, 9987.12}}, // the gain the mu run was at
        {"GainBox_4", "9000", {1, 10.0412, 99.87, 1002.5, 9000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        LoadWindowCalibration(QStringLiteral("lumivane4.cal"));
        OpenDialog();
        ExpectGains(RevisedGains(0), fixture);
        Ok(Type(0, {{c.box, c.text}}));
        ASSERT_EQ(Model().RevisedCal->gain(0, 3), c.typed[2]);

        user.ClearRecords();
        MuEvaluated(2, 0.0041);
        ASSERT_TRUE(Model().Check(NewDataBox::Mu).checked);
        EXPECT_TRUE(user.questions().empty());
        EXPECT_EQ(Model().RevisedCal->MuGain(0), 2);
        Gains atGain2{};
        for (size_t i = 0; i < 5; ++i)
            atGain2[i] = c.typed[i] / c.typed[1];
        ExpectGains(RevisedGains(0), atGain2);
        EXPECT_EQ(Model().RevisedCal->Mu(0), 0.0041);
        // The other channels: the fixture's, at gain 2 too.
        EXPECT_NEAR(Model().RevisedCal->gain(1, 3), 100.34 / 9.9821, 1e-12);
        // The viewer shows the typed gain in these terms.
        CalibrationForm* view = RevisedViewer(0);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("GainBox_2"))->text(),
                  CalBoxText(CalBoxForm::Real, atGain2[2]));
        view->close();

        // The merge left no question behind: unticking asks nothing either.
        dialog->findChild<QCheckBox*>(QStringLiteral("MuCheck"))->click();
        EXPECT_FALSE(Model().Check(NewDataBox::Mu).checked);
        EXPECT_TRUE(user.questions().empty());
        EXPECT_EQ(Model().RevisedCal->MuGain(0), 1);
        ExpectGains(RevisedGains(0), c.typed);
        dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// What goes into the file is the typed gain in the terms of the others.
TEST_F(TypedValuesFormTest, TheFileHoldsTheTypedGainInTheTermsOfTheOthers)
{
    LoadWindowCalibration(QStringLiteral("lumivane4.cal"));
    OpenDialog();
    Ok(Type(0, {{"GainBox_2", "123"}}));
    MuEvaluated(2, 0.0041);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("revised.cal"));
    ASSERT_TRUE(Model().RevisedForOutput().SaveCopyToFile(path).ok);
    CalibrationDataClass written;
    ASSERT_TRUE(written.SetSourceFile(path).ok);
    EXPECT_NEAR(written.gain(0, 3), 12.2495, 1e-4);
    EXPECT_EQ(written.gain(0, 2), 1);
}

// Opening the revised viewer on a shared receiver and on its virtual
// channel and pressing OK types nothing, though the viewer works the virtual
// channel's gains out again from the receiver's when it stores the boxes:
// closing asks nothing, a new baseline and measured gains come in without a
// question. The Lumivane-6 fixture with a receiver whose gains have more
// digits than the viewer shows, and the fixture itself after a mu run at
// gain 2 (its virtual channel's gain 9.9821 is 9.982132 worked out).
TEST_F(TypedValuesFormTest, OkWithoutTypingRecordsNothing)
{
    const auto unevenReceiver = [this] {
        CalibrationDataClass& calibration = LoadWindowCalibration(QStringLiteral("lumivane6.cal"));
        const Gains receiver{.0995897, 1, 9.96227, 99.8012, 997.123};
        for (int g = 1; g <= 5; ++g)
            calibration.Setgain(3, g, receiver[size_t(g - 1)]);
        ASSERT_EQ(calibration.IsReceiverForVirtualChannel(3), 7);
        OpenDialog();
    };
    const auto muRunAtGain2 = [this] {
        LoadWindowCalibration(QStringLiteral("lumivane6.cal"));
        OpenDialog();
        MuEvaluated(2, 0.0052);
    };
    const auto closing = [this] { EXPECT_TRUE(Closes()); };
    const auto baselineFromFile = [this] {
        user.QueueFilesToOpen({TestDataPath(QStringLiteral("cal/lumivane6.cal"))});
        dialog->findChild<QPushButton*>(QStringLiteral("FileFromButton"))->click();
        EXPECT_EQ(Model().RevisedCal->gain(3, 1), .1);
    };
    const auto measuredGains = [this] {
        Model().NewCal->Setgain(3, 3, 12.5);
        Model().Measured.GainsDone = Model().Measured.OffsetsDone = true;
        Model().TakeNewParts(CalPartOffset | CalPartGain);
        EXPECT_TRUE(Model().Check(NewDataBox::Gain).checked);
        EXPECT_NEAR(Model().RevisedCal->gain(3, 3), 12.5 / Model().NewCal->gain(3, 2), 1e-5);
    };
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void()> event;
    };
    const Case cases[] = {
        {"uneven receiver, closing", unevenReceiver, closing},
        {"uneven receiver, a baseline from a file", unevenReceiver, baselineFromFile},
        {"uneven receiver, measured gains", unevenReceiver, measuredGains},
        {"mu run at gain 2, a baseline from a file", muRunAtGain2, baselineFromFile},
        {"mu run at gain 2, measured gains", muRunAtGain2, measuredGains},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        for (const int chan : {3, 6})
            Ok(RevisedViewer(chan));
        EXPECT_EQ(Model().RevisedCal->Changed, 0);
        user.ClearRecords();
        c.event();
        EXPECT_TRUE(user.questions().empty()) << user.questionTexts().join('\n').toStdString();
        if (dialog) {
            dialog->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A typed mu stays typed when an evaluation happens to give the same value:
// the next evaluation leaves it as typed, and unticking "Mu/Sigma" asks.
TEST_F(TypedValuesFormTest, ATypedMuOutlivesAnEvaluationThatGaveTheSameValue)
{
    LoadWindowCalibration(QStringLiteral("lumivane4.cal"));
    OpenDialog();
    MuEvaluated(1, 0.004);
    Ok(Type(0, {{"MuBox", "0.005"}}));
    user.ClearRecords();
    for (const double evaluated : {0.005, 0.006}) {
        MuEvaluated(1, evaluated);
        EXPECT_EQ(Model().RevisedCal->Mu(0), 0.005) << evaluated;
        EXPECT_EQ(Model().RevisedCal->Mu(1), evaluated);
    }
    EXPECT_TRUE(user.questions().empty());
    user.QueueAnswers({AnswerCancel});
    dialog->findChild<QCheckBox*>(QStringLiteral("MuCheck"))->click();
    EXPECT_EQ(user.questionTexts(), QStringList{OverwriteQuestion("Mu/Sigma")});
    EXPECT_TRUE(Model().Check(NewDataBox::Mu).checked);
    EXPECT_EQ(Model().RevisedCal->Mu(0), 0.005);
}

// Sigma k1 typed and confirmed, then worked out again in the viewer
// (Ctrl+Shift+Alt+S) and confirmed: the worked-out value replaced the typed
// one for good. The next evaluation writes its own k1 without a question,
// and closing finds nothing typed.
TEST_F(TypedValuesFormTest, ASigmaWorkedOutAgainIsTypedNoMore)
{
    LoadWindowCalibration(QStringLiteral("lumivane4.cal"));
    OpenDialog();
    MuEvaluated(1, 0.004);
    Model().NewCal->SetSigma(0, 0, 0.777);
    Model().TakeNewParts(CalPartMu | CalPartExpSigma);
    ASSERT_EQ(Model().RevisedCal->Sigma(0, 0), 0.777);
    Ok(Type(0, {{"SigmaBox_0", "0.5"}}));
    ASSERT_EQ(Model().RevisedCal->Sigma(0, 0), 0.5);

    CalibrationForm* view = RevisedViewer(0);
    ASSERT_TRUE(view);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    QTest::keyClick(view->findChild<QLineEdit*>(QStringLiteral("GainBox_2")), Qt::Key_S,
                    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(view->findChild<QLineEdit*>(QStringLiteral("SigmaBox_0"))->text(), "1");
    Ok(view);
    EXPECT_EQ(Model().RevisedCal->Sigma(0, 0), 1);
    EXPECT_TRUE(Model().Typed().IsEmpty());

    user.ClearRecords();
    Model().NewCal->SetSigma(0, 0, 0.888);
    Model().TakeNewParts(CalPartMu | CalPartExpSigma);
    EXPECT_EQ(Model().RevisedCal->Sigma(0, 0), 0.888);
    EXPECT_TRUE(user.questions().empty()) << user.questionTexts().join('\n').toStdString();
    EXPECT_FALSE(Model().HasUnsavedEdits());
}

// Typed values not saved are asked about when the dialog closes; once the
// user let them go, a second call of the same close asks no more.
TEST_F(TypedValuesFormTest, ClosingAsksOnceAboutTypedValues)
{
    LoadWindowCalibration(QStringLiteral("lumivane4.cal"));
    OpenDialog();
    Ok(Type(1, {{"Beta2bbBox", "1.25"}}));
    user.QueueAnswers({AnswerNo, AnswerYes});
    EXPECT_EQ(dialog->PrepToClose(), AnswerCancel);
    EXPECT_EQ(dialog->PrepToClose(), AnswerYes);
    EXPECT_EQ(dialog->PrepToClose(), AnswerYes);
    EXPECT_EQ(user.questionTexts(),
              QStringList(2, QStringLiteral("You have unsaved calibration data.  Do you "
                                            "wish to discard?")));
}

// A dark-offset run ends while an offset typed into the open viewer would be
// replaced: the question comes once, whatever the answer, and whether the
// box was ticked by the run or had been unticked by the user.
TEST_F(TypedValuesFormTest, ARunThatEndsAsksOnce)
{
    struct Case {
        const char* name;
        bool measuredBefore; // an earlier run's box, unticked by the user
        int answer;
        bool ticked;
    };
    const Case cases[] = {
        {"first run, Cancel", false, AnswerCancel, false},
        {"first run, Yes", false, AnswerYes, true},
        {"box unticked, Cancel", true, AnswerCancel, false},
        {"box unticked, Yes", true, AnswerYes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadWindowCalibration(QStringLiteral("lumivane4.cal"));
        OpenDialog();
        for (int g = 1; g <= 5; ++g)
            Model().NewCal->SetDarkOffset(0, g, int16_t(40 + g));
        if (c.measuredBefore) {
            Model().Measured.OffsetsDone = true;
            Model().UpdateNewDataChecks();
            dialog->findChild<QCheckBox*>(QStringLiteral("OffsetCheck"))->click();
            ASSERT_FALSE(Model().Check(NewDataBox::Offset).checked);
        }
        Type(0, {{"OffsetBox_1", "17"}});
        user.ClearRecords();
        user.QueueAnswers({c.answer});
        Model().Measured.OffsetsDone = true;
        Model().TakeNewParts(CalPartOffset);
        EXPECT_EQ(user.questionTexts(), QStringList{OverwriteQuestion("Offsets")});
        EXPECT_EQ(Model().Check(NewDataBox::Offset).checked, c.ticked);
        EXPECT_EQ(Model().RevisedForOutput().DarkOffset(0, 2), c.ticked ? 42 : 17);
        dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
