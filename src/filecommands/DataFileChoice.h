#pragma once
// Choosing a data file to open together with a calibration that fits it.

#include <QString>

class WindowContext;

// Lets the user choose a raw, mu-step or calibrated data file ("Select Data
// File", starting in OpenPath). A calibrated file needs no calibration. A raw
// or mu-step file must fit the calibration: its model (DeviceTypesMatch) and
// then its serial number. When it does not, the user may choose another
// calibration file, which calPath then names (it comes in naming the
// window's own); every calibration chosen is tested for the model again, so
// one of another family is never taken. "Use Current" at the serial question
// keeps calPath as it is.
//
// With keepCalibration the window's calibration may not change: a file of
// another model is refused with a message. False when the user cancelled or
// the file was refused; dataPath is then unchanged or not to be used.
bool SelectDataFileAndCal(WindowContext& window, QString& dataPath, QString& calPath, bool keepCalibration);
