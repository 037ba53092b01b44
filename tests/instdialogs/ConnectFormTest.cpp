// The connect dialog driven through its controls, as a user does, against a
// simulated sensor.

#include "instdialogs/forms/ConnectForm.h"
#include "instrument/connection/ConnectAttempt.h"
#include "support/ClickButton.h"
#include "support/WhenReady.h"
#include "support/instrument/ConnectionFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A ConnectForm is clicked through its real controls, found by object name, while a simulated
// sensor answers on the port. Settings, calibration and queued answers have to be in place before
// the form is built or the click is made, because OK and Search run the whole attempt inside the
// click. Each result is then read from the form's outcome and answer, the window's port state and
// the stored settings. The last test also calls DoConnect directly, to try ports that cannot be
// opened.
class ConnectFormTest : public ConnectionFixture {
protected:
    // Looks a control up by type and object name. A miss is recorded as a failure but does not
    // stop the test, so the null pointer goes back to callers that use it at once.
    template <typename T> T* Find(ConnectForm& form, const char* name)
    {
        T* control = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(control) << name;
        return control;
    }
};

TEST_F(ConnectFormTest, TheDialogListsItsChoicesAndRemembersThemAfterAConnection)
{
    Sensor(DeviceNerio2).SetSerial("N20918");
    // Saved before the form exists, since the form takes its first choices from the settings:
    // 19200 in the baud box and the read-out box unchecked.
    SaveSetting("Connection", "Baud", "19200");
    SaveSetting("Connection", "LoadCal", "0");
    ConnectForm form(Window(Slot));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* models = Find<QComboBox>(form, "Instrument_Box");
    // The count must be right before index 11, the last of the 12 entries, is read below, hence
    // ASSERT.
    ASSERT_EQ(models->count(), 12);
    EXPECT_EQ(models->itemText(11), "unknown");
    EXPECT_EQ(models->currentText(), "unknown");
    EXPECT_EQ(Find<QComboBox>(form, "BAUD_box")->currentText(), "19200");
    EXPECT_EQ(Find<QComboBox>(form, "CommPort_Box")->currentText(), PortName(1));
    EXPECT_FALSE(Find<QCheckBox>(form, "UploadCal_Check")->isChecked());
    EXPECT_EQ(Find<QLabel>(form, "StatusBox")->text(), " No Connection");

    // Opening the port only: Search and the read-out are not for it.
    ClickButton(Find<QCheckBox>(form, "NoQueryCheck"));
    EXPECT_FALSE(Find<QPushButton>(form, "AutoDetect")->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(form, "UploadCal_Check")->isEnabled());
    // A second click takes the check mark away again, and Search must come back with it.
    ClickButton(Find<QCheckBox>(form, "NoQueryCheck"));
    EXPECT_TRUE(Find<QPushButton>(form, "AutoDetect")->isEnabled());

    // No calibration and no read-out: refused before the port is touched.
    ClickButton(Find<QPushButton>(form, "OK"));
    EXPECT_EQ(user.messages(),
              QStringList{"No calibration file is loaded.  Load an appropriate calibration file, "
                          "or select the 'Load Calibration from Instrument' option."});
    EXPECT_TRUE(form.isVisible());

    // The calibration is the only thing that changes between the refused click and this one, so it
    // alone lets the attempt through while the read-out stays off.
    LoadWindowCalibration("cal/nerio2.cal");
    ClickButton(Find<QPushButton>(form, "OK"));
    EXPECT_EQ(form.LastOutcome(), ConnectOutcome::Connected);
    EXPECT_EQ(form.Answer(), AnswerYes);
    EXPECT_FALSE(form.isVisible());
    // The box started at "unknown" and now names the type found on the port. The form is hidden
    // but not destroyed, so the pointer is still good.
    EXPECT_EQ(models->currentText(), "Nerio-2");
    EXPECT_TRUE(Window(Slot).OnPort.IsOwnSensor());
    EXPECT_EQ(GetSetting("Connection", "Port"), PortName(1));
    EXPECT_EQ(GetSetting("Connection", "Baud"), "19200");
    EXPECT_EQ(GetSetting("Connection", "LoadCal"), "0");
}

