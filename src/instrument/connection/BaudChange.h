#pragma once
// Changing the rate at which a window's sensor and port talk. The sensor is
// told the new rate ("BAUD"); once that text has left the port, the reply
// dispatcher switches the port to the new rate and greets the sensor with two
// CRs. A Lumivane can also make the rate its start-up rate: its global
// configuration is set to the rate ("GCF") and stored ("STOREGCF") before the
// switch.
//
// Every wait here lets the windows' ticks run (they send the commands and
// parse the replies), has a time limit, and ends when the port closes, so a
// sensor that stops answering or an adapter pulled mid-change never leaves the
// dialog waiting.

#include "util/InstUtils.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class WindowContext;

// The rates the baud dialog offers, in its order.
inline constexpr std::array<int32_t, 6> BaudRateChoices{4800, 9600, 19200, 38400, 57600, 115200};

// Whether the dialog shows the rate to a sensor of that type now talking at
// currentRate: a rate up to the model's highest (a Corvo 38400, a Lumivane
// 57600, any other sensor 115200), and always the current one.
bool OffersBaudRate(int32_t rate, DeviceType deviceType, int32_t currentRate);

// Only a Lumivane can keep a rate as its start-up rate.
bool OffersPermanentBaudRate(DeviceType deviceType);

// Time limits of the waits: for the configuration reply, for its store
// confirmation, and for the "BAUD" text to leave the port (a few characters
// per tick, so a second at most unless the ticks stop).
inline constexpr int GcfReplyTimeoutMs = 5000;
inline constexpr int StoreGcfTimeoutMs = 8000;
inline constexpr int BaudSwitchTimeoutMs = 10000;

// The message when the rate was made permanent.
QString PermanentBaudRateText(const QString& model, int32_t rate);

// What a change has to tell the user, in this order: the confirmation that
// the rate was made permanent (with the single button "OK", centred on the
// dialog), then each message in the message box. Both empty when all went
// well, or nothing needed saying.
struct BaudChangeResult {
    QString confirmation;
    QStringList messages;
};

// Changes the window's rate to rate (0: none chosen, then only the two CRs
// are sent), making it the sensor's start-up rate first when permanent is set.
// Shows nothing: the caller shows the result.
BaudChangeResult ChangeBaudRate(WindowContext& window, int32_t rate, bool permanent);
