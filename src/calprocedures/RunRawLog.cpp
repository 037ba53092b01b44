/*
 * Words how a run was interrupted and settles the raw log it opened. Opened keeps a weak reference
 * to the window's log, and AskAtEnd uses it to ask only about that same log.
 */
#include "calprocedures/RunRawLog.h"

#include "calprocedures/dialog/CalSession.h"
#include "filecommands/LogFiles.h"
#include "instrument/WindowContext.h"
#include "util/UserServices.h"

QString InterruptedRunText(const QString& subject, const CalSession& session)
{
    if (session.Window.OnPort.IsOwnSensor())
        return subject + QStringLiteral(" interrupted.");
    return subject + QStringLiteral(" interrupted: the ") + DeviceTypeName(session.InstrumentModel) +
           QStringLiteral(" is no longer connected.");
}

void RunRawLog::Opened(const WindowContext& window)
{
    m_log = window.Record.Files.RawLog;
}

void RunRawLog::AskAtEnd(CalSession& session, const QString& question, int32_t (*save)(WindowContext&)) const
{
    WindowContext& window = session.Window;
    const LogFileSet& files = window.Record.Files;
    const std::shared_ptr<LogFile> log = m_log.lock();
    // The pointer comparison keeps a log opened since then from being saved or discarded in place
    // of the run's own.
    if (!log || files.RawFileNum == 0 || files.RawLog != log)
        return;
    const int answer = AskYesNoCancel(question, QStringLiteral("Save"), QStringLiteral("Discard"),
                                      QStringLiteral("Close Later"), AnswerYes);
    if (answer == AnswerYes) {
        // A save that returns -1 leaves the log open, as Close Later does.
        if (save(window) != -1)
            CloseDataFiles(window, false);
    } else if (answer == AnswerNo) {
        CloseDataFiles(window, true);
    }
    session.Host().BringToFront();
}
