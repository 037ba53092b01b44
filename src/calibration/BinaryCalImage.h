#pragma once
// The 128-byte calibration image of the Corvo sensors: the block the sensor
// sends back after "DUMPCFG" and the block sent to it by XMODEM. It holds one
// optical channel (channel 0) and one attenuation record (record 0).

#include "util/InstUtils.h"
#include "util/OperationResult.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class CalibrationDataClass;

inline constexpr int CorvoImageSize = 128;

// The whole numbers some fields of the image hold; a calibration meant for a
// Corvo must keep within them.
struct CorvoImageRange {
    int32_t lowest;
    int32_t highest;
};
// The dark offsets at gains 1 and 2 are single bytes.
inline constexpr CorvoImageRange CorvoByteOffsetRange{-128, 127};
// The transmission counts are 24-bit; the sensor reads both as signed, so the
// pure-water count stays below 2^23 to come back as written.
inline constexpr CorvoImageRange CorvoTrNoughtRange{-(1 << 23), (1 << 23) - 1};
inline constexpr CorvoImageRange CorvoTrPureRange{0, (1 << 23) - 1};
inline constexpr CorvoImageRange CorvoDepthThreshRange{0, 65535};

// Reads an image file into cal. Only the values the image holds change; every
// other member keeps its value. The label is the text before the NULs that
// pad it. An unopenable file or one shorter than an image fails with the
// reason for the user and leaves cal untouched.
//
// The image names the model of an a- or c-Corvo only; an x-Corvo's names
// none. So where the caller knows which Corvo the image came from (the
// window's identified sensor), that model, sensorModel, is the
// calibration's. An image read on its own (sensorModel DeviceUnknown, or no
// Corvo) gives the model the image names, DeviceUnknown for none.
OperationResult LoadBinaryCalFile(const QString& path, CalibrationDataClass& cal,
                                  DeviceType sensorModel = DeviceUnknown);

// Reads the first CorvoImageSize bytes of image into cal as the file reader
// does; false, with cal untouched, when image is shorter than that.
bool ReadBinaryCalImage(const QByteArray& image, CalibrationDataClass& cal,
                        DeviceType sensorModel = DeviceUnknown);

// Writes cal as an image file. A value the image cannot hold (out of its
// field's range, or one that would read back as something else) is reported
// in the failure's message with the name of its field (and, for a whole
// number out of range, the value and the range it must keep to), and nothing is
// written; so is a file that cannot be written. A label shorter than the
// image's 16 characters is padded with NULs in the image only.
OperationResult SaveBinaryCalFile(const CalibrationDataClass& cal, const QString& path);
