/*
 * Filters the stored lines by their separators, parses the rest and lets each readable one
 * overwrite the clock result.
 */
#include "instrument/commands/ClockReply.h"

#include "instrument/InstrumentRecord.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"

void ParseClockReply(InstrumentRecord& record)
{
    // From the last line to the first, so the earliest readable line decides.
    for (int i = StoredReplyCount(record) - 1; i >= 0; --i) {
        const QString& line = record.ReplyLines[i];
        if (!line.contains(u':') || !line.contains(u'/'))
            continue;
        double sensorTime = 0;
        if (!ParseSensorClockText(TextFromFirstDigit(line), sensorTime))
            continue;
        // Both times are day numbers: a sensor clock 43.2 seconds ahead gives 0.0005.
        record.ClockOffset = sensorTime - record.LastCommandTime;
        record.ClockReceived = true;
        record.PendingCommand.clear();
    }
}
