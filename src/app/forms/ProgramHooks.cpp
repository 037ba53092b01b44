#include "app/forms/ProgramHooks.h"

#include "app/WindowHooks.h"

void InstallProgramWindowHooks()
{
    MainWindowHooks hooks;
    // No hook is filled yet: the serial input, the reply parser, the state
    // display, the terminal, the live lines, the log files, the connection
    // and the calibration of a window each add theirs as they arrive.
    InstallMainWindowHooks(std::move(hooks));
}
