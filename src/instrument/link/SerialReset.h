#pragma once
// The reset of a sensor that does not answer: a long break on its serial
// line. A window's port that is open takes the break at its own settings and
// stays open; a closed one is opened on the chosen port at 9600 baud for the
// break and closed again, as the window's port (OpenPort, ClosePort: nobody
// is on it meanwhile, and the window is left without a connection, "No
// Connection"). The progress window counts the seconds down; its Stop ends
// the break early.
//
// The break is held for the time asked, measured as elapsed time, whatever
// the line does with it: a pseudo-terminal, for one, takes the break and
// ignores it. What the reset tells the user is only what happened to the
// port; whether the sensor woke shows when it is connected.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class WindowContext;

enum class ResetOutcome {
    Completed,     // the break was held for the whole time
    Stopped,       // the user pressed Stop
    PortNotOpened, // the closed port could not be opened; nothing was sent
    BreakRefused,  // the port refused the break; nothing was sent
    PortClosed,    // the port went away during the break
};

struct ResetResult {
    ResetOutcome outcome = ResetOutcome::Completed;
    QString message; // for the user; "" when there is nothing to say
};

// The ports a reset may go to: "Com n" for n from 1 to 16 where a sensor
// could be reached (IsPortAvailable).
QStringList ResetPortNames();

// The port the reset dialog shows first: the window's port when the list has
// it, else the stored "Connection"/"Port" when the list has that, else the
// first one ("" for an empty list).
QString InitialResetPort(const QStringList& ports, const QString& storedPort, const QString& windowPort);

// The reset time typed by the user: the leading number, blanks aside, in
// whole seconds (halves to even); 0 for a text without a number or a
// negative one.
int ResetSeconds(const QString& text);

// What the progress window says while the break is held.
QString ResetRemainingText(int seconds, qint64 elapsedMs);

// Holds the break on the window's port for the given seconds. portWhenClosed
// is the port to open when the window's port is closed. started runs once the
// port is ready, just before the break begins (the dialog hides itself then).
ResetResult RunSerialReset(WindowContext& window, int16_t portWhenClosed, int seconds,
                           const std::function<void()>& started = {});
