// The baud dialog through its controls: the rates it offers each sensor
// family, the permanent change of a Lumivane's start-up rate on the simulated
// sensor, and how the change ends when the sensor does not confirm or the
// port goes away.

#include "instdialogs/forms/BaudRateForm.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/BaudChange.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "support/WhenReady.h"
#include "support/instrument/SensorWindows.h"
#include "util/SettingsStore.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The window's 50 ms tick while a test waits, until the main window has one.
class ScopedTicks {
public:
    // QTimer fires only from an event loop, so these ticks arrive while the code under test waits
    // in one, as when ChangeBaudRate waits for the sensor. The connection ends with m_timer, so no
    // tick outlives the scope.
    explicit ScopedTicks(int window)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [window] { TestTick(window); });
        m_timer.start(50);
    }

private:
    QTimer m_timer;
};

// Finds the button by its object name, which ends in the option's index: 0 stands for 4800, 2 for
// 19200, 4 for 57600. The tests use the result without a null check, so the index must stay within
// 0 to 5.
QRadioButton* Option(BaudRateForm& form, int index)
{
    return form.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(index));
}

QCheckBox* Permanent(BaudRateForm& form)
{
    return form.findChild<QCheckBox*>(QStringLiteral("PermanentCheck"));
}

// click() runs the handler before it returns, including its wait for the sensor. The tests can
// therefore check the outcome on the very next line.
void PressOk(BaudRateForm& form)
{
    form.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
}

