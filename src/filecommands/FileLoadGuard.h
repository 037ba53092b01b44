#pragma once
// A file being loaded into a window lets the event loop run now and then (to
// show its progress and keep every window's tick going). Meanwhile the
// window's file, close, sigma and calibration commands must not change what
// the load writes to: they ask IsLoadingFile and wait for it. Closing the
// window stops the load (StopFileLoad); otherwise only the progress
// window's Stop ends it.

#include "util/CancellationToken.h"

bool IsLoadingFile(int slot);
void StopFileLoad(int slot);

// Marks the slot as loading for its lifetime, with the token that stops the
// load.
class FileLoadScope {
public:
    FileLoadScope(int slot, CancellationToken stop);
    ~FileLoadScope();
    FileLoadScope(const FileLoadScope&) = delete;
    FileLoadScope& operator=(const FileLoadScope&) = delete;

private:
    int m_slot;
    bool m_outer; // the slot was not loading before
};
