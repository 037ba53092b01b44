#pragma once
// A connection attempt as the connect dialog runs it: probe the chosen port
// (or search every listed port), complete the connection, and decide what
// follows a success or a failure; also opening a port without identifying
// the sensor. The dialog passes itself as the ConnectView; code that
// connects without showing the dialog passes a view of its own.

#include <QString>
#include <QStringList>

class ConnectView;
class WindowContext;

enum class ConnectOutcome {
    Connected,          // a sensor identified, with a calibration that fits it
    PortOpened,         // the port opened without identifying the sensor
    NotFound,           // nothing identified itself (with a message)
    PortNotOpened,      // the chosen port could not be opened (with a message)
    CalibrationNotRead, // the read-out failed and the user gave up; the port is closed
    Refused,            // the choices, the sensor or the calibration were refused (with a message)
    Stopped,            // Stop, or a question cancelled; the port is closed
    PortLost,           // the device went away meanwhile: a sensor that said who it is the window
                        // has told the loss of; a device that went before, the attempt's message
};

// What an attempt came to. The attempt shows nothing itself: the caller
// shows the messages, each in the message box, in order, once it returns.
struct ConnectResult {
    ConnectOutcome outcome = ConnectOutcome::Stopped;
    QStringList messages;
};

// The status line the dialog shows for the window when no attempt runs:
// " <model> connected", " Port open, no instrument" or " No Connection".
QString ConnectStatusText(WindowContext& window);

// One attempt for the window, repeated while the view says to try again
// after a failed read-out. The window becomes the one the dialog acts on.
ConnectResult DoConnect(WindowContext& window, ConnectView& view, bool search);

// The Connect button: checks the choices, then either opens the port without
// identifying the sensor (the window counts as connected to the chosen
// model, and its terminal is shown) or runs DoConnect on the chosen port.
ConnectResult ConnectToChosenPort(WindowContext& window, ConnectView& view, bool withoutIdentification);
