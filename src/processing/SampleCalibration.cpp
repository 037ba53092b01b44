#include "processing/SampleCalibration.h"

#include "calibration/CalibrationDataClass.h"
#include "processing/LineDecoder.h"
#include "util/InstUtils.h"

bool CalibrateSample(RawSample& raw, const CalibrationDataClass& calibration, CalibratedSample& out)
{
    if (IsLumivane(raw.DeviceType))
        CalibrateLVSample(raw, calibration, out);
    else if (IsCorvo(raw.DeviceType))
        CalibrateCorvoSample(raw, calibration, out);
    else if (IsFathraOrNerio(raw.DeviceType))
        CalibrateNerioSample(raw, calibration, out);
    else
        return false;
    return true;
}

bool DecodeAndCalibrateLine(QStringView line, const CalibrationDataClass& calibration, CalibratedSample& out,
                            int32_t deviceType)
{
    RawSample sample{};
    if (!DecodeDataLine(line, deviceType, sample))
        return false;
    return CalibrateSample(sample, calibration, out);
}
