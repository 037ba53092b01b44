#pragma once
// A file being loaded into a window lets the event loop run now and then (to
// show its progress and keep every window's tick going). Meanwhile the
// window's file, close, sigma and calibration commands must not change what
// the load writes to: they ask IsLoadingFile and wait for it. Closing the
// window stops the load (StopFileLoad); otherwise only the progress
// window's Stop ends it. The window object keeps the load's stop
// (WindowContext::FileLoadStop).

#include "util/CancellationToken.h"

class WindowContext;

bool IsLoadingFile(const WindowContext& window);
void StopFileLoad(WindowContext& window);

// Marks the window as loading for its lifetime, with the token that stops
// the load.
class FileLoadScope {
public:
    FileLoadScope(WindowContext& window, CancellationToken stop);
    ~FileLoadScope();
    FileLoadScope(const FileLoadScope&) = delete;
    FileLoadScope& operator=(const FileLoadScope&) = delete;

private:
    WindowContext& m_window;
    bool m_outer; // the window was not loading before
};
