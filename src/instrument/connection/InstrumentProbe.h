#pragma once
// Finding a sensor: the probe opens a port at a baud rate and asks "ID"; the
// search probes every listed port at each baud rate a sensor may use. Both
// wait while the windows' ticks send the question and parse the answer, and
// both end early when the attempt is stopped (the window's ConnectState
// becomes ConnectIdle: the connect dialog's Stop button).

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class ConnectView;
class WindowContext;

// The baud rates a search tries on each port, in this order.
inline constexpr std::array<int32_t, 5> SearchBaudRates{19200, 9600, 38400, 57600, 4800};

// How long the probe waits: the first look for the identification, the whole
// wait for it (again after one retry), and the wait for the firmware version.
inline constexpr int ProbeFirstLookMs = 1000;
inline constexpr int ProbeReplyMs = 3000;
inline constexpr int ProbeVersionMs = 3000;

// How a probe (or a search) ended.
enum class ProbeResult {
    Identified,     // a sensor said who it is
    NobodyAnswered, // nothing identified itself (a search: on any port)
    PortNotOpened,  // the port could not be opened
    PortLost,       // the device on the port went away before anybody said who they are (taken
                    // without a word: the attempt tells it)
    SensorLost,     // a sensor said who it is and its device went away (the window's tick tells
                    // the loss, naming it)
    Stopped,        // the attempt was stopped
};

// Whether the window's connection attempt was stopped.
bool ConnectStopped(const WindowContext& window);

// The probe's first step: the window shows that it has no connection, then
// " Searching" on its status line, which stands while the attempt runs (the
// window's state is its own sensor's, and the probed device has yet to
// become it); the port is opened at the baud rate and the sensor asked who
// it is. Returns 0, or the link's error number with its description in
// errorText.
int16_t OpenPortToProbe(WindowContext& window, int16_t port, int32_t baud, QString& errorText,
                        ConnectView& view);

// Opens the port at the baud rate and asks the sensor to identify itself. A
// sensor that answers with something else (it is streaming data) is told to
// stop and asked once more. Once identified the window's device type is the
// model's, and the firmware version has been asked for
// (a Lumivane is not asked; it gets the same time). Once it said who it is,
// the window's port owner knows it (PortOwner.h); it becomes the window's
// sensor only when the connection completes. Every other result: the port
// could not be opened (with the reason in errorText), nothing identified
// itself (the port stays open), the device went away (the probe ends at
// once), or the attempt was stopped.
// Sensor messages are not reported while the probe runs.
ProbeResult ProbeInstrument(WindowContext& window, int16_t port, int32_t baud, QString& errorText,
                            ConnectView& view);

// Probes each port the view lists, at each of SearchBaudRates, until a sensor
// identifies itself (Identified) or every port was tried (NobodyAnswered) or
// the attempt was stopped (Stopped). A port whose device goes away before
// anybody said who they are is left for the next one, its name added to
// portsGone for the caller to tell; a sensor that said who it is and then
// went ends the search (SensorLost), so that its loss is told. When nothing
// was found, the last port tried stays open unless its device went.
ProbeResult SearchForInstrument(WindowContext& window, ConnectView& view, QStringList& portsGone);