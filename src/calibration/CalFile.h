#pragma once
// The program's last calibration file: the path last loaded, saved or
// fetched. It is the setting "CalFile" of section "App", read at start-up and
// written at exit.

#include <QString>

extern QString CalFile;
