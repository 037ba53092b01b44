/*
 * Derives the menu state from the window's device type and sensor ownership without changing the
 * window, and separately announces changes to the view and then to signal listeners.
 */
#include "instrument/connection/ConnectionMenus.h"

#include "instrument/InstrumentRecord.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/InstrumentStatus.h"

ConnectionMenuState ConnectionMenusFor(const WindowContext& window)
{
    const DeviceType type = window.Record.Instrument.DeviceType;
    // A sensor that is merely identified does not count yet; CompleteConnection makes it the
    // window's own.
    const bool connected = window.OnPort.IsOwnSensor();
    ConnectionMenuState state;
    state.InstrumentMenuCaption =
        type != DeviceUnknown && connected ? u'&' + DeviceTypeName(type) : QStringLiteral("&Instrument");
    state.CalibrateEnabled = connected;
    state.SigmaParamsEnabled = !IsFathraOrNerio(type);
    state.CompareCalEnabled = state.SigmaParamsEnabled;
    return state;
}

void UpdateConnectionMenus(WindowContext& window)
{
    UpdateInstrumentStatus(window, true);
    window.View().ShowConnectionMenus();
    emit window.ConnectionMenusChanged();
}
