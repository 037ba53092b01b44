/*
 * Defines the shared flags, which start off until other code sets them.
 */
#include "app/AppGlobals.h"

int DebugMode = 0;
bool PrevInstance = false;
