#pragma once
// The calibration a Lumivane reports about itself: the global values
// ("GCF"), one channel's coefficients ("CCL") and one channel's
// configuration ("CCF"). Each parser reads the record's stored reply lines
// into the given calibration. A channel header or gain number outside the
// calibration's channels and gains throws std::out_of_range: the parse stops
// at that line, and the values of the lines before it stay.

#include <QString>

struct InstrumentRecord;
class CalibrationDataClass;

void ParseGcfReply(InstrumentRecord& record, CalibrationDataClass& cal);
void ParseCclReply(const InstrumentRecord& record, CalibrationDataClass& cal);
void ParseCcfReply(const InstrumentRecord& record, CalibrationDataClass& cal);

// One line of a channel-calibration reply into the channel (from 0): a gain
// line "' G3: gain : dark offset : nominal offset : fluorescence offset", or
// a coefficient line "' mu: 0.012".
void ParseCalCoefficientLine(const QString& line, int channel, CalibrationDataClass& cal);

// The model named in a global-calibration line "... model: lv6" as the
// program names it ("Lumivane-6"); a model it does not know as it stands;
// "" when the line names none.
QString ModelFromGcfLine(const QString& line);
