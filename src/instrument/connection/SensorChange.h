#pragma once
// A window used for one sensor after another: the data a window holds (its
// open logs, or the file it shows) belong to one sensor, and a connection
// that finds another one there hands the window over to it first. The
// earlier sensor's data are closed off through the window (its question
// about unsaved data comes then), so that nothing of the new sensor reaches
// them and its first Start opens logs of its own. The same sensor connecting
// again (a cable put back, a baud change, a reset) goes on with its logs.

#include "util/InstUtils.h"

#include <QStringList>
#include <optional>

class WindowContext;
struct InstrumentRecord;

// Whether sensor is another sensor than earlier: another model or another
// serial number. A model or a serial number that is not known tells
// nothing.
bool IsOtherSensor(const InstrumentIdentity& earlier, const InstrumentIdentity& sensor);

// The sensor whose data the window holds (its open logs' sensor, else the
// sensor named by the file it shows) when that is another sensor than
// `sensor`; none when the window holds no data, or that sensor's.
std::optional<InstrumentIdentity> EarlierSensorOfWindowData(const InstrumentRecord& record,
                                                            const InstrumentIdentity& sensor);

// The window's sensor (Record.Instrument) has just been identified, or
// chosen, and the window holds data of the earlier sensor: the window
// closes that data off (WindowView::CloseEarlierSensorData). True when it
// did, and the connection goes on. False when the window keeps the data (the
// connection ends there), with what to tell the user added to messages: the
// advice on connecting the sensor elsewhere only while its port is still
// there. The window keeps them whatever the user answered when the sensor's
// port went while the question was open.
bool HandOverWindow(WindowContext& window, const InstrumentIdentity& earlier, QStringList& messages);
