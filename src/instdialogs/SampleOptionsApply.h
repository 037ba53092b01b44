#pragma once
// "Apply" of the sampling options dialog: the texts that write the dialog's
// settings to the window's sensor, in the order its family needs them.
//
// The sensor's settings are overwritten by whatever goes out, so nothing is
// sent unless every box that is written holds a number its setting can take:
// a box that does not is named and the dialog keeps what was typed. A period
// under 0.1 s is raised to 0.1 s. A Lumivane-6 that shares its channels
// between bb and fluorescence needs a period of at least 0.3 s; the dialog
// asks first and plans again with the answer.

#include "instdialogs/SampleOptionsEntry.h"

#include <QString>
#include <QStringList>

struct InstrumentRecord;
class WindowContext;

// The shortest period the sensors take, and the shortest with time-share.
inline constexpr float MinimumPeriod = 0.1f;
inline constexpr float MinimumTimeSharePeriod = 0.3f;

inline const QString TimeShareQuestion =
    QStringLiteral("The period must be at least 0.3 when bb/fl sharing is turned on.  "
                   "Set the period to 0.3 and continue?");

enum class SampleApplyStatus {
    Ready,        // texts holds what to queue
    AskTimeShare, // the period is too short for time-share: ask, then plan again
    BadBox,       // message names the box; nothing is sent
};

struct SampleApplyPlan {
    SampleApplyStatus status = SampleApplyStatus::Ready;
    QString message;
    QString badBox; // the control's name, for the focus
    // The period box's new text, when the period was raised; else empty.
    QString periodShown;
    // Each queued by itself, in this order.
    QStringList texts;
    // The terminal's response box starts afresh with the sensor's answers.
    bool clearResponse = false;
};

// timeShareConfirmed: the user answered Yes to TimeShareQuestion.
SampleApplyPlan PlanSampleApply(const InstrumentRecord& record, const SampleOptionsEntry& entry,
                                bool timeShareConfirmed = false);

// Queues the plan's texts for the window's sensor (only a Ready plan).
void QueueSampleApply(WindowContext& window, const SampleApplyPlan& plan);
