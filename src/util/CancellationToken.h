#pragma once
// A stop request for one long operation: a conversion, a transfer, a download,
// a wait for a sensor. The operation asks IsCancelled() as it goes; whoever
// may stop it (the progress window's Stop button, a dialog's Cancel, a window
// that closes) calls Cancel() on its own copy. Copies share one flag, so the
// edge that starts an operation keeps a copy and hands one to the operation
// and one to its progress window. Nothing else stops the operation: in
// particular not the answer to a question asked meanwhile.
//
//     CancellationToken stop;
//     ShowProgress(QStringLiteral("Loading Data"), file, maximum, stop);
//     for (...) { ...; if (stop.IsCancelled()) break; }
//     HideProgress();

#include <atomic>
#include <memory>

class CancellationToken {
public:
    // A fresh token, not cancelled, with a flag of its own.
    CancellationToken() : m_cancelled(std::make_shared<std::atomic<bool>>(false)) {}

    // Asks the operation to stop; every copy sees it. Cancelling twice is
    // cancelling once.
    void Cancel() const { m_cancelled->store(true, std::memory_order_relaxed); }
    bool IsCancelled() const { return m_cancelled->load(std::memory_order_relaxed); }

private:
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};
