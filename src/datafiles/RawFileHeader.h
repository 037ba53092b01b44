#pragma once
// The header block that opens a raw log or a mu-step file ("raw", "rmu"): the
// user's own header, then the program version, the creation time, the file
// type, the sensor model, the data source and the calibration in force. The
// sensor's output follows it as received.

#include <QDateTime>
#include <QString>
#include <QStringList>

struct RawHeaderFacts {
    QString fileType;   // "raw" or "rmu"
    QString deviceName; // the model name of the window's sensor
    QString dataSource; // what the window shows or its sensor's serial number
    QString calSource;  // the calibration's file, or the model name when it has none
    QString serial;     // the calibration's serial number
    QString config;     // the calibration's configuration text
};

// The lines without line ends. The "[UserHeader]" section (the setting
// "App"/"UserHeader" as stored) comes first, and only when that setting is
// not empty.
QStringList RawHeaderLines(const RawHeaderFacts& facts, const QDateTime& now);
