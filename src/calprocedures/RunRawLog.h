#pragma once
// The raw log a gain or dark-offset run opens in its window. However the run
// ends (completed, its results refused, interrupted, its sensor gone), the
// operator is asked what becomes of that log: Save, Discard or Close Later.
// A log left open without a word would take whatever the window receives
// next (a Start goes on with the logs that are open), raw only, with no
// calibrated log beside it.

#include <QString>
#include <cstdint>
#include <memory>

class CalSession;
class LogFile;
class WindowContext;

// How a run that did not complete ended, as its raw-log question opens,
// after subject ("Gain calibration"): "Gain calibration interrupted." (Quit,
// no answer, an error, the dialog closed), or, once the window no longer has
// the run's sensor on its port (its connection was lost or closed), "Gain
// calibration interrupted: the Lumivane-4 is no longer connected."
QString InterruptedRunText(const QString& subject, const CalSession& session);

class RunRawLog {
public:
    // The run has just opened the window's raw log: the log its question is
    // about.
    void Opened(const WindowContext& window);
    // A run starts with no log of its own to ask about.
    void Forget() { m_log.reset(); }

    // At the run's end, while the window still has that log open (the
    // operator may have closed it meanwhile): the question (its whole text)
    // with "Save" (the default), "Discard" and "Close Later". Save runs save
    // (the window's Save or Save As) and, unless that returned -1, closes the
    // log; Discard closes it and deletes its temporary file; Close Later
    // leaves it open. The dialog comes to the front afterwards.
    void AskAtEnd(CalSession& session, const QString& question, int32_t (*save)(WindowContext&)) const;

private:
    std::weak_ptr<LogFile> m_log;
};
