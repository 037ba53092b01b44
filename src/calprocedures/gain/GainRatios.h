#pragma once
// The gain table from the measured pairs: each pair's ratio of normalized net
// signals, and the gains of the new calibration chained from those ratios.

#include "calprocedures/CalMeasurements.h"
#include "util/OperationResult.h"

#include <optional>

class CalibrationDataClass;

// The ratio of pair k (gain k+1 over gain k) of channel chan, in single
// precision, each side's net signal divided by its net reference. Once the
// dark offsets are measured, each side is corrected by the dark offset of its
// own gain. None when it cannot be formed: a lower value of 0, a net
// reference of 0, or a result that is not finite. An index outside its range
// throws std::out_of_range.
std::optional<float> GainRatio(const CalMeasurements& measured, int chan, int k);

// Writes the gains 1..5 of channels 0..channels-1 of newCal from the ratios
// of pairs 1..4, when the gain data are complete (GainsDone); gain 1 is
// 1 / the first ratio unless the calibration already refers its gains to
// gain 1 = 1. A ratio that cannot be formed writes no gain at all, clears
// GainsDone and fails naming the channel (instCal's names) and the pair. A
// gain 1 above 1 is kept and chained from, with the notice "Error setting
// gains." in the successful result.
OperationResult GainUpdate(CalMeasurements& measured, int channels, const CalibrationDataClass& instCal,
                           CalibrationDataClass& newCal);
