#pragma once
// The 128-byte calibration image of the Corvo sensors: the block the sensor
// sends back after "DUMPCFG" and the block sent to it by XMODEM. It holds one
// optical channel (channel 0) and one attenuation record (record 0).

#include "util/OperationResult.h"

#include <QString>

class CalibrationDataClass;

inline constexpr int CorvoImageSize = 128;

// Reads an image file into cal. Only the values the image holds change; every
// other member keeps its value. An unopenable file or one shorter than an
// image fails with the reason for the user and leaves cal untouched.
OperationResult LoadBinaryCalFile(const QString& path, CalibrationDataClass& cal);

// Writes cal as an image file. A value the image cannot hold (out of its
// field's range, or one that would read back as something else) is reported
// in the failure's message with the name of its field, and nothing is
// written; so is a file that cannot be written. A label shorter than 16
// characters is padded with NULs, in the file and in cal, as the sensor will
// send it back.
OperationResult SaveBinaryCalFile(CalibrationDataClass& cal, const QString& path);
