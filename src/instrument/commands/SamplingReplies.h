#pragma once
// The sensor's sampling settings: the reply to "GETSAMPLEPARAMS" (a
// Lumivane's and a Fathra/Nerio's "LOG" listing, a Corvo's answers to
// "DATAFORMAT", "PERIOD", "STARTDELAY" and "BURST") and a Lumivane-6's
// fluorescence modes ("FL"). Both fill the record's Sampling and complete
// with SampleParamsReceived.

struct InstrumentRecord;
class CalibrationDataClass;

void ParseSampleParams(InstrumentRecord& record);

// The fluorescence reply has one " status" line per fluorescence channel; a
// sensor whose second channel (channel index 7 of the calibration) has a
// wavelength of 100 nm or more has two.
void ParseFluorescenceReply(InstrumentRecord& record, const CalibrationDataClass& cal);
