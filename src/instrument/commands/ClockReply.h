#pragma once
// The sensor's clock, in the reply to "GETTIME" or to setting the clock: a
// line such as "06/15/05 10:20:30", month first whatever the regional date
// order of the PC, since that is how the sensors write it and how the
// program sets their clocks.

struct InstrumentRecord;

// Looks for the earliest readable clock line among the stored reply lines;
// when there is one, ClockOffset becomes that time minus the time the
// command was sent (in days), ClockReceived is set and the pending command
// cleared. An unreadable candidate changes nothing.
void ParseClockReply(InstrumentRecord& record);
