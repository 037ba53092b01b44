/*
 * Hands the result of starting or stopping the sensor straight to the message display.
 */
#include "instdialogs/StartCommand.h"

#include "instrument/commands/InstrumentCommands.h"
#include "util/UserServices.h"

void StartCommand(WindowContext& window)
{
    ShowResultMessage(StartSensor(window));
}

void StartStopCommand(WindowContext& window)
{
    ShowResultMessage(StartOrStopSensor(window));
}
