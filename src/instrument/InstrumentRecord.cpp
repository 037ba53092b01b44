/*
 * Keeps the reply lines within their bounds and makes the record's shared parts on first use.
 * Lines enter through StoreReplyLine and readers take their count from StoredReplyCount. Asking
 * for the sample constants also creates a missing calibration.
 */
#include "instrument/InstrumentRecord.h"

#include "calibration/CalibrationDataClass.h"
#include "optics/ProcessingParams.h"
#include "util/StringQueue.h"

#include <algorithm>

namespace {

constexpr int DirQueueSize = 200;

} // namespace

int ReplyLineLimit(const QString& pendingCommand)
{
    return pendingCommand.compare(QLatin1String("PLUREXCAL"), Qt::CaseInsensitive) == 0
               ? MaxStoredCalDumpLines
               : MaxStoredReplyLines;
}

bool StoreReplyLine(InstrumentRecord& record, const QString& line)
{
    // For most commands the 200th line goes to index 199 and the 201st is dropped; "PLUREXCAL" has
    // room for 2000.
    if (record.ReplyCount < 0 || record.ReplyCount >= ReplyLineLimit(record.PendingCommand))
        return false;
    record.ReplyLines[record.ReplyCount] = line;
    ++record.ReplyCount;
    return true;
}

int StoredReplyCount(const InstrumentRecord& record)
{
    // The count is a plain field, so a value such as -1 reads as 0.
    return std::clamp<int>(record.ReplyCount, 0, ReplyLineCount);
}

CalibrationDataClass& EnsureCalibration(InstrumentRecord& record)
{
    if (!record.Calibration)
        record.Calibration = std::make_shared<CalibrationDataClass>();
    return *record.Calibration;
}

const CalibrationConstants& EnsureSampleConstants(InstrumentRecord& record)
{
    const CalibrationDataClass& calibration = EnsureCalibration(record);
    const SigmaParams& sigma = SigmaParamsInUse();
    const bbPrefs& prefs = BbPrefsInUse();
    // The constants are rebuilt only on a mismatch; the returned reference shows later rebuilds
    // too.
    if (!record.SampleConstants.IsFor(calibration, sigma, prefs))
        record.SampleConstants = CalibrationConstants(calibration, sigma, prefs);
    return record.SampleConstants;
}

StringQueue& EnsureDirQueue(InstrumentRecord& record)
{
    if (!record.DirQueue) {
        record.DirQueue = std::make_shared<StringQueue>();
        record.DirQueue->SetMaxSize(DirQueueSize);
    }
    return *record.DirQueue;
}

const InstrumentIdentity& SensorOfLogs(const InstrumentRecord& record)
{
    const InstrumentIdentity& logged = record.Files.LoggedInstrument;
    // An unknown device type marks logs opened before a sensor was known.
    return logged.DeviceType != DeviceUnknown ? logged : record.Instrument;
}
