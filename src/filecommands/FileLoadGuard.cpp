/*
 * Uses the presence of FileLoadStop as the loading mark; only the outermost scope sets and clears
 * it, so a nested one leaves the running load's token in place.
 */
#include "filecommands/FileLoadGuard.h"

#include "instrument/WindowContext.h"

bool IsLoadingFile(const WindowContext& window)
{
    return window.FileLoadStop.has_value();
}

void StopFileLoad(WindowContext& window)
{
    if (window.FileLoadStop)
        window.FileLoadStop->Cancel();
}

FileLoadScope::FileLoadScope(WindowContext& window, CancellationToken stop)
    : m_window(window), m_outer(!IsLoadingFile(window))
{
    if (m_outer)
        m_window.FileLoadStop = std::move(stop);
}

FileLoadScope::~FileLoadScope()
{
    if (m_outer)
        m_window.FileLoadStop.reset();
}
