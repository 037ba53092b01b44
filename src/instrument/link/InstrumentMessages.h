#pragma once
// The sensor's own messages: a line that begins with "!" (a warning, a
// refused command, a low battery) is shown to the user in the program's one
// instrument message window, led by the sensor's serial number. Showing it
// never holds up the window's tick.
//
// The input side reaches the message window through a sink that the windows
// install at start-up; until then (and without windows) messages go to
// standard error. Tests install a fake sink.

#include <QString>

class WindowContext;

class InstrumentMessageSink {
public:
    virtual ~InstrumentMessageSink() = default;

    // Whether the message window is on screen, or is waiting to come on
    // screen once an open modal dialog closes (the messages that wait with it
    // are not to be lost).
    virtual bool MessageWindowShowing() const = 0;
    // Whether the program's active window is the terminal of the window:
    // the user then sees the message there.
    virtual bool TerminalInFront(WindowContext& window) const = 0;
    // Shows a message ("1234: Battery low") without waiting. While the window
    // is showing, the message is added on a line of its own after the text
    // there; otherwise it starts a new text under the caption "Message from
    // Instrument".
    virtual void ShowInstrumentMessage(const QString& message) = 0;
};

// Installs the sink (not owned); nullptr restores the one that writes to
// standard error. Returns the sink installed before (nullptr for that one).
InstrumentMessageSink* InstallInstrumentMessageSink(InstrumentMessageSink* sink);
InstrumentMessageSink& CurrentInstrumentMessageSink();

// The message step for one finished line of the window's sensor, whose lower
// case copy is lowerLine. A line that begins with "!" is shown while the
// window reports sensor messages (fReportErrors), with a beep, except the
// sensor's "yes to erase" prompt while its log is being cleared and its
// "transfer complete" notice. When the window's terminal is in front and the
// message window is not showing, the beep alone tells the user.
void InstrumentMessageStep(WindowContext& window, const QString& line, const QString& lowerLine);
