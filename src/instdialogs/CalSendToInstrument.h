#pragma once
// Sending a calibration into a window's sensor as the user meets it: the
// questions the send needs, asked before it or between its steps, and what
// came of it, shown as soon as each step returns. The calibration dialog's
// "To Instrument" calls SendToLV or SendToXCorvo, the calibrate command
// SendToPlurex; each returns the outcome for the caller's labels.
//
// The work itself is the instrument's (instrument/caltransfer/CalSend.h),
// which shows its progress and nothing else.

#include "instrument/caltransfer/CalSend.h"

// Shows what a send came to: each message in the message box, in order, then
// the notice with the single button "OK", centred on owner.
void ShowCalSendResult(const CalSendResult& result, QObject* owner);

// A Fathra/Nerio: the sensor stops logging, the user chooses the file ("Select
// Calibration File", in the remembered calibration folder, on
// options.owner) and the file is sent. Failed when no file was chosen; then
// only "STOP" went out. What is sent is the file, not cal.
CalSendOutcome SendToPlurex(CalibrationDataClass& cal, WindowContext& window,
                            const CalSendOptions& options = {});

// A Lumivane: cal is loaded and read back; after every five failed read-backs
// the user decides whether to try again. Once the sensor holds cal, the user
// decides whether it stores it in its non-volatile memory: Stored only then.
CalSendOutcome SendToLV(const CalibrationDataClass& cal, WindowContext& window,
                        const CalSendOptions& options = {});

// A Corvo: cal as an image; Stored once the sensor confirmed it saved it.
CalSendOutcome SendToXCorvo(const CalibrationDataClass& cal, WindowContext& window,
                            const CalSendOptions& options = {});
