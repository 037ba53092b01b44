#pragma once
// The log files of one window and the data file it shows: the Files field of
// the window's instrument record. A window logs what its sensor sends to a raw
// file as received and, decoded and calibrated, to a calibrated file; both
// stay open from the start of logging until they are saved or closed.

#include "util/InstUtils.h"

#include <QString>
#include <cstdint>

struct LogFileSet {
    int16_t RawFileNum = 0; // file number of the open raw log; 0 when none
    int16_t DatFileNum = 0; // file number of the open calibrated log; 0 when none
    QString LoadedRawFile;  // raw file the window shows
    QString RawFileName;    // raw file the window logs to
    QString LoadedDatFile;  // calibrated file the window shows
    QString DatFileName;    // calibrated file the window logs to
    // The sensor named in the file the window shows, as the file's head says.
    InstrumentIdentity LoadedInstrument;
};
