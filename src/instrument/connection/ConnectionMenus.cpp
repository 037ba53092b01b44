#include "instrument/connection/ConnectionMenus.h"

#include "instrument/InstrumentRecord.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/InstrumentStatus.h"

ConnectionMenuState ConnectionMenusFor(const InstrumentRecord& record)
{
    const DeviceType type = record.Instrument.DeviceType;
    ConnectionMenuState state;
    state.InstrumentMenuCaption = type != DeviceUnknown && record.Connected ? u'&' + DeviceTypeName(type)
                                                                            : QStringLiteral("&Instrument");
    state.CalibrateEnabled = record.Connected;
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
