#pragma once
// The lines of a calibration text file, in the layout of the calibration's
// family: Lumivane, Fathra/Nerio or Corvo. A calibration of no known type
// gets the closing "[End]" line alone.

#include "util/InstUtils.h"
#include "util/ProgramVersion.h"

#include <QString>
#include <QStringList>

class CalibrationDataClass;

// Why the comment, the label, the serial number, the configuration ID or a
// channel name cannot be written so that it reads back as it is, or "" when
// all can.
QString CalFileTextProblem(const CalibrationDataClass& cal);

// The headings of the channel sections the layout of that model writes, in
// file order ("Channel 1" ... for a Lumivane, "Scattering" and "Attenuation"
// for a Corvo, "Attenuation 1" ... for a Fathra or Nerio); none for a model
// of no family.
QStringList CalFileChannelHeadings(DeviceType type);

// Every line of the file, without line ends.
QStringList CalFileLines(const CalibrationDataClass& cal);