// The dialog asks about a calibration of another unit, and connects with it
// when the user says so.
TEST_F(ConnectFormTest, TheDialogAsksAboutACalibrationOfAnotherUnit)
{
    Sensor(DeviceNerio2).SetSerial("N20918");
    SaveSetting("Connection", "Baud", "19200");
    SaveSetting("Connection", "LoadCal", "0");
    LoadWindowCalibration("cal/nerio2.cal");
    // Changed after loading, so that the calibration's N29999 no longer fits the sensor's N20918.
    Calibration().SerialNum = "N29999";
    ConnectForm form(Window(Slot));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Queued before the click, because the question comes up while the click is still being
    // handled.
    user.QueueAnswers({AnswerNo}); // Use Current
    ClickButton(Find<QPushButton>(form, "OK"));
    EXPECT_EQ(
        user.questionTexts(),
        QStringList{"The connected instrument's serial number (N20918) does not match the currently loaded "
                    "calibration (N29999).  Do you wish to select a different calibration?"});
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
    EXPECT_EQ(form.LastOutcome(), ConnectOutcome::Connected);
    EXPECT_TRUE(Window(Slot).OnPort.IsOwnSensor());
}

// While a search runs the choices are off and Close reads Stop; Stop ends
// the search, closes the port, and Close then leaves without storing.
TEST_F(ConnectFormTest, StopEndsASearchAndCloseStoresNothing)
{
    // A sensor that does not answer keeps the search from succeeding, which leaves time to press
    // Stop.
    Sensor(DeviceLumivane2).SetSilent(true);
    ConnectForm form(Window(Slot));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* close = Find<QPushButton>(form, "Cancel");
    bool busySeen = false;
    // Set up before the search starts: the click on AutoDetect returns only when the search is
    // over, so the second click has to come from within it.
    const WhenReady person([&] { return close->text() == "Stop"; },
                           [&] {
                               // The state is noted before Stop is pressed, because the choices
                               // come back and the caption returns to "Close" once the search
                               // ends.
                               busySeen = close->text() == "Stop" &&
                                          !Find<QPushButton>(form, "OK")->isEnabled() &&
                                          !Find<QComboBox>(form, "CommPort_Box")->isEnabled();
                               ClickButton(close);
                           });
    ClickButton(Find<QPushButton>(form, "AutoDetect"));
    EXPECT_TRUE(busySeen);
    EXPECT_EQ(form.LastOutcome(), ConnectOutcome::Stopped);
    EXPECT_EQ(form.Answer(), AnswerCancel);
    EXPECT_EQ(close->text(), "Close");
    EXPECT_EQ(Find<QLabel>(form, "StatusBox")->text(), " No Connection");
    EXPECT_FALSE(Window(Slot).Link().PortOpen());
    // Stop ends only the search. The same button, reading "Close" again, has to be clicked once
    // more to leave the dialog.
    EXPECT_TRUE(form.isVisible());
    ClickButton(close);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Answer(), AnswerCancel);
    // The absent baud setting shows that neither the stopped search nor closing the dialog stored
    // the choices.
    EXPECT_FALSE(HasSetting("Connection", "Baud"));
}

