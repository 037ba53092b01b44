#pragma once
// How a channel's mu result reads in the mu grid, in the regional format. A
// Corvo's curve is in raw counts, a Lumivane's a ratio near 0.1, so each is
// shown with the digits that matter for it.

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
