/*
 * Picks the calibration routine by the family of the raw sample's device type and lets it fill
 * `out`. The line forms first decode into a local sample and calibrate only when that succeeds.
 * The forms without constants end in the form that takes them, so one switch picks the routine for
 * all four.
 */
#include "processing/SampleCalibration.h"

#include "calibration/CalibrationDataClass.h"
#include "processing/CalibrationConstants.h"
#include "processing/LineDecoder.h"
#include "util/InstUtils.h"

bool CalibrateSample(RawSample& raw, const CalibrationDataClass& calibration,
                     const CalibrationConstants& constants, CalibratedSample& out)
{
    switch (FamilyOf(raw.DeviceType)) {
    case DeviceFamily::Lumivane:
        CalibrateLVSample(raw, calibration, constants, out);
        return true;
    case DeviceFamily::Corvo:
        CalibrateCorvoSample(raw, calibration, constants, out);
        return true;
    case DeviceFamily::FathraNerio:
        CalibrateNerioSample(raw, calibration, constants, out);
        return true;
    case DeviceFamily::None:
        break;
    }
    return false;
}

bool CalibrateSample(RawSample& raw, const CalibrationDataClass& calibration, CalibratedSample& out)
{
    // Tested before the constants are built, so a sample of no family costs no set-up.
    if (FamilyOf(raw.DeviceType) == DeviceFamily::None)
        return false;
    return CalibrateSample(raw, calibration,
                           CalibrationConstants(calibration, SigmaParamsInUse(), BbPrefsInUse()), out);
}

bool DecodeAndCalibrateLine(QStringView line, const CalibrationDataClass& calibration,
                            const CalibrationConstants& constants, CalibratedSample& out,
                            DeviceType deviceType)
{
    RawSample sample{};
    if (!DecodeDataLine(line, deviceType, sample))
        return false;
    // Normalised signals the Lumivane routine stores into `sample` are lost on return; a caller
    // needing them must decode and calibrate separately.
    return CalibrateSample(sample, calibration, constants, out);
}

bool DecodeAndCalibrateLine(QStringView line, const CalibrationDataClass& calibration, CalibratedSample& out,
                            DeviceType deviceType)
{
    RawSample sample{};
    if (!DecodeDataLine(line, deviceType, sample))
        return false;
    return CalibrateSample(sample, calibration, out);
}
