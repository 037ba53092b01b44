// The window's channel traces a procedure shows, and what the sensor is told
// when the dialog opens and closes, by model.

#include "CalDialogTestWindow.h"

#include "calprocedures/dialog/CalInstrumentSetup.h"

namespace {

// Checks which of the eight legend rows end up ticked when TurnOnGraphChannels is given a
// procedure's parts, and which commands SetUpInstrumentForCalibration and
// RestoreInstrumentSettings leave in the window's outgoing text. Both tests walk a table of cases
// over the one window of the fixture. Each pass therefore first resets what the pass before it
// changed: the ticks in one test, the outgoing text in the other.
class CalInstrumentSetupTest : public CalDialogTestWindow {};

TEST_F(CalInstrumentSetupTest, AProcedureShowsTheTracesItMeasures)
{
    struct Case {
        const char* file;
        int parts;
        std::vector<bool> ticked; // rows 0..7 afterwards
    };
    const Case cases[] = {
        {"lumivane6.cal", CalPartMu, {true, true, true, true, true, true, false, false}},
        {"lumivane6.cal", CalPartGain, {true, true, true, true, true, true, false, false}},
        {"lumivane6.cal", CalPartOffset, {true, true, true, true, true, true, true, true}},
        {"acorvo.cal", CalPartOffset, {true, false, false, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LoadWindowCalibration(QLatin1String(c.file));
        // Even rows on, odd rows off: a row left alone can then be told from one that was set.
        // Where IsCorvo holds, rows 3 to 7 are compared with this pattern and not with the table,
        // so row 3 must stay off and row 4 on.
        for (int row = 0; row < 8; ++row)
            legend.SetChecked(row, row % 2 == 0);
        TurnOnGraphChannels(window(), c.parts);
        for (int row = 0; row < 8; ++row) {
            const bool expected = row < int(c.ticked.size()) && c.ticked[std::size_t(row)];
            // Rows the procedure leaves alone keep what they had.
            const bool untouched = IsCorvo(window().Record.Instrument.DeviceType) && row > 2;
            EXPECT_EQ(legend.IsChecked(row), untouched ? row % 2 == 0 : expected) << "row " << row;
        }
    }
}

TEST_F(CalInstrumentSetupTest, TheSensorIsSetUpAndRestoredByModel)
{
    struct Case {
        DeviceType model;
        const char* opened;
        const char* closed;
    };
    const Case cases[] = {
        {DeviceACorvo, "dataformat,d\rPOWER,1\rSTOP\r", "gain0\r"},
        {DeviceLumivane4, "again,0,0\ram,1\rPOWER,1\rSTOP\r", "again,0,1\rgain,0,3\r"},
        {DeviceNerio4, "", ""},
    };
    for (const Case& c : cases) {
        window().OutgoingText.clear();
        // An empty opening text makes *c.opened the terminating zero, so the call must also return
        // false, as for DeviceNerio4.
        EXPECT_EQ(SetUpInstrumentForCalibration(c.model, window()), *c.opened != 0);
        EXPECT_EQ(window().OutgoingText, QLatin1String(c.opened));
        window().OutgoingText.clear();
        RestoreInstrumentSettings(c.model, window());
        EXPECT_EQ(window().OutgoingText, QLatin1String(c.closed));
    }
}

} // namespace
