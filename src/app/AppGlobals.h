#pragma once
// Program-wide state that exists once for every window.

// Which running copy of the program this is, from 1; set once at start-up
// before any window exists. It keeps the temporary files of two copies apart.
extern int InstanceNumber;

// The debug display switch; off (0) unless the about box turns it on.
extern int DebugMode;

// Whether another copy of the program was already running when this one
// started (the about box tells it on request).
extern bool PrevInstance;
