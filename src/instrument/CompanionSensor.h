#pragma once
// The sensor a companion of a main window works for (the logged-data
// dialog, the calibration dialog, the sampling options, clock and baud
// dialogs): the window's own sensor when the companion opened, by model and
// serial number. A window can change sensor while a companion is open (a
// disconnect and another connection, a hand-over, a loss and the same
// sensor back); the companion asks its own sensor only, and only while that
// sensor is the window's own (PortOwner::IsOwnSensor). A companion that
// opened while the window had no sensor of its own has none: it asks
// whichever sensor the window has when it asks, as the window's commands do.
//
// While an operation of a companion runs (a download, a calibration
// procedure or send), CompanionOperation holds the window's commands to the
// companion's sensor: once another sensor, or nobody, is on the port, what
// the operation would still send goes nowhere, and no connection is offered
// for it (CommandSenders.h, CommandDelivery.h). A connection attempt's own
// traffic goes as ever meanwhile.

#include "util/InstUtils.h"

#include <QString>
#include <optional>

class WindowContext;

class CompanionSensor {
public:
    // The window's own sensor now; none when the window has none on its port.
    explicit CompanionSensor(const WindowContext& window);

    // The companion has a sensor of its own.
    bool Known() const { return m_sensor.has_value(); }
    // Its sensor (valid while Known()).
    const InstrumentIdentity& Identity() const { return *m_sensor; }
    // Its sensor is the window's own now: the companion may ask it.
    bool There() const;
    // It had a sensor, and that sensor is not the window's own now: the
    // companion asks nothing.
    bool Gone() const { return Known() && !There(); }
    // Its model and serial number, as the user reads them.
    QString Name() const;
    // Why the companion asks nothing now, naming its sensor and, when the
    // window holds another one, that sensor; "" while it is there.
    QString AbsenceText() const;

private:
    const WindowContext* m_window;
    std::optional<InstrumentIdentity> m_sensor;
};

// While it lives, the window's commands go to the companion's sensor only
// (nothing is held for a companion without a sensor of its own). Scopes
// nest: the one made last holds until it ends.
class CompanionOperation {
public:
    CompanionOperation(WindowContext& window, const CompanionSensor& sensor);
    ~CompanionOperation();
    CompanionOperation(const CompanionOperation&) = delete;
    CompanionOperation& operator=(const CompanionOperation&) = delete;

private:
    WindowContext& m_window;
    std::optional<InstrumentIdentity> m_before;
};

// Whether the window's commands may go now: no companion's operation holds
// them, a connection attempt runs, or the sensor they are held to is the
// window's own.
bool OperationSensorThere(const WindowContext& window);
