/*
 * Feeds a window's received text to its XMODEM receiver and sends the answer over the window's
 * serial link. Whether a transfer ends in a step or by cancelling, the window's input buffer is
 * emptied with it.
 */
#include "instrument/link/WindowXModem.h"

#include "instrument/WindowContext.h"

namespace {

void Step(WindowContext& window, XModemState& xm, const QString& received)
{
    // Read before the step, which may change State: comparing the two finds the tick that ends a
    // transfer, so ticks without one leave the input line alone.
    const bool wasActive = xm.State != XmIdle;
    const QString answer = XModemReceiveStep(xm, received);
    SerialLink& link = window.Link();
    if (!answer.isEmpty() && link.PortOpen())
        link.Output(answer);
    // The transfer bytes also went into the window's unfinished input line.
    if (wasActive && xm.State == XmIdle)
        window.Record.InputBuffer.clear();
}

} // namespace

void XModemReceiveStep(WindowContext& window, const QString& received)
{
    Step(window, window.Record.XModem, received);
}

void XModemCancel(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    const bool wasActive = record.XModem.State != XmIdle;
    XModemCancel(record.XModem);
    if (wasActive)
        record.InputBuffer.clear();
}
