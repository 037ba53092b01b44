#pragma once
// Everything the program knows about the sensor link of one main window: the
// window's calibration, the connected sensor's identity, the port, the
// instrument state, the pending command with its reply lines and completion
// flags, the download and XMODEM state, the log files, the last samples and
// the sampling parameters read from the sensor. Each main window's
// WindowContext holds one (WindowContext.h). Who is on the window's port
// (nobody, a sensor being probed or identified, the window's sensor) is not
// kept here: the window's port owner answers it (link/PortOwner.h).
//
// It is plain shared data. The input side fills it from the window's tick,
// the command layer starts commands and turns replies into flags, and waiting
// code polls those flags while the ticks keep running. A completion flag is
// cleared by the code that starts a command and set only by the reply
// parsers.

#include "datafiles/LogFileSet.h"
#include "instrument/InstState.h"
#include "instrument/SampleParams.h"
#include "processing/CalibratedSample.h"
#include "processing/CalibrationConstants.h"
#include "processing/RawSample.h"
#include "processing/XModemReceiver.h"
#include "util/CheckedArray.h"
#include "util/InstUtils.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

class CalibrationDataClass;
class StringQueue;

// State of the connect procedure. A record whose slot never showed the
// connect dialog holds 0, which behaves as idle; idle is also the request to
// abort a running probe, search or connection.
enum ConnectStateCode : int32_t {
    ConnectBusy = 7,
    ConnectIdle = 22,
};

// Reply lines kept per command: at most 200 (0..199), except for the
// calibration text of a Fathra/Nerio ("PLUREXCAL"): a Nerio-6 or Nerio-8 sends
// well over 200 lines before its "[End]", and a dump cut at 200 would never
// complete.
constexpr int MaxStoredReplyLines = 200;
constexpr int MaxStoredCalDumpLines = 2000;
constexpr int ReplyLineCount = MaxStoredCalDumpLines + 1;

// What the sensor answered to the last "DELCAST": only "deleted" means the
// cast is gone.
enum class DeleteCastReply { None, Deleted, NoCast };

struct InstrumentRecord {
    bool UnsavedData = false; // input arrived since the log files were last opened, saved or closed
    // The window's calibration; created by the first code that finds it empty
    // (EnsureCalibration) and kept for the whole run.
    std::shared_ptr<CalibrationDataClass> Calibration;
    // What the sample calibration takes from it, built anew only when it or
    // the processing parameters change (EnsureSampleConstants).
    CalibrationConstants SampleConstants;
    bool VerifyingCal = false;            // a calibration just sent to a Lumivane is being read back
    QPointer<QObject> VerifyProgressForm; // progress window of that verification
    bool CalLoaded = false;               // the calibration is complete and usable
    bool CalCopyFailed = false;           // the sensor's calibration was read but its copy not written
    InstrumentIdentity Instrument;        // the connected sensor; its DeviceType types the window's data
    bool IDReceived = false;
    bool CCLReceived = false;
    bool CCFReceived = false;
    bool GCFReceived = false;
    bool CalDumpDone = false;
    bool DirDone = false;
    DeleteCastReply DeleteReply = DeleteCastReply::None; // cleared by DELCAST
    bool ClockReceived = false;
    double ClockOffset = 0; // days: sensor clock minus the time of the command
    int16_t CommPort = 0;   // 0 while the port is closed
    int32_t BaudRate = 0;
    bool InputBusy = false; // received text is still arriving
    InstState State = StateUnknown;
    InstState ShownState = StateUnknown;
    int16_t StartCountdown = 0; // seconds of the sensor's announced start delay
    QString InputBuffer;        // received text not yet ended by CR
    QString PendingCommand;     // upper-case name of the command awaiting its reply; "" when none
    double LastCommandTime = 0; // day number
    QString ResponseText;       // received text shown by the terminal
    CheckedArray<QString, ReplyLineCount> ReplyLines;
    int16_t ReplyCount = 0;
    ConnectStateCode ConnectState{};
    RawSample LastRaw;
    double LastActivityTime = 0; // day number of the last command or input
    double LastDataTime = 0;     // day number of the last data line
    // The same two moments on the steady clock (SteadyClockMs), which the
    // status display's time-outs are measured on.
    int64_t LastCommandClockMs = 0;
    int64_t LastActivityClockMs = 0;
    // The last data line on the steady clock: the terminal's voltage panel
    // goes blank 100 s after it, whatever happens to the computer's clock.
    int64_t LastDataClockMs = 0;
    // Lines of the memory directory listing; created on first use (EnsureDirQueue).
    std::shared_ptr<StringQueue> DirQueue;
    LogFileSet Files;
    CalibratedSample LastCalibrated;
    XModemState XModem;
    bool XModemActive = false; // a binary dump is arriving; the input goes to the receiver only
    bool Downloading = false;
    bool CastEnded = false;
    int32_t DownloadLineCount = 0;
    SampleParams Sampling;
    bool SampleParamsReceived = false;
};

// The sensor whose data the window's logs hold, which every question and
// message about them names: the sensor they were opened for, else (logs
// opened before any sensor was known) the window's sensor.
const InstrumentIdentity& SensorOfLogs(const InstrumentRecord& record);

// The number of reply lines kept for the pending command.
int ReplyLineLimit(const QString& pendingCommand);
// Stores a line of the reply to the pending command (the input side calls it
// for every non-empty line while a command is pending); a line beyond the
// command's limit is dropped and false returned.
bool StoreReplyLine(InstrumentRecord& record, const QString& line);
// ReplyCount within the bounds of ReplyLines, for code that reads the lines.
int StoredReplyCount(const InstrumentRecord& record);

// The record's calibration, created empty when absent.
CalibrationDataClass& EnsureCalibration(InstrumentRecord& record);
// The constants of the record's calibration for the sample calibration, for
// the processing parameters in use: built again when either changed since
// they were built, else as they are.
const CalibrationConstants& EnsureSampleConstants(InstrumentRecord& record);
// The record's directory queue, created (200 slots) when absent.
StringQueue& EnsureDirQueue(InstrumentRecord& record);
