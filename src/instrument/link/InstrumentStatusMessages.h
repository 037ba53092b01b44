#pragma once
// The instrument state that the sensor's own messages announce: "Starting in
// 30 seconds", "Sleeping", "Opening shutter", "..done" and the like, and its
// decimal data lines. Finished lines are tested against the whole table; a
// line still arriving is tested for the shutter messages and "..done", so the
// state follows a slow shutter while its message is still being written.

#include "instrument/InstState.h"
#include "instrument/link/InputScan.h"

#include <QStringView>
#include <cstdint>

// Sets the state (and the start countdown) from a finished line that does
// not begin with "*", given in lower case; a data line says Downloading while
// a cast downloads. The first row of the table that matches wins; a line that
// matches none leaves the state as it was. Returns whether a row matched.
bool ApplyStatusMessage(InstState& state, int16_t& startCountdown, bool downloading, QStringView lowerLine);

// Searches an unfinished line from position from on for the shutter messages
// and "..done", and returns the first row found, counting what found holds
// from earlier searches of the same line. The search is case-insensitive; to
// find a message that began before from, start from a little earlier
// (UnfinishedMessageOverlap).
UnfinishedLineMessage FindUnfinishedLineMessage(QStringView line, qsizetype from,
                                                UnfinishedLineMessage found);
// Characters a message can reach back before the text that is new.
constexpr qsizetype UnfinishedMessageOverlap = 14; // "opening shutter" is 15 long

// The state an unfinished line's message sets; StateUnknown for none.
InstState StateOfUnfinishedLine(UnfinishedLineMessage message);
