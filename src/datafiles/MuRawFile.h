#pragma once
// A raw mu file as the mu tab reads it back: the samples of the sensor's
// model among its lines, their temperatures and the gain codes of the last
// one. Lines end with CR, LF or CR LF; any other line is skipped, and so is a
// last line cut short by the end of the file.

#include "processing/RawSample.h"

#include <QString>
#include <array>

struct MuRawFileSamples {
    int samples = 0;
    double temperatureSum = 0;
    // The gain code of each channel of the last sample, as its remainder by
    // 8 (a malformed line's negative code stays negative).
    std::array<int, RawChannelCount> gains{};
};

MuRawFileSamples ReadMuRawFile(const QString& path, DeviceType model);
