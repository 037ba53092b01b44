// The sampling options dialog through its controls on a simulated sensor:
// the boxes fill from what the sensor reports, Apply puts exactly the
// dialog's texts on the line and the reload shows what the sensor took; a
// silent sensor keeps the dialog loading with Apply disabled and Close
// closes at once; a sensor that keeps streaming does not hold Apply for
// longer than its bound.

#include "instdialogs/forms/SampleOptionsForm.h"
#include "calibration/CalibrationDataClass.h"
#include "instdialogs/SampleOptionsApply.h"
#include "instrument/WindowContext.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "support/WhenReady.h"
#include "support/instrument/SensorWindows.h"
#include "support/instrument/TransferTicks.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

QLineEdit* Box(QWidget& form, const char* name)
{
    return form.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QAbstractButton* Button(QWidget& form, const char* name)
{
    return form.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

bool Shown(QWidget& form, const char* name)
{
    QWidget* control = form.findChild<QWidget*>(QString::fromLatin1(name));
    // Reads the control's own hidden flag rather than isVisible(), so a control inside a hidden
    // frame still counts as shown. A name that is not found counts as not shown, so a misspelt one
    // would pass an EXPECT_FALSE.
    return control && !control->isHidden();
}

// Loading has ended once Reload works again.
bool Ready(QWidget& form)
{
    return Button(form, "ReloadButton")->isEnabled();
}

// Window 0 and the settings outlive a single test, so they are cleared around each one. The tests
// declare the form after the sensors and the ticks, so it is destroyed before them, and no dialog
// is left on the window when TearDown resets it.
class SampleOptionsFormTest : public ::testing::Test {
protected:
    void SetUp() override { ClearAllSettings(); }
    void TearDown() override
    {
        ResetWindow(0);
        ClearAllSettings();
    }

    // Opens the dialog on window 0 and lets it read the sensor.
    std::unique_ptr<SampleOptionsForm> OpenLoaded()
    {
        auto form = std::make_unique<SampleOptionsForm>(Window(0));
        form->show();
        // Returns only when the reading has ended, with an answer or after the full wait for one,
        // so the tests check Ready right after it without polling.
        form->LoadSampleParams();
        return form;
    }

    FakeUserServices user;
};

TEST_F(SampleOptionsFormTest, ALumivaneSixWithShutterTakesTimeShareAfterTheQuestion)
{
    SensorWindows sensors({DeviceLumivane6});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    SimulatedSensor& sim = sensors.Sim(0);
    sim.SetConfig("T1");
    int16_t lambda6 = 0, lambda7 = 0;
    // The wavelengths come from the simulated sensor and are copied into the window's record
    // below, so the group title and the fl commands are checked against the same numbers, whatever
    // the simulator holds.
    sim.WithConversation([&](SensorConversation& sensor) {
        lambda6 = sensor.Calibration().Calibration().lambda(6);
        lambda7 = sensor.Calibration().Calibration().lambda(7);
    });
    ASSERT_GT(lambda6, 0);
    ASSERT_GE(lambda7, 100);
    InstrumentRecord& record = InstInfo(0);
    record.Instrument.Config = "T1";
    record.Instrument.Firmware = "1.81";
    EnsureCalibration(record).Setlambda(6, lambda6);
    EnsureCalibration(record).Setlambda(7, lambda7);
    TransferTicks ticks({0});

    auto form = OpenLoaded();
    ASSERT_TRUE(Ready(*form));
    EXPECT_EQ(form->findChild<QGroupBox*>("FlFrame_0")->title(),
              QStringLiteral("%1nm bb/fluorescence sharing").arg(lambda6));
    EXPECT_TRUE(Shown(*form, "ShutterFrame") && Shown(*form, "FlFrame_1") && Shown(*form, "WarmupBox"));
    EXPECT_FALSE(Shown(*form, "DataFormatLabel"));
    EXPECT_EQ(Box(*form, "RateBox_1")->text(), "1");
    EXPECT_EQ(Box(*form, "RateBox_0")->text(), "1.00");
    EXPECT_EQ(Box(*form, "ShutterTimeBox")->text(), "6");
    EXPECT_TRUE(Button(*form, "ShutterEnableCheck")->isChecked());
    EXPECT_TRUE(Button(*form, "ShutterDirectionOption_0")->isChecked());
    EXPECT_TRUE(Button(*form, "Fl1Option_0")->isChecked());
    EXPECT_TRUE(Button(*form, "Fl2Option_0")->isChecked());
    EXPECT_TRUE(Button(*form, "ApplyButton")->isEnabled());

    Box(*form, "RateBox_1")->setText("0.2");
    Box(*form, "DelayBox")->setText("30");
    Button(*form, "BurstModeCheck")->click();
    Box(*form, "BurstLengthBox")->setText("20");
    Box(*form, "BurstCycleBox")->setText("15");
    Box(*form, "WarmupBox")->setText("3");
    Box(*form, "TotalDurationBox")->setText("48");
    Box(*form, "ShutterTimeBox")->setText("7");
    Button(*form, "ShutterDirectionOption_1")->click();
    Button(*form, "Fl1Option_2")->click();
    Button(*form, "NonvolatileCheck")->click();
    // Drops what loading put on the line, so that the next take starts with Apply's first command.
    sensors.TakeReceived(0);
    // The answer has to be waiting before the click, since the question is asked and answered
    // inside it.
    user.QueueAnswers({AnswerYes});
    Button(*form, "ApplyButton")->click();

    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions().front().text, TimeShareQuestion);
    EXPECT_EQ(user.questions().front().captions, (QStringList{"Yes", "", "Cancel"}));
    ASSERT_TRUE(PollUntil([&] { return Ready(*form); }, 15s));
    // The LOG line carries period, delay, two zeros, burst mode, warmup, burst length, burst cycle
    // and total duration. The typed period of 0.2 goes out as .3. The shutter line ends with the
    // typed 7 and CCW for direction option 1; each fl line gives a wavelength and the number of
    // its chosen option, 2 and 0. The nonvolatile box adds the two STORE commands.
    const QByteArray applied = QStringLiteral("LOG, .3,30,0,0,1,3,20,15,48\rshutter,1,1,7,CCW\r"
                                              "fl%1,2\rfl%2,0\rSTORELOG\rSTOREFL\r")
                                   .arg(lambda6)
                                   .arg(lambda7)
                                   .toLatin1();
    const QByteArray received = sensors.TakeReceived(0);
    EXPECT_TRUE(received.startsWith(applied)) << received.toStdString();
    // What follows is the reload's questions only.
    EXPECT_FALSE(received.mid(applied.size()).contains("LOG,"));

    // RateBox_1 is the period and RateBox_0 the rate. The reload shows the .3 that was sent, not
    // the 0.2 typed, and the rate follows as 1 / 0.3 = 3.33.
    EXPECT_EQ(Box(*form, "RateBox_1")->text(), "0.3");
    EXPECT_EQ(Box(*form, "RateBox_0")->text(), "3.33");
    EXPECT_EQ(Box(*form, "DelayBox")->text(), "30");
    EXPECT_EQ(Box(*form, "BurstCycleBox")->text(), "15");
    EXPECT_EQ(Box(*form, "TotalDurationBox")->text(), "48");
    EXPECT_EQ(Box(*form, "ShutterTimeBox")->text(), "7");
    EXPECT_TRUE(Button(*form, "BurstModeCheck")->isChecked());
    EXPECT_TRUE(Button(*form, "ShutterDirectionOption_1")->isChecked());
    EXPECT_TRUE(Button(*form, "Fl1Option_2")->isChecked());
    EXPECT_EQ(record.ResponseText.contains("LOG,"), false);
}

TEST_F(SampleOptionsFormTest, ACorvoGetsItsOneLineCommandsAndShowsItsDataFormat)
{
    SensorWindows sensors({DeviceCCorvo});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    TransferTicks ticks({0});

    auto form = OpenLoaded();
    ASSERT_TRUE(Ready(*form));
    for (const char* hidden : {"SleepOnMemFullCheck", "AutoStartCheck", "NonvolatileCheck", "WarmupBox",
                               "TotalDurationBox", "ShutterFrame", "FlFrame_0", "FlFrame_1"})
        EXPECT_FALSE(Shown(*form, hidden)) << hidden;
    EXPECT_TRUE(Shown(*form, "DataFormatOption_1"));
    EXPECT_TRUE(Button(*form, "DataFormatOption_1")->isChecked());

    // Typing a rate of 4 gives a period of 0.25; leaving the rate box shows
    // the rate the period gives.
    QLineEdit* rate = Box(*form, "RateBox_0");
    // The focus matters here: the rate box is rewritten when it loses the focus, so it must hold
    // it first. The typed 4 gives 1 / 4 = 0.25 at once, and moving to the delay box turns the 4
    // into 4.00.
    rate->setFocus();
    rate->setText("4");
    EXPECT_EQ(Box(*form, "RateBox_1")->text(), "0.25");
    Box(*form, "DelayBox")->setFocus();
    EXPECT_EQ(rate->text(), "4.00");
    Box(*form, "RateBox_1")->setText("0");
    EXPECT_EQ(rate->text(), "");

    Box(*form, "RateBox_1")->setText("2");
    Button(*form, "BurstModeCheck")->click();
    Box(*form, "BurstLengthBox")->setText("10");
    Box(*form, "BurstCycleBox")->setText("30.5"); // halves go to the even neighbour
    Button(*form, "DataFormatOption_0")->click();
    sensors.TakeReceived(0);
    Button(*form, "ApplyButton")->click();
    ASSERT_TRUE(PollUntil([&] { return Ready(*form); }, 15s));

    // One command per setting takes the place of the LOG line. The delay goes out as 0 though the
    // test never touched it, and the burst cycle of 30.5 becomes 30, where 31.5 would become 32.
    const QByteArray applied =
        "BURSTCYCLE,30\rBURSTLENGTH,10\rPERIOD,2\rSTARTDELAY,0\rBURST,1\rDATAFORMAT,D\r";
    const QByteArray received = sensors.TakeReceived(0);
    EXPECT_TRUE(received.startsWith(applied)) << received.toStdString();
    EXPECT_EQ(Box(*form, "RateBox_1")->text(), "2");
    EXPECT_EQ(Box(*form, "BurstCycleBox")->text(), "30");
    EXPECT_TRUE(Button(*form, "DataFormatOption_0")->isChecked());
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(SampleOptionsFormTest, ANerioUnderADecimalCommaGetsPointsAndAPeriodOfAtLeastATenth)
{
    // Set before the form is built and, being declared first, restored after it is gone, so the
    // boxes are filled, read and rewritten under the decimal comma throughout.
    ScopedLocale comma(DecimalCommaLocale());
    SensorWindows sensors({DeviceNerio4});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    TransferTicks ticks({0});

    auto form = OpenLoaded();
    ASSERT_TRUE(Ready(*form));
    EXPECT_FALSE(Shown(*form, "SleepOnMemFullCheck"));
    EXPECT_TRUE(Shown(*form, "AutoStartCheck") && Shown(*form, "NonvolatileCheck"));
    EXPECT_FALSE(Shown(*form, "WarmupBox"));

    Box(*form, "RateBox_1")->setText("0,05");
    Box(*form, "DelayBox")->setText("12,5");
    Box(*form, "BurstLengthBox")->setText("x");
    Button(*form, "NonvolatileCheck")->click();
    sensors.TakeReceived(0);
    Button(*form, "ApplyButton")->click();
    // A box that holds no number is named, and nothing goes out.
    EXPECT_EQ(user.messages(), QStringList{"Burst length: \"x\" is not a number the sensor can take."});
    // A refused Apply leaves the boxes as typed. Even the 0,05, which a successful one raises to
    // 0,1, stays, so only the named box needs correcting.
    EXPECT_EQ(Box(*form, "BurstLengthBox")->text(), "x");
    EXPECT_EQ(Box(*form, "RateBox_1")->text(), "0,05");
    EXPECT_TRUE(Window(0).OutgoingText.isEmpty());

    Box(*form, "BurstLengthBox")->setText("10");
    Button(*form, "ApplyButton")->click();
    ASSERT_TRUE(PollUntil([&] { return Ready(*form); }, 15s));
    // Nothing was taken since before the refused Apply, so a match at the very start also shows
    // that the refusal sent the sensor nothing.
    const QByteArray received = sensors.TakeReceived(0);
    // The period of 0,05 is raised to .1 and 12,5 goes out with a point. Two zeros, burst mode 0,
    // length 10, cycle 0 and an empty total duration follow, hence the closing comma; this line
    // has no warmup field.
    EXPECT_TRUE(received.startsWith("LOG,.1,12.5,0,0,0,10,0,\rSTORELOG\r")) << received.toStdString();
    EXPECT_EQ(Box(*form, "RateBox_1")->text(), "0,1");
    EXPECT_EQ(Box(*form, "RateBox_0")->text(), "10,00");
    EXPECT_EQ(Box(*form, "BurstLengthBox")->text(), "10");
}

TEST_F(SampleOptionsFormTest, ASilentSensorKeepsTheDialogLoadingAndCloseEndsTheWaitAtOnce)
{
    SensorWindows sensors({DeviceNerio4});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    sensors.Sim(0).SetSilent(true);
    TransferTicks ticks({0});

    auto form = OpenLoaded(); // the full wait for a reply
    // Ready tells only that the wait is over, not that values came. Reload works again for another
    // try, while the boxes keep the loading text and Apply stays disabled, so that text cannot go
    // out as settings.
    EXPECT_TRUE(Ready(*form));
    EXPECT_EQ(Box(*form, "RateBox_1")->text(), " loading");
    EXPECT_EQ(Box(*form, "RateBox_0")->text(), " loading");
    EXPECT_EQ(Box(*form, "DelayBox")->text(), " loading");
    EXPECT_FALSE(Button(*form, "ApplyButton")->isEnabled());
    EXPECT_TRUE(Button(*form, "BurstModeCheck")->isEnabled());
    Button(*form, "ApplyButton")->click();
    EXPECT_TRUE(Window(0).OutgoingText.isEmpty());

    // Reload waits again; Close ends it at once and closes the dialog.
    QElapsedTimer clock;
    // Plays the user during the reload. The click on Reload returns only when the wait ends, so
    // these steps are set up before it and run from within it, once Reload is disabled. The clock
    // starts just before Cancel and so leaves out the wait up to then.
    const WhenReady person([&] { return !Ready(*form); },
                           [&] {
                               EXPECT_FALSE(Button(*form, "ReloadButton")->isEnabled());
                               EXPECT_TRUE(Button(*form, "Cancel")->isEnabled());
                               clock.start();
                               Button(*form, "Cancel")->click();
                           });
    Button(*form, "ReloadButton")->click();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(SampleOptionsFormTest, ASensorThatKeepsStreamingEndsApplysWaitByItsBound)
{
    SensorWindows sensors({DeviceLumivane2});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    TransferTicks ticks({0});
    auto form = OpenLoaded();
    ASSERT_TRUE(Ready(*form));

    sensors.Sim(0).SetDataInterval(20ms);
    sensors.Sim(0).SetSampling(true);
    Box(*form, "DelayBox")->setText("5");
    QElapsedTimer clock;
    clock.start();
    Button(*form, "ApplyButton")->click();
    // The poll's 30 s lies above the 25 s checked next, so an Apply that runs slightly over fails
    // on the elapsed time and not on the poll.
    ASSERT_TRUE(PollUntil([&] { return Ready(*form); }, 30s));
    EXPECT_LT(clock.elapsed(), 25000);
    EXPECT_EQ(Box(*form, "DelayBox")->text(), "5");
}

} // namespace
