#pragma once
// Small questions about what a main window shows and where its calibration
// came from, answered from its WindowContext.

#include "util/InstUtils.h"

#include <QString>
#include <cstdint>

class WindowContext;

enum WindowDataSourceCode : int16_t {
    SourceRawFile = 0, // a raw file is shown
    SourceDatFile = 1, // a calibrated file is shown
    SourceLive = 2,    // neither: the window shows its sensor's data
};
int16_t WindowDataSource(const WindowContext& window);

// The calibrated file shown, else the raw file shown, else, while the logs
// are untitled or a sensor is connected, the sensor's serial number, else "".
QString WindowDataName(const WindowContext& window);

enum CalibrationSourceCode : int16_t {
    CalSourceNone = 0,
    CalSourceDatFile = 1,    // the shown calibrated file holds calibrated values
    CalSourceFile = 2,       // a calibration file
    CalSourceInstrument = 4, // read from the connected sensor
};
// "as stored in .dat file", the calibration's file, "from instrument" ("from
// instrument (no copy kept)" when its copy could not be written) or "", in
// the order of CalibrationSourceKind. Both give the window an empty
// calibration when it has none.
QString CalibrationSourceText(WindowContext& window);
int16_t CalibrationSourceKind(WindowContext& window);

// The device type of the window's data: the type named by the file shown;
// else DeviceUnknown when no sensor is connected; else the type of the
// window's calibration.
DeviceType GetWindowDeviceType(WindowContext& window);
