#pragma once
// What a window believes its sensor is doing. The input side derives it from
// the sensor's messages and data lines, the command senders set the "sent"
// states, and the status display shows it.

#include <cstdint>

enum InstState : int32_t {
    StateUnknown = 0, // a record no window has used yet
    StateNoConnection = 1,
    StateStarting = 2,
    StateSampling = 3,
    StateStopped = 4,
    StateSleeping = 5,
    StateWaking = 6,
    StateDownloading = 7,
    StatePending = 8,
    StateStopSent = 9,
    StateStartSent = 10,
    StateNoData = 11,
    StateOpenShutter = 12,
    StateCloseShutter = 13,
    StateDeleteSent = 14,
    // The device vanished while connected (a cable or adapter pulled): the
    // window is disconnected and says so until it connects again.
    StateConnectionLost = 15,
};
