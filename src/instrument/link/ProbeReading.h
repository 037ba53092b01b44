#pragma once
// What the device on a window's port has been seen doing while it is not the
// window's own sensor (a port being probed, a sensor that said who it is and
// is not yet connected): its messages and data lines read as the window's
// state is read from its own sensor's (InstrumentStatusMessages.h). The
// window's state follows its own sensor only (SerialInput.h); the probe reads
// this instead to tell a sensor busy streaming from a silent one, the
// connection to wait for a shutter at rest, and a sensor that becomes the
// window's starts from what it was seen doing last. Each opening of the port
// starts a fresh reading (OpenPort), as does the probe's second question.

#include "instrument/InstState.h"

#include <cstdint>

struct ProbeReading {
    // StateNoConnection until the device sent a message or a data line that
    // says what it does.
    InstState State = StateNoConnection;
    int16_t StartCountdown = 0; // the delay a "starting in" message announced
};
