#pragma once
// Moving a calibration between a sensor and the program, for each sensor
// family. The read-outs fill the window's calibration from the sensor; the
// senders (CalSend.h) write a calibration into the sensor.
//
// Everything runs on the user-interface thread as one long operation: text
// goes out through the window's outgoing text (or straight to the port), and
// the transfer waits for the flags the reply dispatcher sets from inside the
// window's tick. Every wait runs a nested event loop (util/WaitUtils.h), so
// the ticks of all windows go on meanwhile; every wait is bounded on elapsed
// time and ends on the transfer's own stop token. A question answered in
// another window, or another transfer's Stop, never ends this one.

#include "util/CancellationToken.h"

#include <QString>

class WindowContext;

// ---- Reading a calibration out of a sensor ----
//
// Each clears the window's calibration (creating it when absent) and fills it
// from the sensor; the caller sets the window's CalLoaded from the result. The
// waits also end when the window's ConnectState turns ConnectIdle (the
// connect dialog's Stop) or the token is cancelled. A failed read-out leaves
// nothing pending that would keep the window, or a later read-out, from
// working. While the window's VerifyingCal is set they report their steps into
// the progress window.

// A Fathra/Nerio's calibration text ("sendcal"), complete at its "[End]".
bool UploadCalFromPlurex(WindowContext& window, const CancellationToken& stop = CancellationToken());
// A Lumivane's global listing, then each channel's listing (and, on a
// Lumivane-6, its configuration).
bool UploadCalFromLV(WindowContext& window, const CancellationToken& stop = CancellationToken());
// A Corvo's 128-byte image by XMODEM-CRC ("dumpcfg"); the sensor is powered on
// again afterwards whatever happened.
bool UploadCalFromCorvo(WindowContext& window, const CancellationToken& stop = CancellationToken());
