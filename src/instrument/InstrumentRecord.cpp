#include "instrument/InstrumentRecord.h"

#include "calibration/CalibrationDataClass.h"
#include "util/StringQueue.h"

#include <stdexcept>

CheckedArray<InstrumentRecord, InstrumentSlotCount> InstInfo;
CheckedArray<QString, InstrumentSlotCount> OutgoingText;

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

void ResetInstrumentRecordForWindow(int slot)
{
    if (slot < 0 || slot >= MainWindowSlotCount)
        throw std::out_of_range("window slot outside 0..5");
    InstrumentRecord& record = InstInfo[slot];
    InstrumentRecord fresh;
    fresh.Calibration = record.Calibration;
    fresh.DirQueue = record.DirQueue;
    fresh.Instrument.DeviceType = DeviceUnknown;
    fresh.State = StateNoConnection;
    record = std::move(fresh);
    OutgoingText[slot].clear();
}
