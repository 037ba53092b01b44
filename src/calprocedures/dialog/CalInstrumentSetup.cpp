/*
 * Queues the texts that ready the sensor for calibration and later put it back, and switches the
 * main window's channel boxes for a procedure. The setup has to run before the restore, since it
 * asks for the fluorescence settings that the restore puts back.
 */
#include "calprocedures/dialog/CalInstrumentSetup.h"

#include "calibration/CalibrationDataClass.h"
#include "chart/ChannelLegend.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandDelivery.h"
#include "instrument/commands/ProcedureCommands.h"
#include "instrument/commands/WireTexts.h"
#include "util/WaitUtils.h"

namespace {

// A box already in the wanted state sends no command, and without a legend or with a row outside
// it nothing happens, so callers can loop over channels freely.
void SetChannelBox(WindowContext& window, int row, bool ticked)
{
    ChannelLegend* legend = window.Plot.Legend;
    if (!legend || row < 0 || row >= LegendRowCount || legend->IsChecked(row) == ticked)
        return;
    legend->SetChecked(row, ticked);
    ChannelOnOffCommand(window, row);
}

} // namespace

bool SetUpInstrumentForCalibration(DeviceType model, WindowContext& window)
{
    if (IsCorvo(model)) {
        QueueToInstrument(window, CorvoDecimalFormatText(model));
    } else if (IsLumivane(model)) {
        // Asked before the gain and am texts are queued, so that the answer describes the settings
        // from before the calibration.
        QueryFluorescenceStatus(window);
        QueueToInstrument(window, AutoGainOffText(model) + AmOnText());
    } else {
        return false;
    }
    QueueToInstrument(window, PowerOnStopText(model));
    // Once through the event loop, so the tick starts sending.
    IdleFor(0);
    return true;
}

void RestoreInstrumentSettings(DeviceType model, WindowContext& window)
{
    if (IsLumivane(model)) {
        RestoreFluorescenceSettings(window);
        QueueToInstrument(window, AutoGainOnText(model) + DefaultGainText(model));
    } else if (IsCorvo(model)) {
        QueueToInstrument(window, DefaultGainText(model));
    }
}

void TurnOnGraphChannels(WindowContext& window, int calParts)
{
    const DeviceType type = EnsureCalibration(window.Record).DeviceType;
    const int primary = NumPrimaryChannels(type);
    const int all = NumChannels(type);
    for (int row = 0; row < primary; ++row)
        SetChannelBox(window, row, true);
    // Mu or gain wins over offset: parts 0x6 (gain and offset) switch the fluorescence rows off.
    // With none of the three parts, the rows after the primary ones stay as they are.
    if (calParts & (CalPartMu | CalPartGain)) {
        for (int row = primary; row < all; ++row)
            SetChannelBox(window, row, false);
    } else if (calParts & CalPartOffset) {
        if (IsLumivane(type)) {
            for (int row = primary; row < all; ++row)
                SetChannelBox(window, row, true);
        } else if (IsCorvo(type)) {
            SetChannelBox(window, 1, false);
            SetChannelBox(window, 2, false);
        }
    }
}
