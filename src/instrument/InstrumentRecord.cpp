#include "instrument/InstrumentRecord.h"

#include "calibration/CalibrationDataClass.h"
#include "util/StringQueue.h"

namespace {

constexpr int DirQueueSize = 200;

} // namespace

CalibrationDataClass& EnsureCalibration(InstrumentRecord& record)
{
    if (!record.Calibration)
        record.Calibration = std::make_shared<CalibrationDataClass>();
    return *record.Calibration;
}

StringQueue& EnsureDirQueue(InstrumentRecord& record)
{
    if (!record.DirQueue) {
        record.DirQueue = std::make_shared<StringQueue>();
        record.DirQueue->SetMaxSize(DirQueueSize);
    }
    return *record.DirQueue;
}
