#include "app/AppGlobals.h"

int InstanceNumber = 1;
int DebugMode = 0;
bool PrevInstance = false;
