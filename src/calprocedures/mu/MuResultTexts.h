#pragma once
// How a channel's mu result reads in the mu grid, in the regional format. A
// Corvo's curve is in raw counts, a Lumivane's a ratio near 0.1, so each is
// shown with the digits that matter for it. And how the tab's boxes show a
// distance.

#include "calprocedures/mu/MuEvaluation.h"

#include <QString>

struct MuResultTexts {
    QString Baseline;
    QString Integral;
    QString Mu;
    QString SigmaExp;
    QString Sigma;
};

MuResultTexts MuGridTexts(const MuChannelResult& result, DeviceType model);

// A target distance in cm as the distance boxes show it. Distances are
// singles (the window's CalRange, a raw mu line's distance), whose doubles
// carry digits nobody typed or recorded (2.54 cm reads back as
// 2.53999996185303): the box shows the digits of the single.
QString MuDistanceText(double cm);
