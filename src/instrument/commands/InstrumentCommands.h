#pragma once
// The commands a main window gives its sensor: start, stop, start/stop and
// sleep, and what the disconnect does to the sensor before the port closes
// (the disconnect command itself, which asks the user, is
// instdialogs/DisconnectCommand.h; the start commands that show why a sensor
// did not start are instdialogs/StartCommand.h).

#include "util/OperationResult.h"

class WindowContext;

// How long the disconnect waits for the sensor to confirm STOP or SETSLEEP.
inline constexpr int StateConfirmTimeoutMs = 3000;

// What the disconnect offers to do first: stop a logging Fathra/Nerio (or a
// sleeping sensor's logging), or put any other sensor to sleep; nothing for
// a Fathra/Nerio or a sleeping sensor that is not logging, and nothing for a
// port no sensor said who it is on (the window is not connected).
enum class DisconnectOffer { None, StopLogging, Sleep };
DisconnectOffer OfferBeforeDisconnect(const WindowContext& window);

// Sends the offer's command ("STOP" or "SETSLEEP") and waits for the state it
// leads to. True when the sensor confirmed it, or the port closed meanwhile
// (nothing is left to disconnect from); false when the sensor did not
// confirm in time.
bool CarryOutBeforeDisconnect(WindowContext& window, DisconnectOffer offer);

// Starts the sensor; an unconnected window shows the connect dialog until it
// is connected or the dialog is cancelled (then nothing is sent). A window
// that downloads a cast does not start: that fails with "Can Not Start While
// Downloading", nothing sent, for the caller to show.
OperationResult StartSensor(WindowContext& window);
void StopCommand(WindowContext& window);
// Start when the window offers Start, otherwise Stop; the start's outcome.
OperationResult StartOrStopSensor(WindowContext& window);
void SleepCommand(WindowContext& window);
