#include "instrument/link/LineDispatch.h"

#include "instrument/WindowContext.h"
#include "processing/LineTypes.h"
#include "util/DateUtils.h"
#include "util/SteadyClock.h"

#include <QDateTime>

void DispatchInstrumentLine(WindowContext& window, const QString& line)
{
    window.TerminalQueue.Add(line);
    const LineTypeInfo& info = InfoOf(GetLineType(line));
    InstrumentRecord& record = window.Record;
    // A line the full queue drops while the lines wait for a sensor to say
    // who it is was nobody's data yet.
    if (info.queued && window.Queue.Add(line) && !window.InputHold.LinesHeld())
        ++window.InputCounters.DroppedDataLines;
    if (info.marksDataTime) {
        record.LastDataTime = DateTimeToDayNumber(QDateTime::currentDateTime());
        record.LastDataClockMs = SteadyClockMs();
    }
    if (info.countsDownload && record.Downloading)
        ++record.DownloadLineCount;
    if (info.clearsResponse)
        record.ResponseText.clear();
}
