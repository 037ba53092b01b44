/*
 * Builds the command lines for sampling settings as plain text, without sending anything or
 * keeping state. The fields of the LOG and shutter lines have no names, so their order alone tells
 * the sensor what each one means. The Corvo instead gets one named command per setting, in a list
 * whose order matters.
 */
#include "instrument/commands/SamplingCommandTexts.h"

#include "instrument/commands/WireTexts.h"
#include "util/ConversionUtils.h"

namespace {

QString Flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString SingleWithSignPosition(float value)
{
    // Seven digits hide the noise of widening a float, so 0.1f gives "0.1". Then 0.5 becomes " .5"
    // and -0.25 becomes "-.25", while 0 has no "0." to shorten and becomes " 0".
    QString text = QString::number(static_cast<double>(value), 'g', 7);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return value < 0 ? text : u' ' + text;
}

QString LumivaneLogLine(const LumivaneLogSettings& s)
{
    // The default settings give "LOG, 1,0,0,0,0,0,0,0,0" and a CR.
    const QStringList fields{QStringLiteral("LOG"),
                             SingleWithSignPosition(s.period),
                             s.startDelay,
                             Flag(s.sleepWhenMemoryFills),
                             Flag(s.startOnPowerUp),
                             Flag(s.burstMode),
                             s.warmup,
                             s.burstLength,
                             s.burstInterval,
                             s.totalDuration};
    return fields.join(u',') + CR;
}

QString ShutterLine(const ShutterSettings& s, const QString& firmware)
{
    // Enabled, not automatic, 6 s and clockwise gives "shutter,1,0,6,CW" from 1.81 on and
    // "shutter,0,6," before it.
    if (LeadingNumber(firmware) >= 1.81) {
        return QStringLiteral("shutter,") + Flag(s.enabled) + u',' + Flag(s.automatic) + u',' +
               s.operateTime + u',' + (s.clockwise ? QStringLiteral("CW") : QStringLiteral("CCW")) + CR;
    }
    return QStringLiteral("shutter,") + Flag(s.automatic) + u',' + s.operateTime + u',' + CR;
}

QString FluorescenceModeLine(int wavelength, int mode)
{
    return QStringLiteral("fl%1,%2").arg(wavelength).arg(mode) + CR;
}

QString NerioLogLine(const NerioLogSettings& s)
{
    const QStringList fields{QStringLiteral("LOG"), s.period, s.startDelay,  Flag(s.startOnPowerUp),
                             Flag(s.burstMode),     s.warmup, s.burstLength, s.burstInterval};
    return fields.join(u',') + u',' + CR;
}

QString StoreLogText()
{
    return QStringLiteral("STORELOG") + CR;
}

QString StoreFlText()
{
    return QStringLiteral("STOREFL") + CR;
}

QStringList CorvoSamplingLines(const CorvoSamplingSettings& s, float currentBurstInterval)
{
    QStringList lines;
    if (s.burstMode) {
        const QString length = QStringLiteral("BURSTLENGTH,%1").arg(s.burstLength) + CR;
        const QString interval = QStringLiteral("BURSTCYCLE,%1").arg(s.burstInterval) + CR;
        // Growing from 5 to 10 minutes with a 400 s burst, the length sent first would meet an
        // interval of only 300 s. Shrinking from 10 to 5 minutes, the interval sent first would
        // meet the old, perhaps longer, burst. Equal intervals take the second branch.
        if (currentBurstInterval > static_cast<float>(s.burstInterval))
            lines << length << interval;
        else
            lines << interval << length;
    }
    // These go out in either mode; with burst mode off, no burst length or interval is sent before
    // them.
    lines << QStringLiteral("PERIOD,") + s.period + CR << QStringLiteral("STARTDELAY,") + s.startDelay + CR
          << QStringLiteral("BURST,") + Flag(s.burstMode) + CR
          << (s.hexFormat ? QStringLiteral("DATAFORMAT,H") : QStringLiteral("DATAFORMAT,D")) + CR;
    return lines;
}
