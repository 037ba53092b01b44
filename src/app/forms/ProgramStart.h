#pragma once
// The program's start with windows, in its fixed order: the program's icon,
// which running copy this is (with what it found: a temporary folder that
// could not be written, logs recovered from a run that ended without closing
// them), the program settings (with the first-run
// notice, and the sigma dialog when a table file is missing), the first main
// window, the release-notes question once per version, and the connection
// the preferences ask for. From then on the program runs on window events and
// the windows' ticks.

class InstanceRegistration;

// Returns the slot of the first window.
int StartProgram(InstanceRegistration& instance);
