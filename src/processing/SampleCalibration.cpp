#include "processing/SampleCalibration.h"

#include "calibration/CalibrationDataClass.h"
#include "processing/LineDecoder.h"
#include "util/InstUtils.h"

bool CalibrateSample(RawSample& raw, const CalibrationDataClass& calibration, CalibratedSample& out)
{
    switch (FamilyOf(raw.DeviceType)) {
    case DeviceFamily::Lumivane:
        CalibrateLVSample(raw, calibration, out);
        return true;
    case DeviceFamily::Corvo:
        CalibrateCorvoSample(raw, calibration, out);
        return true;
    case DeviceFamily::FathraNerio:
        CalibrateNerioSample(raw, calibration, out);
        return true;
    case DeviceFamily::None:
        break;
    }
    return false;
}

bool DecodeAndCalibrateLine(QStringView line, const CalibrationDataClass& calibration, CalibratedSample& out,
                            DeviceType deviceType)
{
    RawSample sample{};
    if (!DecodeDataLine(line, deviceType, sample))
        return false;
    return CalibrateSample(sample, calibration, out);
}
