#pragma once
// Program-wide state that exists once for every window.

// The debug display switch; off (0) unless the about box turns it on.
extern int DebugMode;

// Whether another copy of the program was already running when this one
// started (the about box tells it on request).
extern bool PrevInstance;
