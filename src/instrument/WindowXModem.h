#pragma once
// The XMODEM receiver of a main window (slot 0 to 5): the receiver's answers
// go to the window's serial port, and the window's input goes back to normal
// when a transfer ends.

#include "processing/XModemReceiver.h"

#include <QString>

// Advances the receiver by one tick with the text received in it. The answer
// goes to the window's serial port, and when the transfer ends the window's
// unfinished input line is dropped, since the transfer bytes went into it too.
void XModemReceiveStep(XModemState& xm, const QString& received, int window);

// Gives up the window's transfer: its receiver is idle and holds no block, and
// its input goes back to normal.
void XModemCancel(int window);
