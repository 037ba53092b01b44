#pragma once
// The serial ports of the windows, as the connection code sees them.

#include <cstdint>

// Whether a sensor could be reached on the port: a short-lived link of its
// own opens it and closes it again. A port that is open already, in a window
// of this program or elsewhere, counts as present; any other failure (no
// device, no permission) as absent.
bool IsPortAvailable(int16_t port);
