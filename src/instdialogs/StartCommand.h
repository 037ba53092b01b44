#pragma once
// The Start and Start/Stop commands of the main window and its terminal: the
// window's sensor starts (instrument/commands/InstrumentCommands.h), and the
// user is told why when it does not.

class WindowContext;

// Starts the window's sensor; "Can Not Start While Downloading" is shown
// when the window downloads a cast.
void StartCommand(WindowContext& window);
// Start when the window offers Start, otherwise Stop.
void StartStopCommand(WindowContext& window);
