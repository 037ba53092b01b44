/*
 * Binds the dialog model's calibrations, measurements and run into one session by reference, so
 * what a procedure writes lands in the model, which must outlive the session. Samples pass through
 * OfferSample into the run's queue, which RequestCollectionSample empties before each request and
 * then waits on. Closing is one-way: from then on samples are dropped and ClearStop does nothing.
 */
#include "calprocedures/dialog/CalSession.h"

#include "datafiles/LogFile.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandSenders.h"
#include "util/UserServices.h"

namespace {

constexpr int CollectionTries = 4;
constexpr double CollectionWaitSeconds = 2.0;

QString NotRespondingQuestion(DeviceType model)
{
    return QStringLiteral("The ") + DeviceTypeName(model) +
           QStringLiteral(" is not responding.  Continue trying to communicate?");
}

} // namespace

CalSession::CalSession(CalDialogModel& model)
    : Model(model), Window(model.Window()), InstrumentModel(model.InstrumentModel),
      PrimaryChannelCount(model.PrimaryChannelCount), ChannelCount(model.ChannelCount),
      InstCal(*model.InstCal), NewCal(*model.NewCal), Thresholds(model.Thresholds), Measured(model.Measured),
      Queue(model.Run().Queue), CurrentSample(model.Run().CurrentSample)
{
}

void CalSession::OfferSample(const RawSample& sample)
{
    if (!m_closed)
        Run().AddSample(sample);
}

void CalSession::ClearStop()
{
    // A closed dialog's stop stays.
    if (!m_closed)
        Run().ClearCancel();
}

void CalSession::Close()
{
    // Set before the stop is requested, so no later ClearStop can lift that stop.
    m_closed = true;
    m_host = &m_noHost; // the dialog that was the host is going
    SetProcState(ProcedureState::None);
    RequestStop();
}

bool CalSession::RawLogFailed() const
{
    const LogFileSet& files = Window.Record.Files;
    return files.RawFileNum != 0 && files.RawLog && files.RawLog->Failed();
}

bool RequestCollectionSample(CalSession& session, double pauseSeconds)
{
    // With a pause of 0.5 s, four unanswered tries take about 4 x (0.5 + 2) = 10 s before the
    // question; Yes starts four more.
    for (;;) {
        for (int tries = 0; tries < CollectionTries; ++tries) {
            if (pauseSeconds > 0)
                session.IdleSeconds(pauseSeconds);
            session.Queue.Clear();
            // A failed send sets the stop, so the wait below returns false at once and the loop
            // ends without asking the user.
            if (!SendInstrumentCommand(QStringLiteral("GETRAWSAMPLE"), session.Window))
                session.RequestStop();
            if (session.WaitForCommandResponse(CollectionWaitSeconds))
                return true;
            if (session.StopRequested())
                return false;
        }
        const int answer =
            AskYesNoCancel(NotRespondingQuestion(session.InstrumentModel), QStringLiteral("Yes"), QString(),
                           QStringLiteral("Cancel"), AnswerYes);
        if (answer != AnswerYes)
            return false;
    }
}
