#pragma once
// Which of the parent window's channels make the spectrum, and where: the
// backscattering channels of a model with spectral data (the fluorescence
// channels that follow them are left out), each at its wavelength in nm, in
// ascending wavelength. A channel's wavelength is the number leading its
// legend name, else its calibration's (ChannelWavelength); the series that
// holds a channel's bb in the parent chart comes from the model's plot
// layout.

#include "util/InstUtils.h"

#include <span>
#include <vector>

class WindowContext;

struct SpectrumPoint {
    int channel = 0;      // the parent's channel
    int series = 0;       // the series of group 1 of the parent chart that holds its bb
    float wavelength = 0; // nm
    bool operator==(const SpectrumPoint&) const = default;
};

// How many channels a parent of the type offers the spectrum: its
// backscattering channels when the model table says its data make a
// spectrum, none otherwise.
int SpectrumChannelCount(DeviceType type);

// Orders channels by wavelength: the indices of the distinct wavelengths
// above 0 and below 10000 nm, smallest first. Of channels with one
// wavelength only the lowest-numbered is taken; a channel without a
// wavelength (0) never is. Compared in single precision, as the names and
// calibrations give them.
std::vector<int> OrderByWavelength(std::span<const float> wavelengths);

// The spectrum's points for the parent window as it is now.
std::vector<SpectrumPoint> SpectrumPoints(WindowContext& parent);
