#pragma once
// The calibration a Lumivane reports about itself: the global values
// ("GCF"), one channel's coefficients ("CCL") and one channel's
// configuration ("CCF"). Each parser reads the record's stored reply lines
// into the given calibration. A channel header or gain number outside the
// calibration's channels and gains throws std::out_of_range: the parse stops
// at that line, and the values of the lines before it stay.

#include <QString>
#include <cstdint>

struct InstrumentRecord;
class CalibrationDataClass;

// The channel and configuration replies name their channel in a header line
// before its values; `channel` keeps the one named last (the window's
// CalReadOutState), so the lines of a reply that arrives over several ticks
// go to the same channel.
void ParseGcfReply(InstrumentRecord& record, CalibrationDataClass& cal);
void ParseCclReply(const InstrumentRecord& record, CalibrationDataClass& cal, int16_t& channel);
void ParseCcfReply(const InstrumentRecord& record, CalibrationDataClass& cal, int16_t& channel);

// One line of a channel-calibration reply into the channel (from 0): a gain
// line "' G3: gain : dark offset : nominal offset : fluorescence offset", or
// a coefficient line "' mu: 0.012".
void ParseCalCoefficientLine(const QString& line, int channel, CalibrationDataClass& cal);

// The model named in a global-calibration line "... model: lv6" as the
// program names it ("Lumivane-6"); a model it does not know as it stands;
// "" when the line names none.
QString ModelFromGcfLine(const QString& line);
