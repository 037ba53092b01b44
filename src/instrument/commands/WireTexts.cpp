#include "instrument/commands/WireTexts.h"

#include "util/InstUtils.h"

namespace {

const QString CR = QStringLiteral("\r");

QString LumivaneOnly(DeviceType deviceType, const QString& text)
{
    return IsLumivane(deviceType) ? text : QString();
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
    if (!IsLumivane(deviceType) && !IsCorvo(deviceType))
        return QString();
    return QStringLiteral("POWER,1\rSTOP\r");
}

QString AutoGainOffText(DeviceType deviceType)
{
    return LumivaneOnly(deviceType, QStringLiteral("again,0,0") + CR);
}

QString EchoOffText(DeviceType deviceType)
{
    return LumivaneOnly(deviceType, QStringLiteral("echooff") + CR);
}

QString CorvoDecimalFormatText(DeviceType deviceType)
{
    return IsCorvo(deviceType) ? QStringLiteral("dataformat,d") + CR : QString();
}

QString DefaultGainText(DeviceType deviceType)
{
    if (IsLumivane(deviceType))
        return QStringLiteral("gain,0,3") + CR;
    if (IsCorvo(deviceType))
        return QStringLiteral("gain0") + CR;
    return QString();
}

QString FluorescenceSwitchText(DeviceType deviceType, bool on)
{
    if (deviceType != DeviceLumivane6)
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
    if (IsLumivane(deviceType))
        return QStringLiteral("gain,%1,%2").arg(channel + 1).arg(gain) + CR;
    if (IsCorvo(deviceType))
        return QStringLiteral("gain%1").arg(gain) + CR;
    return QString();
}

QString ClearLogText(DeviceType deviceType)
{
    if (!IsLumivane(deviceType) && !IsFathraOrNerio(deviceType))
        return QString();
    return QStringLiteral("CLEARLOG") + CR;
}

QString EraseConfirmText(DeviceType deviceType)
{
    if (IsLumivane(deviceType))
        return QStringLiteral("YES") + CR;
    return IsFathraOrNerio(deviceType) ? QStringLiteral("Y") + CR : QString();
}

QString YesText()
{
    return QStringLiteral("YES") + CR;
}

QString AbortDownloadText(DeviceType deviceType)
{
    if (IsFathraOrNerio(deviceType))
        return QStringLiteral("\x03") + CR;
    return QStringLiteral("stop") + CR;
}
