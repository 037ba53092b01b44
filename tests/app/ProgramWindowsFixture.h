#pragma once
// Main windows as the program makes them. The windows need nothing installed
// at start-up any more: they reach the folders below directly and are
// reached through their views, so this is the plain main-window fixture,
// kept under the name the program-level tests use.

#include "MainWindowFixture.h"
#include "support/TestEnvironment.h"

using ProgramWindowsFixture = MainWindowFixture;

// A test calibration under tests/data/cal.
inline QString CalPath(const char* name)
{
    return TestDataPath(QStringLiteral("cal/") + QLatin1String(name));
}
