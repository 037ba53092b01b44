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
// a record without its layout's length, a decimal line of no layout or with a
// field that is no number, AllFieldsAreNumbers, or a number its field cannot
// hold, DecimalFields::EveryValueFits) and for lines that are no record of
// the device type's model (IsRecordOfModel: a line of another family, a
// decimal line cut to another model's field count), which write nothing; and
// for "*I" lines, whose values are still written into the sample to
// accompany the next one.
bool DecodeDataLine(QStringView line, DeviceType deviceType, RawSample& sample);

// Which lines the reader of a file takes. A mu-step file holds lines that
// carry a distance before the sensor's record; a sensor never sends one, so
// in a raw file a line with their comma count is a record cut short or run
// together with another.
enum class LineSource {
    AnyFile,    // a raw or mu-step file, not told apart
    RawRecords, // the sensor's records only: a line that carries a distance is none
};

// The same, also telling the line's type.
bool DecodeDataLine(QStringView line, DeviceType deviceType, RawSample& sample, LineType& type,
                    LineSource source = LineSource::AnyFile);

// The device type that one line suggests; DeviceUnknown when it tells nothing.
DeviceType IdentifyInstrumentFromLine(QStringView line);
