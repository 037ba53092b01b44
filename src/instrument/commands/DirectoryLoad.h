#pragma once
// Reading the memory directory into the download dialog, one step every
// 200 ms while the window's ticks move the listing's lines into its queue.
// A load shows as complete only once a second has passed and the
// free-memory line was met, so the lines that follow the free-memory line
// within that second are still taken. After 20 s it says so and keeps
// waiting, so a listing that comes later is still shown. Times are on the
// steady clock (SteadyClockMs).

#include <QString>
#include <QStringList>
#include <cstdint>

struct InstrumentRecord;

namespace DirectoryLimits {
inline constexpr int64_t ShownAfterMs = 1000;
inline constexpr int64_t TimeoutMs = 20000;
} // namespace DirectoryLimits

// " Loading directory" and one dot more than the whole seconds elapsed
// (rounded, halves to even); " Timeout; no directory" after 20 s.
QString DirectoryLoadingText(int64_t elapsedMs);
inline const QString DirectoryLoadedText = QStringLiteral(" Loaded");

// What one step found, for the dialog to show.
struct DirectoryStep {
    bool complete = false; // the load ended with this step
    bool timedOut = false;
    QString status; // the status line (bold unless complete)
    bool headerFound = false;
    QString header; // the list's column heading, when found
    bool memoryFound = false;
    QString memoryStatus; // " " + the free-memory line, when found
    QStringList casts;    // new list items, in order
};

class DirectoryLoad {
public:
    // A new load: no heading met yet.
    void Start(int64_t nowMs);
    bool Running() const { return m_running; }
    // One step. A complete load also ends the window's download mode and
    // marks its sensor stopped.
    DirectoryStep Step(InstrumentRecord& record, int64_t nowMs);

private:
    int64_t m_startMs = 0;
    bool m_headerSeen = false;
    bool m_running = false;
};
