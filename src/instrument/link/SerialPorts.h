#pragma once
// The serial ports of the windows, as the connection code sees them.

#include "util/OperationResult.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class WindowContext;

// The settings text of an open port: the baud rate, no parity, 8 data bits,
// 1 stop bit ("19200,N,8,1").
QString PortSettingsText(int32_t baud);

// Opens the window's port at the baud rate, closing it first when it is open,
// with its input emptied: nothing an earlier opening sent, nor a line it
// left unfinished, nor what its device was seen doing (ProbeReading.h), is
// part of what this one sends (PortOwner::PortOpened). Returns 0, or the
// link's error number with its description in errorText.
int16_t OpenPort(WindowContext& window, int16_t port, int32_t baud, QString& errorText);

// Closes the window's port and leaves the window unconnected: no port number,
// nobody on the port (PortOwner.h), state "No Connection"; then its
// connection menus follow. A
// port that refuses to close fails with "Error while closing port: ..." for
// the caller to show; the window is left unconnected all the same.
OperationResult ClosePort(WindowContext& window);

// Whether the window's port closed under code that waits on it (a connection
// attempt, the question about an earlier sensor's data): its device went,
// and the window's tick tells the loss.
bool PortGone(WindowContext& window);

// The window's port as a question finds it: made as the question is asked,
// WentMeanwhile once it is answered says whether the port, open then, went
// while it was open (a port not yet opened, as for a model named by hand,
// never went).
class PortWatch {
public:
    explicit PortWatch(WindowContext& window);
    bool WentMeanwhile() const { return m_wasOpen && PortGone(m_window); }

private:
    WindowContext& m_window;
    bool m_wasOpen;
};

// Whether a sensor could be reached on the port: a short-lived link of its
// own opens it and closes it again. A port that is open already, in a window
// of this program or elsewhere, counts as present; any other failure (no
// device, no permission) as absent.
bool IsPortAvailable(int16_t port);

// Whether the port can be opened now, tried on a short-lived link of its own
// that is closed again: 0, or the link's error number with its description
// in errorText. A window that is connected tries the port it is asked to
// change to this way first, so a port that cannot be opened leaves its
// working connection as it was.
int16_t TryPort(int16_t port, QString& errorText);

// The ports the connect dialog offers: "Com n" (PortName) for n from 1 to 31
// where a sensor could be reached (IsPortAvailable), leaving out the ports
// that another main window of this program holds open.
QStringList ConnectPortNames(WindowContext& window);
// The port the connect dialog shows first: the window's own open port, else
// the port stored from the last connection (found by its number, as the
// device it names may differ from one run to the next), else the first one;
// "" for an empty list.
QString InitialConnectPort(const QStringList& ports, WindowContext& window, const QString& storedPort);

// "Com " and the port number, as port lists show a port, followed by the
// device it stands for in parentheses when the port table knows one:
// "Com 1 (/dev/ttyUSB0)".
QString PortName(int16_t port);
// The port number of such a name: the text from its first digit, as an
// integer; 0 when it has none.
int16_t PortNumberFromName(const QString& name);
