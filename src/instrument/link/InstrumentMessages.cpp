/*
 * Passes a finished line that begins with "!" to the installed sink, or to the standard error one
 * while none is installed. The step filters first, then beeps, and only then asks the sink whether
 * the terminal already shows the text.
 */
#include "instrument/link/InstrumentMessages.h"

#include "instrument/WindowContext.h"
#include "util/UserServices.h"

#include <cstdio>

namespace {

class ConsoleMessageSink final : public InstrumentMessageSink {
public:
    bool MessageWindowShowing() const override { return false; }
    bool TerminalInFront(WindowContext&) const override { return false; }
    void ShowInstrumentMessage(const QString& message) override
    {
        std::fprintf(stderr, "Message from Instrument: %s\n", qPrintable(message));
    }
};

ConsoleMessageSink consoleSink;
InstrumentMessageSink* installedSink = nullptr;

bool IsSuppressed(const WindowContext& window, const QString& lowerLine)
{
    using namespace Qt::Literals::StringLiterals;
    if (lowerLine.contains("transfer complete"_L1))
        return true;
    // The sensor asks to confirm while the program clears its log, and the
    // program answers itself.
    return lowerLine.contains("yes to erase"_L1) && window.Record.PendingCommand == "CLEARLOGCOMMAND"_L1;
}

} // namespace

InstrumentMessageSink* InstallInstrumentMessageSink(InstrumentMessageSink* sink)
{
    // The earlier pointer goes back unchanged, nullptr included, so passing it in again restores
    // the former sink.
    return std::exchange(installedSink, sink);
}

InstrumentMessageSink& CurrentInstrumentMessageSink()
{
    return installedSink ? *installedSink : consoleSink;
}

void InstrumentMessageStep(WindowContext& window, const QString& line, const QString& lowerLine)
{
    if (!window.fReportErrors || !line.startsWith(u'!') || IsSuppressed(window, lowerLine))
        return;
    InstrumentMessageSink& sink = CurrentInstrumentMessageSink();
    Beep();
    // A message window already showing takes the message even with the terminal in front.
    if (sink.TerminalInFront(window) && !sink.MessageWindowShowing())
        return;
    // mid(1) drops the "!": with serial 1234, "!Battery low" becomes "1234: Battery low".
    sink.ShowInstrumentMessage(window.Record.Instrument.Serial + QStringLiteral(": ") + line.mid(1));
}
