#pragma once
// The serial ports of the windows, as the connection code sees them.

#include <QString>
#include <cstdint>

// Whether a sensor could be reached on the port: a short-lived link of its
// own opens it and closes it again. A port that is open already, in a window
// of this program or elsewhere, counts as present; any other failure (no
// device, no permission) as absent.
bool IsPortAvailable(int16_t port);

// "Com " and the port number, as port lists show a port.
QString PortName(int16_t port);
// The port number of such a name: the text from its first digit, as an
// integer; 0 when it has none.
int16_t PortNumberFromName(const QString& name);
