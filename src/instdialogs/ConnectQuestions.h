#pragma once
// What the connect dialog asks and tells while an attempt runs: the user's
// word where the attempt cannot go on by itself, and the attempt's messages
// once it returned.

#include "instrument/connection/ConnectView.h"

#include <QString>
#include <QStringList>

class WindowContext;

// After a beep: "Some calibration information did not load properly.  Try
// again?" True for Yes.
bool AskTryReadOutAgain();

// Whether to choose another calibration for a sensor of another serial
// number, centred on the window.
SerialMismatchChoice AskOnSerialMismatch(WindowContext& window, const QString& sensorSerial,
                                         const QString& calibrationSerial);

// The reason and whether to choose a calibration file now, for a sensor
// that keeps no calibration of its own; true for "Select File".
bool AskChooseCalibrationFile(WindowContext& window, const QString& reason);

// Each message in the message box, in order.
void ShowConnectMessages(const QStringList& messages);
