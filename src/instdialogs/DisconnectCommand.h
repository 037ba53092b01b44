#pragma once
// The main window's disconnect: it offers first to stop a logging sensor or
// to put the sensor to sleep (instrument/commands/InstrumentCommands.h tells
// which), asks whether to disconnect anyway when the sensor does not confirm,
// then closes the port. It returns the user's answer, -1 when the user
// cancelled, so that closing the window or the program stops too.

class QObject;
class WindowContext;

// The questions are centred on owner. Returns AnswerCancel when the port
// stays open because the user cancelled (or would not disconnect an
// unconfirmed sensor); else the answer to the offer (AnswerNo when the user
// declined it) or AnswerYes, also when there was nothing to ask. Nothing
// happens, with AnswerYes, when the port is closed already.
int DisconnectCommand(WindowContext& window, QObject* owner = nullptr);
