#pragma once
// What the calibration sets ask of the two viewers the calibration dialog
// keeps open on them: the read-only baseline viewer and the editable viewer
// of the revised calibration. A viewer that is not open answers false and
// nothing and does nothing; so does this default.
//
// The values the user confirms in the revised viewer reach the dialog as
// they are confirmed: those of a write the dialog asks for come back from
// that write; those of the viewer's own "OK" come from the viewer
// (CalDialogModel::TakeTypedValues).

#include "calview/CalTypedValues.h"

#include <vector>

class CalSetViewers {
public:
    virtual ~CalSetViewers() = default;

    virtual bool BaselineViewOpen() const { return false; }
    // Shows the baseline afresh (its data and its caption).
    virtual void ReloadBaselineView() {}

    virtual bool RevisedViewOpen() const { return false; }
    // The values typed into the revised viewer and not yet confirmed, as its
    // boxes hold them, and those it worked out (Update Sigmas).
    virtual CalConfirmedValues RevisedViewPending() { return {}; }
    // Writes the revised viewer's pending edits into the revised calibration:
    // the values typed there, as it now holds them, and those worked out.
    virtual CalConfirmedValues SaveRevisedViewEdits() { return {}; }
    // Shows the revised calibration afresh.
    virtual void ReloadRevisedView() {}
};
