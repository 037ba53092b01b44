#include "app/AppGlobals.h"

int InstanceNumber = 1;
bool TuroEnabled = false;
int DebugMode = 0;
bool PrevInstance = false;
