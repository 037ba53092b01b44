#pragma once
// The main window's disconnect: it offers first to stop a logging sensor or
// to put the sensor to sleep (instrument/commands/InstrumentCommands.h tells
// which), asks whether to disconnect anyway when the sensor does not confirm,
// then closes the port. It leaves DialogAnswer at -1 when the user
// cancelled, so that closing the window or the program stops too.

class QObject;
class WindowContext;

// The questions are centred on owner. Nothing happens, with DialogAnswer 1,
// when the port is closed already.
void DisconnectCommand(WindowContext& window, QObject* owner = nullptr);
