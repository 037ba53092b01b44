/*
 * Wraps the XModemState overloads with the window's side of a transfer: sending the answer and
 * dropping the input line.
 */
#include "instrument/WindowXModem.h"

#include "instrument/InstrumentRecord.h"
#include "util/SerialPortControl.h"

#include <stdexcept>

void XModemReceiveStep(XModemState& xm, const QString& received, int window)
{
    SerialPortControl& port = WindowSerialPort(window);
    // Taken before the step, which may end the transfer; only a change from active to idle clears
    // the input, so an idle receiver's tick leaves it alone.
    const bool wasActive = xm.State != XmIdle;
    const QString answer = XModemReceiveStep(xm, received);
    if (!answer.isEmpty() && port.PortOpen())
        port.Output(answer);
    // The transfer bytes also went into the window's unfinished input line.
    if (wasActive && xm.State == XmIdle)
        InstInfo[window].InputBuffer.clear();
}

void XModemCancel(int window)
{
    if (window < 0 || window >= MainWindowSlotCount)
        throw std::out_of_range("window index outside 0..5");
    InstrumentRecord& record = InstInfo[window];
    const bool wasActive = record.XModem.State != XmIdle;
    XModemCancel(record.XModem);
    if (wasActive)
        record.InputBuffer.clear();
}
