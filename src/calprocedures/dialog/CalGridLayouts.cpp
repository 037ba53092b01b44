/*
 * Works out the column headings and row counts of the dialog's three grids from the device model
 * and channel counts; row 0 stays free for the headings.
 */
#include "calprocedures/dialog/CalGridLayouts.h"

#include "calibration/GainSettings.h"

namespace {

QStringList Headings(const char* format)
{
    return QString::fromLatin1(format).split(u'|');
}

} // namespace

CalGridLayout OffsetGridLayout(DeviceType model, int channelCount)
{
    CalGridLayout layout;
    layout.rows = channelCount * GainCount + 1;
    if (IsCorvo(model))
        layout.headings = Headings("Channel|Gain|Signal|N|Uncert|Dark");
    else if (DeviceModelOf(model).fluorescence == FluorescenceLayout::LinkedChannels)
        layout.headings = Headings("Channel|Gain|Signal|N|Uncert|Dark|Nom|Fl Dark");
    else
        layout.headings = Headings("Channel|Gain|Signal|N|Uncert|Dark|Nom");
    return layout;
}

CalGridLayout MuGridLayout(int primaryChannelCount)
{
    return {Headings("Channel|Gain|Signal|Peak|Rho|Mu|Sig kExp|Sig k1"), primaryChannelCount + 1};
}

CalGridLayout GainGridLayout(int primaryChannelCount)
{
    return {Headings("Channel|Signal|Err%|2/1|3/2|4/3|5/4"), primaryChannelCount + 1};
}

// Gains count from 1, so channel 0 starts on row 1, below the headings. Channel 2 at gain 3 gives
// 2 x 5 + 3 = 13, and the last channel's gain 5 lands on the layout's last row.
int OffsetGridRow(int channel, int gain)
{
    return channel * GainCount + gain;
}
