#pragma once
// Calibrations that a sensor sends whole: a text in the calibration file
// format ("MAKEINI", and a Fathra/Nerio's "sendcal", pending as
// "PLUREXCAL"), and a Corvo's 128-byte image by XMODEM-CRC ("DUMPCFG").

struct InstrumentRecord;
class WindowContext;

// The calibration text is read into the window's calibration once it is
// complete: "[End]" with at least 54 lines, or "[Channel8]" followed by its
// 16 lines. Completes with CalDumpDone.
void ParseMakeIniReply(InstrumentRecord& record);

// A Fathra/Nerio's calibration text, complete at its "[End]" line; completes
// with CalLoaded (which the read-out clears before asking).
void ParsePlurexCalReply(InstrumentRecord& record);

// One tick of a Corvo's image dump: the sensor's echo of "DUMPCFG" starts the
// window's XMODEM receiver; the received block is read, in memory, into the
// window's calibration (CalDumpDone); two ticks later the command ends. A
// receive that fails ends the dump at once, so a later dump can start. A block
// that cannot be loaded leaves why in the window's ReadOut.ImageLoad, which
// the reply dispatcher returns to its caller.
void StepImageDump(WindowContext& window);
