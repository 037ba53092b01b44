/*
 * Derives the viewer's layout from the model's family, fluorescence layout and channel count, and
 * turns channel box text into a channel index. Both channel box functions read the text through
 * LeadingWholeNumber, so stepping and choosing agree on what the box says.
 */
#include "calview/CalViewerLayout.h"

#include "util/ConversionUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// The whole number the box's text starts with, read with "." as decimal
// point, within a range where adding one stays exact.
double LeadingWholeNumber(const QString& text)
{
    const double number = RoundHalfEven(LeadingNumber(text), 0);
    if (std::isnan(number))
        return 0;
    // The bound also keeps the casts to int and qint64 below within range.
    return std::clamp(number, -1e9, 1e9);
}

} // namespace

CalViewerLayout CalViewerLayoutOf(DeviceType type)
{
    const DeviceModel& model = DeviceModelOf(type);
    const DeviceFamily family = model.family;
    const bool unknown = family == DeviceFamily::None;
    const bool lumivane = family == DeviceFamily::Lumivane;
    const bool corvo = family == DeviceFamily::Corvo;
    CalViewerLayout layout;
    layout.tabShown[GeneralTab] = true;
    // A type without a family gets these tabs too, though not the file tab.
    layout.tabShown[BackscatterTab] = lumivane || corvo || unknown;
    layout.tabShown[DepthTab] = lumivane || corvo || unknown;
    layout.tabShown[AttenuationTab] = corvo || unknown;
    layout.tabShown[FileTab] = family == DeviceFamily::FathraNerio;
    layout.backscatterCaption = model.fluorescence == FluorescenceLayout::None
                                    ? QStringLiteral("Backscattering")
                                    : QStringLiteral("Backscatter/fluor.");
    layout.channelSelector = lumivane;
    layout.channels = lumivane ? NumChannels(type) : 1;
    layout.offsetOptions = {lumivane, lumivane, model.fluorescence == FluorescenceLayout::LinkedChannels};
    layout.nominalReference = lumivane;
    layout.depthCoefficients = corvo;
    layout.absorption = type == DeviceACorvo;
    return layout;
}

bool IsFluorescenceChannel(DeviceType type, int chan)
{
    const DeviceModel& model = DeviceModelOf(type);
    return model.fluorescence != FluorescenceLayout::None && chan >= model.primaryChannels &&
           chan < model.channels;
}

ChannelBoxChoice ChooseChannelFromBox(const QString& text, DeviceType type)
{
    // "3" gives index 2; "2.5" rounds half to even, to 2, and gives index 1. With four channels
    // "9" gives 8, beyond 3, so channel 3 and the text "4".
    const double target = LeadingWholeNumber(text) - 1;
    const int channels = NumChannels(type);
    if (target < 0)
        return {0, QStringLiteral("1")};
    if (target > channels - 1) {
        if (channels >= 1)
            return {channels - 1, QString::number(channels)};
        return {0, QString()};
    }
    return {static_cast<int>(target), QString()};
}

QString StepChannelBoxText(const QString& text, int step)
{
    // No limit is applied here: stepping down from "1" gives "0", which ChooseChannelFromBox turns
    // back into channel 0 and "1".
    return QString::number(static_cast<qint64>(LeadingWholeNumber(text)) + step);
}
