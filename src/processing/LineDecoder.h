#pragma once
// The entry point for every reader of sensor lines (live acquisition, file
// loaders and converters, calibration procedures): classify a line and decode
// the sample it carries, and guess the sensor model from a single line.

#include "processing/LineTypes.h"
#include "processing/RawSample.h"

#include <QStringView>
#include <cstdint>

// Decodes any data line into `sample`, first setting its DeviceType to the
// device type of the window or file the line belongs to. True when the line
// carried a sample. False for lines without one ("*H", text, a wrong checksum,
// a record too short for its layout, a decimal line of another length unless
// the device is a Corvo) and for "*I" lines, whose values are still written
// into the sample to accompany the next one.
bool DecodeDataLine(QStringView line, DeviceType deviceType, RawSample& sample);
// The same, also telling the line's type.
bool DecodeDataLine(QStringView line, DeviceType deviceType, RawSample& sample, LineType& type);

// The device type that one line suggests; DeviceUnknown when it tells nothing.
DeviceType IdentifyInstrumentFromLine(QStringView line);
