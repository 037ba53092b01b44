#pragma once
// The 128-byte calibration image of the Corvo sensors: the block the sensor
// sends back after "DUMPCFG" and the block sent to it by XMODEM. It holds one
// optical channel (channel 0) and one attenuation record (record 0).

#include <QString>

class CalibrationDataClass;

inline constexpr int CorvoImageSize = 128;

// Reads an image file into cal. Only the values the image holds change; every
// other member keeps its value. Reports an unopenable file or one shorter than
// an image and then leaves cal untouched; returns whether the image was read.
bool LoadBinaryCalFile(const QString& path, CalibrationDataClass& cal);

// Writes cal as an image file. A value the image cannot hold (out of its
// field's range, or one that would read back as something else) is reported
// with the name of its field and nothing is written; returns whether the file
// was written. A label shorter than 16 characters is padded with NULs, in the
// file and in cal, as the sensor will send it back.
bool SaveBinaryCalFile(CalibrationDataClass& cal, const QString& path);
