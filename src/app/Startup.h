#pragma once
// The parts of the program's start that need no window: the release-notes
// question once per program version, and what the preferences ask to connect
// at start-up. Which running copy this is: InstanceRegistration.h.

#include "util/OperationResult.h"

#include <QString>

// Asks once per program version whether to open the release notes, then
// remembers that this version has started ("App"/"Version" and the key
// named after the version, "TRUE"). Fails with the message for the user when
// the notes were asked for and are missing.
OperationResult OfferReleaseNotesOnce();
// Opens the help document "releasenotes.htm" (ShowHelpFile).
OperationResult ShowReleaseNotes();

// "App"/"ConnectOnStartup" as a whole number: 0 nothing, 1 connect with the
// connection settings of last time, any other value search for a sensor.
int ConnectOnStartupSetting();
