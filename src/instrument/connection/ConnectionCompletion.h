#pragma once
// Completing a connection once a sensor has identified itself: the sensor is
// stopped, a sensor with a shutter is given time to close it, and then either
// the sensor's calibration is read out into the window or the window's own
// calibration is checked against the sensor (model, then serial number, which
// the user may answer through the view by choosing another calibration or
// keeping this one).
// A calibration read out is kept only when the whole read-out succeeded: the
// window's calibration object is filled from it then, and otherwise holds
// what it held before.

#include <QString>
#include <QStringList>

class ConnectView;
class WindowContext;

enum class CompletionResult {
    Completed,          // connected, with a calibration that fits the sensor
    CalibrationNotRead, // the read-out failed; the window keeps its calibration
    Refused,            // told to the user; the attempt ends (ConnectState idle)
    Stopped,            // the attempt was stopped, or the user cancelled a question
    PortLost,           // the port went away (the window tells the loss); the attempt ends
};

// How long the shutter and the stop command may take before the connection
// goes on without them.
inline constexpr int ShutterWaitMs = 30000;
inline constexpr int StopCommandWaitMs = 10000;

// Reads the sensor's calibration into the window's calibration (Record.
// Calibration) with the read-out of the sensor's family; true when every
// reply arrived. The connection reads through its view
// (ConnectView::ReadCalibrationOut), which does this unless it says
// otherwise.
bool ReadCalibrationOfFamily(WindowContext& window);

// Completes the connection of a window whose sensor has just been identified,
// reading the calibration out of the sensor when asked. Sensor messages are
// not reported meanwhile. Once completed, the sensor is the window's
// (PortOwner::SensorBecameOwn); this is the one place an identified
// sensor becomes so. A refusal or a stop leaves the window unconnected with
// ConnectState idle, for the caller to close its port. What the user is
// to be told (why it was refused, a copy that could not be kept) is added to
// messages, in order; the user's word comes from the view.
// A window that holds an earlier sensor's data (SensorChange.h) is handed
// over to this sensor before its calibration is read out or checked; until
// then nothing this sensor sent reaches the window's logs, and when the
// attempt ends without the hand-over the window is the earlier sensor's
// again.
CompletionResult CompleteConnection(WindowContext& window, ConnectView& view, bool readCalibration,
                                    QStringList& messages);
