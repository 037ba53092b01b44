#include "instrument/link/LineDispatch.h"

#include "instrument/WindowContext.h"
#include "processing/LineTypes.h"
#include "util/DateUtils.h"
#include "util/SteadyClock.h"

#include <QDateTime>

void DispatchInstrumentLine(WindowContext& window, const QString& line, const ReceivedSpan& span)
{
    // Only the window's sensor's lines are its data: another device's (one
    // being probed, one the window does not keep) are shown and no more.
    const bool windows = window.OnPort.LinesAreOwnSensors();
    window.TerminalQueue.Add({line, windows});
    const LineTypeInfo& info = InfoOf(GetLineType(line));
    InstrumentRecord& record = window.Record;
    if (info.queued) {
        const PortOwner& owner = window.OnPort;
        const bool held = owner.LinesHeld();
        // A held line the full queue drops was nobody's data yet.
        if (window.Queue.Add({line, span, held, held ? 0 : owner.LogsThatTook(span)}))
            ++window.InputCounters.DroppedDataLines;
    }
    if (info.marksDataTime && windows) {
        record.LastDataTime = DateTimeToDayNumber(QDateTime::currentDateTime());
        record.LastDataClockMs = SteadyClockMs();
    }
    if (info.countsDownload && record.Downloading)
        ++record.DownloadLineCount;
    if (info.clearsResponse)
        record.ResponseText.clear();
}