// A device numbered above 16 is offered and found by a search.
TEST_F(ConnectFormTest, APortNumberedTwentyIsListedAndSearched)
{
    SimulatedSensor sim(DeviceNerio2);
    sim.SetSerial("N20918"); // the unit of the window's calibration
    ASSERT_TRUE(sim.Start()) << sim.ErrorText().toStdString();
    // Port 20 leads to the simulated sensor and is the only entry, so the list, the preselected
    // port and the search can have no other result.
    ScopedPortTable table({{20, sim.DevicePath()}});
    SaveSetting("Connection", "LoadCal", "0");
    LoadWindowCalibration("cal/nerio2.cal");
    ConnectForm form(Window(Slot));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.ListedPorts(), QStringList{PortName(20)});
    EXPECT_EQ(Find<QComboBox>(form, "CommPort_Box")->currentText(), PortName(20));

    ClickButton(Find<QPushButton>(form, "AutoDetect"));
    EXPECT_EQ(form.LastOutcome(), ConnectOutcome::Connected);
    EXPECT_EQ(form.Answer(), AnswerYes);
    EXPECT_TRUE(Window(Slot).OnPort.IsOwnSensor());
    EXPECT_EQ(Record().CommPort, 20);
    // Closed while the simulated sensor still exists; it is destroyed when the test returns.
    ClosePort(Window(Slot));
}

// A connected window offers its own port first, not another window's, and
// does not offer the ports other windows hold; a port it cannot change to
// leaves its working connection as it was.
TEST_F(ConnectFormTest, AConnectedWindowKeepsItsConnectionWhenAnotherPortCannotBeOpened)
{
    SimulatedSensor own(DeviceNerio2);
    SimulatedSensor others(DeviceNerio2);
    own.SetSerial("N20918");
    ASSERT_TRUE(own.Start() && others.Start());
    // Port 3 is the window's own, port 7 will be held by the other window, and port 9 leads to a
    // path with no device behind it.
    ScopedPortTable table(
        {{3, own.DevicePath()}, {7, others.DevicePath()}, {9, QStringLiteral("/dev/null-nothing")}});
    LoadWindowCalibration("cal/nerio2.cal");
    view.port = PortName(3);
    ASSERT_EQ(DoConnect(Window(Slot), view, false).outcome, ConnectOutcome::Connected);
    constexpr int Other = 4;
    ResetWindow(Other);
    QString error;
    // OpenPort returns 0 on success; otherwise the reason is in the error text, printed here.
    ASSERT_EQ(OpenPort(Window(Other), 7, 19200, error), 0) << error.toStdString();
    // The last connection made in the program was the other window's.
    SaveSetting("Connection", "Port", PortName(7));

    {
        // The stored port is 7, yet the form must start on 3, the port this window has open. The
        // inner block destroys the form before the attempts below change anything.
        ConnectForm form(Window(Slot));
        EXPECT_EQ(form.ListedPorts(), QStringList{PortName(3)});
        EXPECT_EQ(Find<QComboBox>(form, "CommPort_Box")->currentText(), PortName(3));
    }

    // Two different reasons for the same refusal: 7 is in use by the other window, 9 cannot be
    // opened at all.
    for (const int port : {7, 9}) {
        SCOPED_TRACE(port);
        user.ClearRecords();
        view.port = PortName(int16_t(port));
        const ConnectResult result = DoConnect(Window(Slot), view, false);
        EXPECT_EQ(result.outcome, ConnectOutcome::PortNotOpened);
        ASSERT_EQ(result.messages.size(), 1);
        // Only the start is compared, as the words after it give the reason, which need not be the
        // same for both ports.
        EXPECT_TRUE(result.messages[0].startsWith(QStringLiteral("Port %1 could not be opened. ").arg(port)))
            << result.messages[0].toStdString();
        // From here on the old connection must be untouched: same sensor, same type, and the link
        // still open on port 3 although another port was asked for.
        EXPECT_TRUE(Window(Slot).OnPort.IsOwnSensor());
        EXPECT_EQ(Record().Instrument.DeviceType, DeviceNerio2);
        EXPECT_TRUE(Window(Slot).Link().PortOpen());
        EXPECT_EQ(Window(Slot).Link().CommPort(), 3);
        EXPECT_TRUE(Window(Other).Link().PortOpen()) << "the other window keeps its port too";
    }
    ClosePort(Window(Other));
    ResetWindow(Other);
    ClosePort(Window(Slot));
}

} // namespace
