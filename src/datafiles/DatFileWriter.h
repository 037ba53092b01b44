#pragma once
// The data lines of a calibrated data file: one line per calibrated sample,
// its columns chosen by the sensor model. The live log and the raw-file
// conversions write the same lines.

#include "util/InstUtils.h"

#include <QByteArray>
#include <cstdint>

struct CalibratedSample;
class QIODevice;

// Appends one data line, ended by CR LF:
// - Lumivane: Time, Depth, bbSigma and bb of every channel, with beta columns
//   also betaSigma and beta of every channel, every value followed by ",";
// - a-Corvo: Time, Depth, bbSigma, bb, K, absorption [, betaSigma, beta];
// - c-Corvo: Time, Depth, bbSigma, bb, c [, betaSigma, beta];
// - Fathra/Nerio: Time, Depth, the attenuation of every channel, each followed
//   by ",", then the internal temperature;
// - x-Corvo and unknown models: Time and Depth, each followed by ",".
// Time is written as a double, every other value as a single.
void AppendDatLine(QByteArray& text, const CalibratedSample& sample, DeviceType deviceType, bool includeBeta);

// Writes one data line to an open file, with beta columns when the
// parameters in use say IncludeBetaInDatFiles; nothing when file is null.
// False when the file refused the line.
bool WriteDatLine(QIODevice* file, const CalibratedSample& sample, DeviceType deviceType);
