#pragma once
// Sending a calibration into a sensor, for each sensor family. Like the
// read-outs (CalTransfer.h) a send runs on the user-interface thread as one
// long operation with the windows' ticks going on, and ends on its own stop
// token.
//
// A send shows its progress and nothing else. What came of it, with the texts
// for the user, is returned; the questions it needs are asked by its caller
// (instdialogs/CalSendToInstrument.h): before the send, passed in through the
// options, or between two steps of it (a Lumivane's store).
//
//     CalSendResult sent = LoadCalIntoLV(cal, window, options);
//     ShowCalSendResult(sent, options.owner);
//     if (sent.outcome == CalSendOutcome::LoadedNotStored && /* the user says store */)
//         ShowCalSendResult(sent = StoreCalInLV(window, options), options.owner);

#include "util/CancellationToken.h"

#include <QString>
#include <QStringList>
#include <functional>

class CalibrationDataClass;
class QObject;
class WindowContext;

enum class CalSendOutcome {
    Stored,          // the sensor holds the calibration and keeps it
    LoadedNotStored, // the sensor took it, but it is not (or not known to be) kept
    Failed,          // nothing usable reached the sensor, or it did not read back right
};

struct CalSendResult {
    CalSendOutcome outcome = CalSendOutcome::Failed;
    // For the user, in the order they read them, each in a box of its own:
    // why the send failed or what it leaves undone. Empty when all went well.
    QStringList messages;
    // For the user after a success, in a box with the single button "OK"
    // centred on the caller's window; "" when there is none.
    QString notice;

    // An outcome with one message, or none for "".
    static CalSendResult Of(CalSendOutcome outcome, const QString& message = QString())
    {
        return {outcome, message.isEmpty() ? QStringList() : QStringList{message}, QString()};
    }
};

// The message of a send that was interrupted.
inline constexpr QLatin1String
    CalSendInterrupted("The transfer was interrupted. The instrument's calibration has not been changed.");

struct CalSendOptions {
    // The window that questions and the notice are centred on (the
    // calibration dialog); nullptr centres them on the screen. Only the
    // caller that asks and shows uses it.
    QObject* owner = nullptr;
    // The transfer's stop; the progress window's Stop cancels it too.
    CancellationToken stop;
    // A Fathra/Nerio's calibration file, as the user chose it.
    QString calibrationFile;
    // Whether a Lumivane's read-back runs again after it failed five times in
    // a row; asked each time. Without it the send gives up then.
    std::function<bool()> tryReadBackAgain;
};

// A Fathra/Nerio, in two steps around the user's choice of the file: first
// the sensor stops logging; then the file's lines (options.calibrationFile)
// are typed into a file of the sensor, which replaces the sensor's
// calibration file only when every line went out. The file must be a
// calibration of the connected model and serial number with no control
// characters. The sensor's calibration is then read back and compared with
// the file: Stored when it matches, Failed otherwise.
void PrepareSendToPlurex(WindowContext& window);
CalSendResult SendCalFileToPlurex(WindowContext& window, const CalSendOptions& options);

// A Lumivane, in two steps around the user's word: the coefficients of cal
// go out channel by channel, with the global values and the calibration time,
// and are read back and compared: LoadedNotStored when the sensor holds them,
// Failed otherwise. The store then makes the sensor keep what it holds in
// its non-volatile memory: Stored once it confirmed both parts.
CalSendResult LoadCalIntoLV(const CalibrationDataClass& cal, WindowContext& window,
                            const CalSendOptions& options);
CalSendResult StoreCalInLV(WindowContext& window, const CalSendOptions& options);

// A Corvo: cal as a 128-byte image in one XMODEM-CRC block; Stored, with a
// notice, once the sensor confirms "Data saved". Only then the window's
// calibration becomes what the sensor now holds: the image as sent, read as
// a read-out reads it (instrument/WindowCalibration.h, KeepSensorCalibration);
// a copy of it that cannot be kept in the temporary folder is in messages.
// Any other outcome leaves the window's calibration as it was.
CalSendResult SendImageToXCorvo(const CalibrationDataClass& cal, WindowContext& window,
                                const CalSendOptions& options);
