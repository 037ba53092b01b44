#pragma once
// How the procedures' messages name a channel: by its name in the calibration,
// or by its number from 1 when it has none.

#include "calibration/CalibrationDataClass.h"

#include <QString>

inline QString ProcedureChannelName(const CalibrationDataClass& cal, int chan)
{
    const QString name = cal.name(chan);
    return name.isEmpty() ? QString::number(chan + 1) : name;
}
