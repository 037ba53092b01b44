#pragma once
// Conversion of a raw file into a calibrated data file (".dat") or a decimal
// file (".dec"). The file is read line by line and written as it is read, so
// memory stays flat whatever its length.
//
// Both converters show nothing themselves: they return an error number (0 on
// success) with the message their caller shows (the message box, or standard
// error without windows). The output goes through the one writer of files at
// a name the user chose (UserFileWriter.h): written beside its final name, it
// takes that name only once it is complete, so a failed conversion never
// leaves a half-written file, nor destroys an earlier one; where a new file
// could not take the earlier one's place unchanged it is written in place,
// and a failure after its first block leaves what was written. An output name
// that is, or links to, a folder, a device, a named pipe or a socket is
// refused and left as it is. A cancelled token
// (the progress window's Stop) is no failure: the lines converted so far are
// kept, unless the caller says otherwise (a batch keeps them of one file only).

#include "util/CancellationToken.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>

class CalibrationDataClass;

// Error numbers of a conversion.
enum ConversionErrorNumber : int16_t {
    ConversionOk = 0,
    ErrorLineNotConverted = 5,     // a line could not be decoded; the others were converted
    ErrorCalibrationMismatch = 13, // the raw file's model does not fit the calibration; nothing written
    ErrorFileNotFound = 53,
    ErrorDeviceIO = 57, // reading or writing failed
    ErrorPathAccess = 75,
};

// The converters move the progress bar in these units; callers show the
// progress window with this maximum.
inline constexpr int ConversionProgressMaximum = 1000;

// What a conversion came to.
struct ConversionResult {
    int16_t error = ConversionOk; // a ConversionErrorNumber
    // Why it failed, or which lines could not be converted; "" when there is
    // nothing to tell.
    QString message;
    // Why it failed, for a message that names the output itself: the
    // reason alone when the output could not be opened or written ("no space
    // left on the device"), else the whole message.
    QString cause;
    // What the output's name stands for when it was refused for being no
    // file ("a device", NotAFileKind); the message is then the refusal.
    QString notAFile;
    qint64 samplesWritten = 0; // data lines of a calibrated file written
    bool stopped = false;      // ended early by its token
    // Stopped, and the output holds its header and the lines converted
    // before Stop; a stopped conversion without it left the folder as it was.
    bool partial = false;
    // The raw file's last line had no line end and was left out
    // (CutLineFilter.h); the caller tells the user (LastLineLeftOutText).
    bool lastLineLeftOut = false;
};

// What becomes of a calibrated file for which the whole raw file gave no data
// line: written with its header only, or not written at all, so that an
// earlier file of its name stays as it was and no empty one is left behind.
enum class WithoutDataLines { WriteHeader, WriteNothing };

// Where a conversion reports how far it has got, from 0 to
// ConversionProgressMaximum. Without one, a conversion on the user-interface
// thread moves the progress window and one on any other thread reports
// nowhere: code on a worker thread never reaches a window.
using ConversionProgressSink = std::function<void(int value)>;

// Asked by a conversion that its token has stopped, once its output is
// written but not yet under its name: true keeps the header and the lines
// converted so far under the output's name; false throws them away, so that an
// earlier file of that name stays whole and no new file is left. It may wait
// for other conversions to end. Without one, a stopped conversion keeps what
// it has.
using KeepStoppedOutput = std::function<bool()>;

// Decodes and calibrates every data line of rawPath with the calibration and
// its device type and writes the header and one data line per sample to
// datPath. A raw file whose model does not fit the calibration
// (DeviceTypesMatch) is refused: it would give none of its values, or values
// of another sensor's channels. Lines that are no data records of the
// calibration's model are passed over, and so is a last line without a line
// end that does not prove whole (the result says so). The conversion ends early once stop
// is cancelled (and then writes what it has, even the header alone, unless
// keepStopped says no). With yieldToEvents, pending window events run every
// 300 lines (on the user-interface thread only).
ConversionResult ConvertRawToDat(const QString& rawPath, const QString& datPath,
                                 const CalibrationDataClass& calibration, const CancellationToken& stop,
                                 bool yieldToEvents, const ConversionProgressSink& progress = {},
                                 WithoutDataLines withoutDataLines = WithoutDataLines::WriteHeader,
                                 const KeepStoppedOutput& keepStopped = {});

// Writes the heading and the decoded values of every hexadecimal data record
// of rawPath to decPath, with the model the raw file names or its data lines
// show; with housekeeping, also the values of the "*H" and "*I" lines.
ConversionResult ConvertRawToDecimal(const QString& rawPath, const QString& decPath,
                                     const CancellationToken& stop, bool yieldToEvents, bool housekeeping,
                                     const ConversionProgressSink& progress = {},
                                     const KeepStoppedOutput& keepStopped = {});
