#pragma once
// What the procedures measure, channel by channel, and the calibration the
// revised one takes its newly measured parts from.
//
// The new-data calibration holds the baseline's model, channel links and
// channel names, so that the procedures measure by the layout the revised
// calibration will have (which channels are virtual, which receiver a
// fluorescence light shares) and a gain written to a shared receiver reaches
// the channel that follows it; but blank values wherever nothing was
// measured. The revised calibration must never take those: a merge takes the
// measured channels from the new data and everything else from the baseline.
//
//   gains       the backscattering channels; the channels coupled to them
//               (a Lumivane-2's channel 2, a Lumivane-6's virtual channels)
//               follow through the baseline's own links
//   offsets     dark and nominal offsets of every channel of the sensor; the
//               fluorescence offset of each shared receiver
//   mu, sigma   mu, rho, the sigma exponent and sigma of the backscattering
//               channels, and the calibration temperature

#include <cstdint>

class CalibrationDataClass;

// A blank calibration with the model, links and names of layout.
void StartNewCalibration(CalibrationDataClass& newCal, const CalibrationDataClass& layout);

// newCal takes the model, links and names of layout and keeps every value
// measured so far. True when its channel links changed.
bool TakeChannelLayout(CalibrationDataClass& newCal, const CalibrationDataClass& layout);

// The baseline with the measured values of newCal in the given parts.
// primaryChannels and channels count the sensor's backscattering channels
// and all its channels.
CalibrationDataClass MeasuredOverBaseline(const CalibrationDataClass& baseline,
                                          const CalibrationDataClass& newCal, int32_t parts,
                                          int primaryChannels, int channels);
