#include "app/AppGlobals.h"

int InstanceNumber = 1;
