#pragma once
// The offsets of the new calibration from the dark statistics of every gain:
// the dark offset (mean signal less its background), the nominal offset (the
// background) and, on a sensor with virtual fluorescence channels, the
// fluorescence offsets measured with the fluorescence light on.

#include "calprocedures/CalMeasurements.h"
#include "util/InstUtils.h"
#include "util/OperationResult.h"

class CalibrationDataClass;

// Writes the offsets of channels 0..channels-1 at gains 1..5 into newCal,
// every value rounded halves to even. The channel links (and the names a
// failure gives) are newCal's own, the layout the revised calibration takes
// its offsets by; the fluorescence offsets the sensor already subtracts come
// from instCal, the window's calibration. Only a model with linked
// virtual channels (the only one whose run measures with the fluorescence on)
// takes its virtual channels' offsets and the fluorescence offsets from
// FlDarkStats; on any other model a channel marked virtual is measured like
// the others. A value that does not fit 16 bits stores nothing at all and
// fails naming the channel and the gain.
OperationResult WriteDarkOffsets(const CalMeasurements& measured, DeviceType model, int channels,
                                 const CalibrationDataClass& instCal, CalibrationDataClass& newCal);
