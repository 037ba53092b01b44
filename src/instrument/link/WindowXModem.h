#pragma once
// The XMODEM receiver of a main window: the receiver's answers go to the
// window's serial link, and the window's input goes back to normal when a
// transfer ends.

#include "processing/XModemReceiver.h"

#include <QString>

class WindowContext;

// Advances the window's receiver (Record.XModem) by one tick with the text
// received in it. The answer goes to the window's link when it is open, and
// when the transfer ends the window's unfinished input line is dropped, since
// the transfer bytes went into it too.
void XModemReceiveStep(WindowContext& window, const QString& received);

// Gives up the window's transfer: its receiver is idle and holds no block,
// and its input goes back to normal.
void XModemCancel(WindowContext& window);
