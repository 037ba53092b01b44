#pragma once
// What the folders below still take from the program at start-up: the
// calibration reminder's form.

void InstallProgramWindowHooks();
