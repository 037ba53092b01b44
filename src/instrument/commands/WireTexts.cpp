#include "instrument/commands/WireTexts.h"

#include <array>

namespace {

// The texts that differ by family, one row per family in the order of
// DeviceFamily; "" where the family understands no such text. Each is sent
// with a CR after it. A channel's gain text takes the channel (from 1) for
// "%1" and the gain for "%2"; a Corvo's names no channel.
struct FamilyTexts {
    DeviceFamily family;
    const char* powerOnStop;
    const char* autoGainOff;
    const char* autoGainOn;
    const char* echoOff;
    const char* decimalFormat;
    const char* defaultGain;
    const char* channelGain;
    const char* clearLog;
    const char* eraseConfirm;
    const char* abortDownload;
};

// clang-format off
constexpr std::array<FamilyTexts, 4> Texts{{
//   family                    power on, stop    auto gain off, on         echo       decimal         default    channel gain  erase       confirm  stop download
    {DeviceFamily::None,        "",               "",          "",          "",        "",             "",        "",           "",         "",      "stop"},
    {DeviceFamily::Lumivane,    "POWER,1\rSTOP",  "again,0,0", "again,0,1", "echooff", "",             "gain,0,3", "gain,%1,%2", "CLEARLOG", "YES",   "stop"},
    {DeviceFamily::Corvo,       "POWER,1\rSTOP",  "",          "",          "",        "dataformat,d", "gain0",   "gain%2",     "",         "",      "stop"},
    {DeviceFamily::FathraNerio, "",               "",          "",          "",        "",             "",        "",           "CLEARLOG", "Y",     "\x03"},
}};
// clang-format on

constexpr bool RowsInFamilyOrder()
{
    for (std::size_t i = 0; i < Texts.size(); ++i) {
        if (static_cast<std::size_t>(Texts[i].family) != i)
            return false;
    }
    return true;
}
static_assert(RowsInFamilyOrder(), "the wire text table is indexed by the family");

const FamilyTexts& TextsOf(DeviceType deviceType)
{
    return Texts[static_cast<std::size_t>(FamilyOf(deviceType))];
}

// The text with its CR; "" stays "" (nothing to send).
QString Sent(const char* text)
{
    return *text ? QLatin1String(text) + CR : QString();
}

} // namespace

QString ProbeText(bool retry)
{
    return retry ? QStringLiteral("STOP\rID\r") : QStringLiteral("\r\rID\r");
}

QString StopText()
{
    return QStringLiteral("STOP") + CR;
}

QString PowerOnStopText(DeviceType deviceType)
{
    return Sent(TextsOf(deviceType).powerOnStop);
}

QString AutoGainOffText(DeviceType deviceType)
{
    return Sent(TextsOf(deviceType).autoGainOff);
}

QString AutoGainOnText(DeviceType deviceType)
{
    return Sent(TextsOf(deviceType).autoGainOn);
}

QString EchoOffText(DeviceType deviceType)
{
    return Sent(TextsOf(deviceType).echoOff);
}

QString CorvoDecimalFormatText(DeviceType deviceType)
{
    return Sent(TextsOf(deviceType).decimalFormat);
}

QString DefaultGainText(DeviceType deviceType)
{
    return Sent(TextsOf(deviceType).defaultGain);
}

QString FluorescenceSwitchText(DeviceType deviceType, bool on)
{
    if (!DeviceModelOf(deviceType).fluorescenceSwitch)
        return QString();
    return (on ? QStringLiteral("fl,1") : QStringLiteral("fl,0")) + CR;
}

QString AmModeText(bool modeThree)
{
    return QStringLiteral("am,0\rmode,0,") + (modeThree ? u'3' : u'1') + CR;
}

QString AmOnText()
{
    return QStringLiteral("am,1") + CR;
}

QString ChannelGainText(DeviceType deviceType, int channel, int gain)
{
    QString text = Sent(TextsOf(deviceType).channelGain);
    text.replace(QLatin1String("%1"), QString::number(channel + 1));
    text.replace(QLatin1String("%2"), QString::number(gain));
    return text;
}

QString ClearLogText(DeviceType deviceType)
{
    return Sent(TextsOf(deviceType).clearLog);
}

QString EraseConfirmText(DeviceType deviceType)
{
    return Sent(TextsOf(deviceType).eraseConfirm);
}

QString YesText()
{
    return QStringLiteral("YES") + CR;
}

QString AbortDownloadText(DeviceType deviceType)
{
    return Sent(TextsOf(deviceType).abortDownload);
}
