#pragma once
// Deleting casts from the sensor's memory, one by one, for a sensor that can
// do so; and erasing its whole memory, for one that cannot.
//
// A cast counts as deleted only once the sensor said "deleted". Anything
// else (it has no such cast, it fell silent, no answer within 60 s, the
// dialog's Stop) is reported, and no further cast is deleted: a cast wrongly
// taken for deleted would be lost for good, and after a failure the memory
// may not be as the list shows it. When every cast of the directory was
// selected and each was deleted, the sensor's memory is cleared as well,
// which also resets its cast counter.
//
// Only the dialog's sensor is asked (CompanionSensor.h): once it is no
// longer the window's own (lost, disconnected, another sensor connected),
// nothing more is sent, to it or to any other, and nothing is reported: a
// loss is told by the window, and the dialog shows whose it is.

#include "util/CancellationToken.h"
#include "util/OperationResult.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class CompanionSensor;
class WindowContext;

namespace CastDeletionLimits {
inline constexpr int64_t ReplyMs = 60000;
// The erase prompt comes quickly; the sensor then needs a while to clear.
inline constexpr int EraseAnswerDelayMs = 400;
inline constexpr int LumivaneClearMs = 3000;
inline constexpr int OtherClearMs = 1000;
} // namespace CastDeletionLimits

struct CastToDelete {
    int item = 0;       // its place in the list
    int16_t number = 0; // 0: not a cast number, never deleted
};

struct CastDeletionSteps {
    std::function<void(const QString& status)> status;
    std::function<void(int item)> deleted; // the item's cast is gone
};

struct CastDeletionOutcome {
    OperationResult result; // a message when a cast was not deleted
    int deletedCount = 0;
    bool memoryCleared = false;
};

// The question before the deletion, by the number selected, naming the
// sensor (SensorName).
QString DeleteCastsQuestion(int selected, bool everyItem, int16_t lastCastNumber, const QString& sensorName);
// The question before erasing a sensor that cannot delete single casts.
QString EraseMemoryQuestion(const QString& sensorName);

// Deletes the casts from the sensor in order (everyItem: every item of the
// list is among them). The sensor's "!" messages are not shown meanwhile.
CastDeletionOutcome DeleteCasts(WindowContext& window, const CompanionSensor& sensor,
                                const QList<CastToDelete>& casts, bool everyItem,
                                const CancellationToken& stop, const CastDeletionSteps& steps);
