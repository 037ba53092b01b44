#pragma once
// The calibration text format (".cal", older ".ini" files and the sensors'
// calibration texts): the sections and the file probe; lines are split by
// ParseKeyValueLine (util/KeyValueLine.h).
// The class members that apply lines and load files, ParseLineIntoCalClass
// and LoadFromFile, are defined with this reader.

#include "util/InstUtils.h"
#include "util/OperationResult.h"

#include <QString>
#include <cstdint>

// The record that per-channel keys address under a heading, and whether the
// heading opens an attenuation section. The record may lie outside 0..12; such
// a section changes nothing.
struct CalSection {
    int record = 0;
    bool attenuation = false;
};
CalSection SectionOfHeading(const QString& heading);

// True for the headings that hold channel records ("Channel", "Scattering",
// "Attenuation" in any form).
bool IsChannelHeading(const QString& heading);

// Device type and serial number of a calibration file without loading it: a
// 128-byte Corvo image is recognised by its first byte, any other file is
// scanned as text. 11 when the file is missing or cannot be opened; 0 for a
// text that names no type. opened fails, with the message for the user, only
// for a file that is there but cannot be opened.
DeviceType GetCalFileDeviceType(const QString& path, QString& serial, OperationResult& opened);
