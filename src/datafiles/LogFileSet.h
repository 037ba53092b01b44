#pragma once
// The log files of one window and the data file it shows: the Files field of
// the window's instrument record. A window logs what its sensor sends to a raw
// file as received and, decoded and calibrated, to a calibrated file; both
// stay open from the start of logging until they are saved or closed.

#include "processing/CalibratedSample.h"
#include "processing/RawSample.h"
#include "util/InstUtils.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <memory>

class LogFile;

struct LogFileSet {
    int16_t RawFileNum = 0; // file number of the open raw log; 0 when none
    int16_t DatFileNum = 0; // file number of the open calibrated log; 0 when none
    QString LoadedRawFile;  // raw file the window shows
    QString RawFileName;    // raw file the window logs to
    QString LoadedDatFile;  // calibrated file the window shows
    QString DatFileName;    // calibrated file the window logs to
    // Where the open logs are written until Save copies them to their names.
    QString RawTempFile;
    QString DatTempFile;
    // Byte offset in the shown file at which the shown group of points
    // begins, so that the group can be read again.
    qint64 LoadedRawPos = 0;
    qint64 LoadedDatPos = 0;
    // What the raw lines before the shown group left in the decoder and the
    // calibration (a Corvo's "*I" values, for instance), so that a re-read
    // of a later group decodes its lines as the load did.
    RawSample LoadedRawCarried{};
    CalibratedSample LoadedRawCalibrated{};
    // The header text of the shown file, each kept line ended by CR LF.
    QString LoadedHeader;
    // No final names have been chosen for the open logs yet; Save then asks
    // for them, and the window's title calls them "untitled".
    bool Untitled = false;
    // A Save As wrote one of the untitled logs but not the other: only the
    // one written has its name, and Save asks for names again.
    bool SaveAsIncomplete = false;
    // The sensor named in the file the window shows, as the file's head says.
    InstrumentIdentity LoadedInstrument;
    // The sensor whose data the open logs hold: the window's sensor when
    // they were opened (unknown for logs opened otherwise, such as a cast's
    // files).
    InstrumentIdentity LoggedInstrument;
    // The open logs behind RawFileNum and DatFileNum; empty exactly while
    // their number is 0.
    std::shared_ptr<LogFile> RawLog;
    std::shared_ptr<LogFile> DatLog;
    // Which opening of logs the open ones are: every log attached gives a
    // number no earlier opening in this run of the program had, so text
    // taken by earlier logs is never taken for theirs. 0 while no log is
    // open.
    uint64_t Opening = 0;
};

// Makes an open log the window's raw (or calibrated) log under a file number
// of its own, closing the one it replaces; the logs are a new opening.
void AttachRawLog(LogFileSet& files, std::shared_ptr<LogFile> log);
void AttachDatLog(LogFileSet& files, std::shared_ptr<LogFile> log);
// Closes the window's raw (or calibrated) log; its number becomes 0.
void CloseRawLog(LogFileSet& files);
void CloseDatLog(LogFileSet& files);
// Whether the window logs: its raw or its calibrated log is open.
bool LogsOpen(const LogFileSet& files);