// Each row gives a sensor type, the rate its window runs at, the options that must then be visible
// and whether the permanent change is offered. The rows at 57600 and 115200 cover a window's own
// rate: 115200 is offered to the Lumivane that already runs at it, but not to the one at 19200.
TEST(BaudRateOptionsTest, EachFamilySeesTheRatesItCanTakeAndAlwaysItsOwn)
{
    const struct {
        DeviceType deviceType;
        int32_t rate;
        QStringList shown;
        bool permanent;
    } cases[] = {
        {DeviceCCorvo, 19200, {"4800", "9600", "19200", "38400"}, false},
        {DeviceACorvo, 57600, {"4800", "9600", "19200", "38400", "57600"}, false},
        {DeviceLumivane6, 19200, {"4800", "9600", "19200", "38400", "57600"}, true},
        {DeviceLumivane2, 115200, {"4800", "9600", "19200", "38400", "57600", "115200"}, true},
        {DeviceNerio4, 9600, {"4800", "9600", "19200", "38400", "57600", "115200"}, false},
        {DeviceFathra2, 38400, {"4800", "9600", "19200", "38400", "57600", "115200"}, false},
    };
    WindowContext& window = Window(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(DeviceTypeName(c.deviceType).toStdString());
        // The window slots are shared and outlive the form, so every row starts from a reset
        // record. The record is filled before the form is built, because the form takes its
        // options and its preset rate from it.
        ResetWindow(window.Slot());
        window.Record.Instrument.DeviceType = c.deviceType;
        window.Record.BaudRate = c.rate;
        BaudRateForm form(window);
        QStringList shown;
        for (int i = 0; i < 6; ++i) {
            // The form is never shown here, so isVisible() would be false for every option.
            // isHidden() tells whether the form itself hid the button.
            if (!Option(form, i)->isHidden())
                shown << Option(form, i)->text();
            // Option i and BaudRateChoices[i] belong together, so for a window at 57600 only
            // option 4 may be checked.
            EXPECT_EQ(Option(form, i)->isChecked(), BaudRateChoices[i] == c.rate) << i;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(!Permanent(form)->isHidden(), c.permanent);
        EXPECT_FALSE(Permanent(form)->isChecked());
        EXPECT_EQ(form.SelectedRate(), c.rate);
    }
    ResetWindow(window.Slot());
}

TEST(BaudRateOptionsTest, TheConfirmationHasOneBlankOnEachSideOfTheRate)
{
    EXPECT_EQ(PermanentBaudRateText("Lumivane-4", 38400),
              "The Lumivane-4 is now configured to always start up at 38400 baud.");
}

// A window connected to a simulated sensor at 19200 baud.
class BaudChangeOnSensorTest : public ::testing::Test {
protected:
    // A completed change writes the rate to the "Connection" settings, which outlive the fixture.
    // Clearing before and after keeps one test's rate out of the next.
    void SetUp() override { ClearAllSettings(); }
    void TearDown() override { ClearAllSettings(); }

    FakeUserServices user;
};

// Follows one permanent change from the click to the greeting at the new rate. OK blocks until the
// change is over, so everything but the greeting can be checked at once. The five carriage returns
// at the end of the received text are the one that closes the BAUD command and the four of the
// greeting.
TEST_F(BaudChangeOnSensorTest, APermanentRateIsStoredInTheLumivaneBeforeTheSwitch)
{
    SensorWindows sensors({DeviceLumivane6});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    SimulatedSensor& sim = sensors.Sim(0);
    // The confirmation names the sensor by this text, so it has to match the name expected below.
    InstInfo(0).Instrument.Model = "Lumivane-6";
    // The rate command waits in the window's outgoing text until a tick sends it. Without ticks
    // the switch would never reach the sensor.
    ScopedTicks ticks(0);

    BaudRateForm form(Window(0));
    form.show();
    Option(form, 4)->click(); // 57600
    Permanent(form)->setChecked(true);
    PressOk(form);

    EXPECT_EQ(user.messages(), QStringList());
    // The confirmation is a question with a single OK button, so it is recorded among the
    // questions while the messages stay empty.
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions().front().text,
              "The Lumivane-6 is now configured to always start up at 57600 baud.");
    EXPECT_EQ(user.questions().front().captions, (QStringList{"OK", "", ""}));
    EXPECT_TRUE(user.questions().front().centreOnOwner);
    // The order matters: the new rate is configured and stored while both sides still talk at
    // 19200, and only then does the line switch. Commands that come later, such as those of the
    // greeting, are left out of the comparison.
    EXPECT_EQ(sim.Commands().mid(0, 3), (QStringList{"GCF,,57600", "STOREGCF", "BAUD,57600"}));
    EXPECT_EQ(sim.LineBaudRate(), 57600);
    int sensorRate = 0;
    sim.WithConversation([&](SensorConversation& sensor) { sensorRate = sensor.BaudRate(); });
    EXPECT_EQ(sensorRate, 57600);
    EXPECT_EQ(InstInfo(0).BaudRate, 57600);
    EXPECT_EQ(GetSetting("Connection", "Baud"), "57600");
    EXPECT_TRUE(InstInfo(0).PendingCommand.isEmpty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    // The greeting at the new rate: the dispatcher's two CRs and the dialog's two.
    EXPECT_TRUE(TickUntil(
        {0}, [&] { return sim.Received().endsWith("BAUD,57600\r\r\r\r\r"); }, 2s));
}

TEST_F(BaudChangeOnSensorTest, AnOrdinaryChangeSendsOnlyTheRate)
{
    SensorWindows sensors({DeviceCCorvo});
    ASSERT_TRUE(sensors.Started()) << sensors.Error().toStdString();
    SimulatedSensor& sim = sensors.Sim(0);
    ScopedTicks ticks(0);

    BaudRateForm form(Window(0));
    form.show();
    Option(form, 3)->click(); // 38400
    PressOk(form);

    EXPECT_TRUE(user.messages().isEmpty());
    EXPECT_TRUE(user.questions().empty());
    // value(0) gives an empty string when nothing was received, so the check fails instead of
    // reading past the list. BAUD as the very first command also shows that no GCF went ahead of
    // it.
    EXPECT_EQ(sim.Commands().value(0), "BAUD,38400");
    EXPECT_EQ(sim.LineBaudRate(), 38400);
    EXPECT_EQ(GetSetting("Connection", "Baud"), "38400");
}

// The same window on an in-memory link, where the sensor says nothing.
class BaudChangeTest : public ::testing::Test {
protected:
    // The reset comes first because it would wipe the record fields set afterwards. The link is
    // opened at the same 19200 baud that the record holds, so a switch is visible both in the
    // link's settings and in the record.
    void SetUp() override
    {
        ClearAllSettings();
        ResetWindow(window.Slot());
        window.Link().SetCommPort(1);
        window.Link().SetSettings("19200,N,8,1");
        window.Link().SetPortOpen(true);
        window.OnPort.SensorBecameOwn(window.Record.Instrument);
        window.Record.Instrument.DeviceType = DeviceLumivane4;
        window.Record.Instrument.Model = "Lumivane-4";
        window.Record.BaudRate = 19200;
    }
    void TearDown() override
    {
        ResetWindow(window.Slot());
        ClearAllSettings();
    }

    FakeSerialLink& Link() { return AsFake(window.Link()); }
    // The change waits on the sensor: the permanent rate is written at once,
    // the switch waits in the window's text (no tick runs).
    bool ChangeSent() { return Link().Written().contains("GCF") || window.OutgoingText.contains("BAUD"); }

    // The change itself shows nothing; the dialog shows its result.
    void ExpectNothingShown()
    {
        EXPECT_TRUE(user.messages().isEmpty());
        EXPECT_TRUE(user.questions().empty());
    }

    // Members are built in this order, so the fake links are in place before SetUp first touches
    // the window's link. Link() relies on that when it treats the link as a fake one.
    ScopedFakeSerialLinks links;
    FakeUserServices user;
    WindowContext& window = Window(0);
};

TEST_F(BaudChangeTest, ARateThatMatchesNoOptionSendsOnlyTwoCarriageReturns)
{
    // 2400 is none of the six choices, so no option is checked and SelectedRate() gives 0. OK then
    // starts no change and waits for nothing; the two carriage returns stay in the outgoing text
    // because no tick runs.
    window.Record.BaudRate = 2400;
    BaudRateForm form(window);
    EXPECT_EQ(form.SelectedRate(), 0);
    PressOk(form);
    EXPECT_EQ(window.OutgoingText, "\r\r");
    EXPECT_TRUE(window.Record.PendingCommand.isEmpty());
    EXPECT_TRUE(Link().Written().isEmpty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(BaudChangeTest, CancelSendsNothing)
{
    BaudRateForm form(window);
    Option(form, 0)->click();
    form.findChild<QPushButton*>(QStringLiteral("Cancel_Button"))->click();
    EXPECT_TRUE(window.OutgoingText.isEmpty());
    EXPECT_TRUE(Link().Written().isEmpty());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// The silent sensor makes the wait for the GCF reply run its full length. The rate is then not
// stored, the result carries one message and no confirmation, and the switch to 9600 is still
// carried out on the link and in the record.
TEST_F(BaudChangeTest, AnUnansweredPermanentChangeSaysSoAndStillSwitches)
{
    ScopedTicks ticks(window.Slot());
    QElapsedTimer clock;
    clock.start();
    const BaudChangeResult changed = ChangeBaudRate(window, 9600, true);
    EXPECT_GE(clock.elapsed(), GcfReplyTimeoutMs);
    EXPECT_EQ(changed.messages,
              QStringList{"There was an error while saving the baud rate change. The baud rate may "
                          "change if the instrument is reset."});
    EXPECT_EQ(changed.confirmation, "");
    ExpectNothingShown();
    const QByteArray written = Link().Written();
    // Only the beginning is compared, since the greeting at the new rate may already have been
    // written behind it.
    EXPECT_TRUE(written.startsWith("GCF,,9600\rBAUD,9600\r")) << written.constData();
    EXPECT_FALSE(written.contains("STOREGCF"));
    EXPECT_EQ(Link().Settings(), "9600,N,8,1");
    EXPECT_EQ(window.Record.BaudRate, 9600);
}

TEST_F(BaudChangeTest, AnAdapterPulledDuringTheSwitchEndsTheWait)
{
    // No tick runs, so the rate never leaves and the switch never comes.
    const WhenReady pulled([this] { return ChangeSent(); }, [this] { Link().Vanish(); });
    QElapsedTimer clock;
    clock.start();
    const BaudChangeResult changed = ChangeBaudRate(window, 38400, false);
    // Ending below the timeout shows that the wait noticed the closed port and did not simply run
    // out.
    EXPECT_LT(clock.elapsed(), BaudSwitchTimeoutMs);
    EXPECT_EQ(changed.messages, QStringList{"The port closed before the baud rate was changed."});
    ExpectNothingShown();
}

TEST_F(BaudChangeTest, TheDialogShowsWhatTheChangeCameTo)
{
    BaudRateForm form(window);
    Option(form, 3)->click(); // 38400
    // This has to be set up before OK is pressed, because the click does not return until the
    // change has ended. It must also stay in scope for as long as that wait lasts.
    const WhenReady pulled([this] { return ChangeSent(); }, [this] { Link().Vanish(); });
    PressOk(form);
    EXPECT_EQ(user.messages(), QStringList{"The port closed before the baud rate was changed."});
    EXPECT_TRUE(user.questions().empty());
    // Accepted means that OK was pressed and the change has ended, not that the rate was changed.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Here the port goes away after GCF was written but before any reply. Unlike a reply that times
// out, this ends the whole change: the single message is about the port, not about saving, and
// BAUD is never queued.
TEST_F(BaudChangeTest, APortClosedDuringThePermanentChangeSendsNoRate)
{
    const WhenReady pulled([this] { return ChangeSent(); }, [this] { Link().Vanish(); });
    QElapsedTimer clock;
    clock.start();
    const BaudChangeResult changed = ChangeBaudRate(window, 38400, true);
    EXPECT_LT(clock.elapsed(), GcfReplyTimeoutMs);
    EXPECT_EQ(changed.messages, QStringList{"The port closed before the baud rate was changed."});
    EXPECT_EQ(changed.confirmation, "");
    ExpectNothingShown();
    EXPECT_FALSE(window.OutgoingText.contains("BAUD"));
}

} // namespace
