/*
 * Defines the single path variable shared by the program, initially empty.
 */
#include "calibration/CalFile.h"

QString CalFile;
