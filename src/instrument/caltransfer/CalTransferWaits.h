#pragma once
// The waits and reports the calibration transfers share. Each wait runs the
// windows' ticks (util/WaitUtils.h), is bounded on elapsed time, and ends as
// soon as the transfer's token is cancelled.

#include "util/CancellationToken.h"
#include "util/WaitUtils.h"

#include <QString>
#include <functional>

class QObject;
class WindowContext;

namespace CalTransferLimits {
// The text waiting for the sensor goes out a few characters per tick; even a
// long calibration line at one character per tick has left well within this.
inline constexpr int OutputDrainMs = 30000;
// The sensor's echo of a line has ended when no text arrived for two ticks.
inline constexpr int QuietInputMs = 10000;
inline constexpr int ClockReplyMs = 5000;
// Writing the non-volatile memory takes the sensor a few seconds.
inline constexpr int StoreConfirmMs = 30000;
} // namespace CalTransferLimits

// Until the window's outgoing text is empty and its port has written
// everything. False when the time ran out, the token was cancelled or the
// port closed meanwhile.
bool WaitForOutput(WindowContext& window, const CancellationToken& stop,
                   int timeoutMs = CalTransferLimits::OutputDrainMs);

// Until no text has arrived for two ticks, at most QuietInputMs (a sensor
// that keeps talking does not hold the transfer). False only when cancelled.
bool WaitForQuietInput(WindowContext& window, const CancellationToken& stop);

// Until the condition holds; TimedOut after the given time, Aborted when the
// token is cancelled or `abort` (when given) holds.
WaitResult WaitForTransfer(const std::function<bool()>& condition, int timeoutMs,
                           const CancellationToken& stop, const std::function<bool()>& abort = {});

// The connect dialog's status line, through the window's view.
void ShowConnectDialogStatus(WindowContext& window, const QString& text);
// The Lumivane read-back as the window's view does it (or directly); whether
// the window is connected afterwards. Read directly, it is also false when
// the read-out did not arrive whole, and the window's calibration then stays
// as it was.
bool ReconnectForReadBack(WindowContext& window, const CancellationToken& stop);

// The progress window of a Lumivane read-back: a read-out reports into it
// while the window's VerifyingCal is set. Begin sets the bar's maximum and
// value; a report shows the message and, when asked, moves the bar one step
// (back to 0 once it reached its maximum).
void BeginVerifyProgress(WindowContext& window, int maximum, int value);
void ReportVerifyProgress(WindowContext& window, const QString& message, bool advance = false);
