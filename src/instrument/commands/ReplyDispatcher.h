#pragma once
// The reply dispatcher: once per tick of a window whose port is open, it
// looks at the window's pending command and the reply lines stored so far,
// decides whether the reply is complete, and when it is, parses it into the
// window's record or calibration, sets the command's completion flag and
// clears the pending command. It never waits and never times out: the code
// that sent the command waits for the flag in its own loop. A few replies get
// an answer of their own (a "YES" to an erase prompt, the switch of the
// port's baud rate, the start of an XMODEM receive).
//
// A partly received reply is parsed again on every tick; parsing the same
// lines again gives the same result.

#include "util/OperationResult.h"

#include <cstdint>

class WindowContext;

// Parses the reply to the window's pending command; nothing happens when no
// command is pending or its reply needs no parsing. Returns what the reply
// has for the user, for the caller to show at once: the message of a
// calibration image that could not be loaded; nothing otherwise.
OperationResult ProcessCommandReply(WindowContext& window);

// The reply to a read-out never came, or came incomplete: the waiting code
// calls this when it gives up, so that the window can read a calibration
// again. Ends the window's XMODEM receive, resets the window's read-out state
// (ReadOut: the image dump's phase and the channel counters), and clears the
// pending command.
void AbandonCalibrationDump(WindowContext& window);
