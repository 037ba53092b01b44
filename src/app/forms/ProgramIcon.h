#pragma once
// The program's icon: a sensor in water sending out a beam of light. Set on
// the application, it is the icon of every window that sets none of its own.

#include <QIcon>

// Drawn from the picture in the program's resources at the sizes desktops
// use, so no icon plugin is needed; a null icon if the picture is missing.
QIcon ProgramIcon();
void SetProgramIcon();
