#pragma once
// How the values the user typed into the revised calibration meet the
// merges that rebuild it. A merge works on the revised calibration as it
// holds the typed values, so what it does to them keeps their meaning: a mu
// measured at another gain setting makes every gain of its channel,
// a typed one too, relative to that setting, and a typed gain keeps its
// ratio to the channel's other gains. What a merge writes anew over a typed
// value (its own part's values; the baseline's polynomial sigma, which every
// merge takes) is the user's to let go: asked before the merge of a box's
// part, put back after any other, in the calibration's current terms.

#include "calview/CalTypedValues.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class CalibrationDataClass;

// The parts whose merge writes the value anew, as its box's row says: its
// own part's, and beside it the mu merge writes the calibration temperature
// and the sigma merge the first sigma coefficient; every merge writes the
// other two. 0 for a value the merges never write.
int32_t PartsThatMerge(const CalEditableValue& value);

// Whether a merge of parts writes the value anew. keepEdits false is the
// merge that starts again from the baseline, which also takes the
// fluorescence channels' mu from it.
bool MergeWritesOver(const CalEditableValue& value, int32_t parts, bool keepEdits);

// Puts back into revised the typed values that a change from before wrote
// over (overwritten picks them), in revised's terms; then the record takes
// every value as revised holds it.
void PutBackTypedValues(CalTypedRecord& record, const CalibrationDataClass& before,
                        CalibrationDataClass& revised,
                        const std::function<bool(const CalEditableValue&)>& overwritten);

// The typed values the calibration does not hold as typed (a sensor that
// stored the revised calibration: a field its calibration lacks, fewer
// digits), and the message that names them for the user.
std::vector<CalTypedValue> ValuesNotHeld(const CalTypedRecord& record, const CalibrationDataClass& held);
QString ValuesNotStoredMessage(const std::vector<CalTypedValue>& typed, const CalibrationDataClass& held);
