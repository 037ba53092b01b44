#pragma once
// The identification reply ("ID"). A Lumivane, an x-Corvo or a Fathra/Nerio
// answers with an "Identification:" line followed by "Model: ...",
// "Serial: ...", "Config: ..." and "ID: ..." lines (and more); an a- or
// c-Corvo answers with its bare serial number ("AV1234", "CV0512").

#include <QString>

struct InstrumentRecord;

// Fills the record's Instrument (model, serial, configuration, ID) from the
// stored reply lines and, once the reply is complete for the model it names,
// sets IDReceived and clears the pending command. The device type is left to
// the probe, which derives it from the model.
void ParseIdReply(InstrumentRecord& record);

// "A" or "C", then "V", then a digit.
bool IsBareCorvoSerial(const QString& line);
