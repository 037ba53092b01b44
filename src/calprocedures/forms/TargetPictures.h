#pragma once
// The gain tab's three target pictures, drawn here: a stop sign, and an
// arrow that moves the target toward or away from the sensor's face (drawn
// as a bar on the left).

#include "calprocedures/gain/GainPositioning.h"

#include <QPixmap>

QPixmap TargetPicturePixmap(TargetPicture picture, int size);
