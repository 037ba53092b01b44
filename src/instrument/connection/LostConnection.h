#pragma once
// A sensor whose device vanished while the window was connected (a cable or
// adapter pulled, a hang-up): what it sent before it went is taken in like
// any input, the window counts as disconnected with its state showing the
// loss, and the user is told once. The logs stay open, so what was received
// can still be saved; connecting again needs no restart.

#include "util/OperationResult.h"

class WindowContext;

// What taking a lost connection has to tell: a port that would not close
// (shown at once) and the loss itself (shown once the tick is over), each a
// message of its own.
struct LostConnectionResult {
    OperationResult portClosed;
    OperationResult loss;
};

// Nothing (empty successes) unless the window's link lost its device since
// the last call; then the window is disconnected and the loss fails with a
// message naming the window, the port and what was kept. A device that went
// while a connection attempt probed its port, before anybody said who they
// are, is taken without a message: the attempt tells it (ConnectAttempt.h),
// and the window's state stays "No Connection".
LostConnectionResult TakeLostConnection(WindowContext& window);
