#pragma once
// Turns a decoded sample into physical values with the calibration of a
// window: one routine per sensor family, and the two entry points that pick
// the family from the sample and decode a line on the way.
//
// Each routine writes every field its family uses on every call, so a record
// reused from sample to sample never shows a value of an earlier sample in
// those fields. A value that cannot be worked out (a temperature correction of
// zero, a bb beyond single precision, a sigma factor that is not finite) is
// NotComputedValue (1E+308; NotComputedSingle in a single-precision field),
// and so is every value computed from it; a value worked out before it keeps
// its own. Three marks are the sensors' own and stay as they are:
// - Lumivane and Corvo: a channel whose gain setting is invalid measured
//   nothing: beta and bb 0 (a Lumivane channel is also invalid, with its
//   sigma-corrected values 0);
// - Fathra/Nerio: an attenuation that cannot be computed is 100;
// - Corvo: an attenuation the transmission gives none for is 0 and clears
//   ChannelValid(0).
// Fields of the other families are left as they are. The channel counts come
// from the calibration's device type, not from the sample's.
//
// Each routine takes the constants of the calibration (CalibrationConstants.h)
// built for it and the processing parameters in use; whoever calibrates many
// samples builds them once. The forms without constants build them for the
// one sample, with the parameters in use on the calling thread.

#include "processing/CalibratedSample.h"
#include "processing/RawSample.h"

#include <QStringView>
#include <cstdint>

class CalibrationConstants;
class CalibrationDataClass;

// The attenuation of a Fathra/Nerio channel that cannot be computed.
constexpr float NerioNotComputedAttenuation = 100.0f;

// Calibrates with the routine of the sample's family (its DeviceType). False,
// with nothing written, for a device type of no family. The Lumivane routine
// stores the normalised signals it computes into `raw`.
bool CalibrateSample(RawSample& raw, const CalibrationDataClass& calibration,
                     const CalibrationConstants& constants, CalibratedSample& out);
bool CalibrateSample(RawSample& raw, const CalibrationDataClass& calibration, CalibratedSample& out);

// Decodes a data line into a fresh raw sample and calibrates it; true only when
// the line carried a sample and it was calibrated.
bool DecodeAndCalibrateLine(QStringView line, const CalibrationDataClass& calibration,
                            const CalibrationConstants& constants, CalibratedSample& out,
                            DeviceType deviceType);
bool DecodeAndCalibrateLine(QStringView line, const CalibrationDataClass& calibration, CalibratedSample& out,
                            DeviceType deviceType);

// Lumivane-2, -4 and -6: depth, temperature, time, and per channel beta, bb,
// the sigma factor and the sigma-corrected values, then the fluorescence
// channels. Fills the raw sample's Snorm of a channel that carried none.
void CalibrateLVSample(RawSample& raw, const CalibrationDataClass& calibration,
                       const CalibrationConstants& constants, CalibratedSample& out);
void CalibrateLVSample(RawSample& raw, const CalibrationDataClass& calibration, CalibratedSample& out);

// Fathra-2, Nerio-2/-4/-6/-8: depth, temperature, voltage, time and one beam
// attenuation per channel.
void CalibrateNerioSample(const RawSample& raw, const CalibrationDataClass& calibration,
                          const CalibrationConstants& constants, CalibratedSample& out);
void CalibrateNerioSample(const RawSample& raw, const CalibrationDataClass& calibration,
                          CalibratedSample& out);

// a-, c- and x-Corvo (channel 0): depth, temperature, voltage, time, the
// normalised transmission, the depth-corrected attenuation, beta and bb with
// their sigma-corrected forms and, for the a-Corvo, the absorption.
void CalibrateCorvoSample(const RawSample& raw, const CalibrationDataClass& calibration,
                          const CalibrationConstants& constants, CalibratedSample& out);
void CalibrateCorvoSample(const RawSample& raw, const CalibrationDataClass& calibration,
                          CalibratedSample& out);
