/*
 * Puts all four running extremes back to their no-value-yet sentinels.
 */
#include "instrument/PlotState.h"

void PlotState::StartTickExtremes()
{
    YMax = NoMaximumYet;
    Y2Max = NoMaximumYet;
    YMin = NoMinimumYet;
    Y2Min = NoMinimumYet;
}
