#pragma once
// The grids of the calibration dialog as they are laid out when it opens:
// their column headings and rows, and what the fixed cells hold. The window
// draws them; the procedures fill the other cells.

#include "util/InstUtils.h"

#include <QString>
#include <QStringList>

class CalibrationDataClass;

struct CalGridLayout {
    QStringList headings; // row 0, one per column
    int rows = 1;         // with the heading row
};

// Five rows per channel and gain: row = channel x 5 + gain, after the
// heading row. A Lumivane-6 has a column for its fluorescence dark offsets;
// a Corvo shows its dark offset only.
CalGridLayout OffsetGridLayout(DeviceType model, int channelCount);
// Row = channel + 1 for the mu and the gain procedure.
CalGridLayout MuGridLayout(int primaryChannelCount);
CalGridLayout GainGridLayout(int primaryChannelCount);

// The fixed cells of the offset grid's row: the channel's name (column 0)
// and the gain, 1 to 5 (column 1).
int OffsetGridRow(int channel, int gain);

// The column of MuGrid that shows each channel's rho.
constexpr int MuGridRhoColumn = 4;
