#pragma once
// A sensor whose device vanished while the window was connected (a cable or
// adapter pulled, a hang-up): what it sent before it went is taken in like
// any input, the window counts as disconnected with its state showing the
// loss, and the user is told once. The logs stay open, so what was received
// can still be saved; connecting again needs no restart.

#include "util/OperationResult.h"

class WindowContext;

// Nothing (an empty success) unless the window's link lost its device since
// the last call; then the window is disconnected and the result fails with a
// message naming the window, the port and what was kept.
OperationResult TakeLostConnection(WindowContext& window);
