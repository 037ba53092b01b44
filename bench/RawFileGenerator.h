#pragma once
// Writes large raw files as a sensor would have sent them, for timing the
// conversions: a raw-file header, then one record per line with a valid
// checksum and values that change from line to line.

#include <QString>
#include <cstdint>

enum class GeneratedSensor {
    Lumivane6,        // "*D" records
    Lumivane4,        // the same records, of which the model uses four channels
    CCorvo,           // "*C" records
    Lumivane6Decimal, // decimal records of raw counts
    ACorvo,           // "*A" records, each fourth followed by an "*I" line
    XCorvo,           // long decimal records
    Nerio4,           // long decimal records
};

// Writes `lines` records (CR LF ended) to path; false when the file cannot be
// written.
bool WriteGeneratedRawFile(const QString& path, GeneratedSensor sensor, int64_t lines);

// A calibration file that fits the generated records.
bool WriteGeneratedCalibration(const QString& path, GeneratedSensor sensor);
