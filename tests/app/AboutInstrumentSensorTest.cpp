// About Instrument asks no sensor anything: it shows the sensor, port and
// calibration of the window it shows, whichever sensor that is. Opened while
// A (the Nerio-2 N20107 on Com 1) is the window's, it shows A; once the
// window lost A it says so; once another sensor connected (after a
// Disconnect, the Lumivane-2 L21044 on Com 2) every box shows that sensor,
// not a mix of both; A back, it shows A again.

#include "CompanionWindowFixture.h"
#include "instdialogs/forms/InstStatusForm.h"
#include "instrument/commands/InstrumentStatus.h"

#include <QLineEdit>
#include <QPushButton>

using namespace std::chrono_literals;

namespace {

class AboutInstrumentSensorTest : public ::testing::Test, public CompanionWindowFixture {
protected:
    void TearDown() override
    {
        if (InstStatusForm* form = InstrumentStatusDialogIfMade())
            form->hide();
        Stop();
    }
    static QString Box(const char* name)
    {
        return InstrumentStatusDialog().findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }
};

TEST_F(AboutInstrumentSensorTest, ShowsWhicheverSensorTheWindowHasAndAsksNothing)
{
    ASSERT_TRUE(StartWithA());
    InstrumentStatusDialog().ShowFor(Window(Slot));
    const auto shows = [](const char* device, const QString& serial, const char* port) {
        EXPECT_EQ(Box("Device_Box"), device);
        EXPECT_EQ(Box("Serial_Box"), serial);
        EXPECT_EQ(Box("Com_Port_Box"), port);
        EXPECT_EQ(Box("BAUD_Rate_Box"), "19200");
    };
    shows("Nerio-2", SerialA, "1");

    const qsizetype aHeard = a->Commands().size();
    const qsizetype bHeard = b->Commands().size();
    Disconnect();
    ASSERT_TRUE(Connect(2));
    shows("Lumivane-2", SerialB, "2");
    EXPECT_EQ(Box("Status_Box"), Window(Slot).StatusControls.statusText); // the window's state display
    EXPECT_EQ(Box("ShutterBox"), "No");

    Disconnect();
    ASSERT_TRUE(Connect(1));
    shows("Nerio-2", SerialA, "1");
    ASSERT_TRUE(LoseA());
    EXPECT_TRUE(PollUntil([] { return Box("Status_Box") == Window(Slot).StatusControls.statusText; }, 5s));
    EXPECT_EQ(Window(Slot).Record.State, StateConnectionLost);

    // What the sensors heard came from the connections alone.
    InstrumentStatusDialog().findChild<QPushButton*>("CloseButton")->click();
    EXPECT_FALSE(InstrumentStatusDialog().isVisible());
    const QStringList toB = b->Commands().mid(bHeard);
    const QStringList toA = a->Commands().mid(aHeard);
    EXPECT_FALSE(toA.contains("DIR") || toB.contains("DIR"));
    EXPECT_EQ(view.connectDialogs, 0);
}

} // namespace
