#pragma once
// What the calibration viewer shows for a sensor model: its tabs, the
// channel selector, the offset kinds on offer, the attenuation boxes of the
// Corvo family, and the layout of a fluorescence channel. And how the
// channel box turns what the user typed into a channel.

#include "util/InstUtils.h"

#include <QString>
#include <array>

enum CalViewerTab { GeneralTab = 0, BackscatterTab = 1, DepthTab = 2, AttenuationTab = 3, FileTab = 4 };

struct CalViewerLayout {
    std::array<bool, 5> tabShown{};
    QString backscatterCaption;
    // The channel box, its spinner and their label, over channels 0 to
    // channels - 1.
    bool channelSelector = false;
    int channels = 1;
    // "Dark Offsets", "Nominal Offsets", "Fl Offsets".
    std::array<bool, 3> offsetOptions{};
    bool nominalReference = false;  // "Nominal Ref"
    bool depthCoefficients = false; // "DepthCoef1", "DepthThresh", "DepthCoef2"
    bool absorption = false;        // "Beta Pure", "Chi 1", "Chi 2"
};

CalViewerLayout CalViewerLayoutOf(DeviceType type);

// A channel that measures fluorescence: it shows a scale factor in place of
// bb/beta, and no sigma or mu rho.
bool IsFluorescenceChannel(DeviceType type, int chan);

// What typing into the channel box comes to: the channel to show and, when
// the text named none of the model's channels, the text the box is set to.
struct ChannelBoxChoice {
    int channel = 0;
    QString correctedText; // "" when the text stays
};
// The box counts channels from 1: "0", "-3" or "abc" give channel 0 and the
// text "1"; a number beyond the model's channels gives its last channel. A
// model without channels always shows channel 0.
ChannelBoxChoice ChooseChannelFromBox(const QString& text, DeviceType type);

// The up and down arrow keys in the channel box: the number in the box,
// plus or minus one.
QString StepChannelBoxText(const QString& text, int step);
