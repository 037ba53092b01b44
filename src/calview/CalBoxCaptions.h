#pragma once
// The caption the calibration viewer shows beside each of its boxes, by box
// name ("Gain 3" for "GainBox_2"): the viewer's labels, and the names the
// calibration dialog gives values in its messages.

#include <QString>

// "" for a name that is no box of the viewer.
QString CalBoxCaption(const QString& box);
