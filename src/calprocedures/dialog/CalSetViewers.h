#pragma once
// What the calibration sets ask of the two viewers the calibration dialog
// keeps open on them: the read-only baseline viewer and the editable viewer
// of the revised calibration. A viewer that is not open answers false and 0
// and does nothing; so does this default.

#include <cstdint>

class CalibrationDataClass;

class CalSetViewers {
public:
    virtual ~CalSetViewers() = default;

    virtual bool BaselineViewOpen() const { return false; }
    // Shows the baseline afresh (its data and its caption).
    virtual void ReloadBaselineView() {}

    virtual bool RevisedViewOpen() const { return false; }
    // The parts the user has changed in the revised viewer's working copy.
    virtual int32_t RevisedViewChanges() { return 0; }
    // The revised viewer's working copy with what its boxes hold (none: use
    // the revised calibration itself).
    virtual const CalibrationDataClass* RevisedViewWork() { return nullptr; }
    // Writes the revised viewer's pending edits into the revised calibration.
    virtual void SaveRevisedViewEdits() {}
    // Shows the revised calibration afresh.
    virtual void ReloadRevisedView() {}
};
