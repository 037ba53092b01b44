#include "support/SimulatedSensorCalibration.h"

#include "calibration/CalFileLayouts.h"
#include "calibration/CalibrationDataClass.h"
#include "util/DateUtils.h"
#include "util/InstUtils.h"

#include <QFile>

namespace {

QString Number(double value)
{
    return QString::number(value, 'g', 15);
}

const char* ResourceName(::DeviceType deviceType)
{
    switch (deviceType) {
    case DeviceLumivane6:
        return "lumivane6.cal";
    case DeviceLumivane4:
        return "lumivane4.cal";
    case DeviceLumivane2:
        return "lumivane2.cal";
    case DeviceACorvo:
        return "acorvo.cal";
    case DeviceCCorvo:
        return "ccorvo.cal";
    case DeviceXCorvo:
        return "xcorvo.cal";
    case DeviceFathra2:
        return "fathra2.cal";
    case DeviceNerio2:
        return "nerio2.cal";
    case DeviceNerio4:
        return "nerio4.cal";
    case DeviceNerio6:
        return "nerio6.cal";
    case DeviceNerio8:
        return "nerio8.cal";
    default:
        return nullptr;
    }
}

bool ValidChannel(::DeviceType deviceType, int channelNumber)
{
    return channelNumber >= 1 && channelNumber <= NumChannels(deviceType);
}

QString ChannelHeader(const CalibrationDataClass& cal, int channelNumber)
{
    return QStringLiteral("Channel %1 (%2)").arg(channelNumber).arg(cal.name(channelNumber - 1));
}

} // namespace

QStringList DefaultCalibrationText(::DeviceType deviceType)
{
    const char* name = ResourceName(deviceType);
    if (!name)
        return {};
    QFile file(QStringLiteral(":/simulated-sensor/cal/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

SimulatedCalibration::SimulatedCalibration(::DeviceType deviceType, const QString& serial)
    : m_deviceType(deviceType), m_cal(std::make_unique<CalibrationDataClass>())
{
    SetText(DefaultCalibrationText(deviceType));
    SetSerial(serial);
}

SimulatedCalibration::~SimulatedCalibration() = default;

void SimulatedCalibration::SetText(const QStringList& lines)
{
    auto cal = std::make_unique<CalibrationDataClass>();
    QString heading;
    for (const QString& line : lines)
        cal->ParseLineIntoCalClass(line, heading);
    cal->DeviceType = m_deviceType;
    cal->SerialNum = m_cal->SerialNum;
    m_cal = std::move(cal);
}

void SimulatedCalibration::SetSerial(const QString& serial)
{
    m_cal->SerialNum = serial;
}

QStringList SimulatedCalibration::GlobalReply(const QString& modelText, const QString& config,
                                              const QString& firmware) const
{
    const CalibrationDataClass& cal = *m_cal;
    // "Cal Time:" comes last: the program takes the listing as complete once
    // it sees that line.
    return {QStringLiteral("Model: ") + modelText,
            QStringLiteral("S/N: ") + cal.SerialNum,
            QStringLiteral("Config: ") + config,
            QStringLiteral("ID: ") + cal.Label,
            QStringLiteral("Firmware version ") + firmware,
            QStringLiteral("Maximum Depth: ") + Number(cal.MaxDepth),
            QStringLiteral("Depth Offset: ") + Number(cal.DepthOff),
            QStringLiteral("Depth Coefficient: ") + Number(cal.DepthCal),
            QStringLiteral("Cal Temp: ") + Number(cal.bCalTemp),
            QStringLiteral("Cal Time: ") +
                DayNumberToDateTime(cal.CalTime).toString(QStringLiteral("MM/dd/yy HH:mm:ss"))};
}

QStringList SimulatedCalibration::ChannelReply(int channelNumber) const
{
    if (!ValidChannel(m_deviceType, channelNumber))
        return {QStringLiteral("Invalid channel")};
    const CalibrationDataClass& cal = *m_cal;
    const int c = channelNumber - 1;
    // Like the program's "ccl" line, "Roo" carries the sigma exponent and
    // "kc" a tenth of muRho in their fractions.
    QStringList lines{ChannelHeader(cal, channelNumber),
                      QStringLiteral("' mu: ") + Number(cal.Mu(c)),
                      QStringLiteral("' muRho: ") + Number(cal.MuRho(c)),
                      QStringLiteral("' Rnom: ") + Number(cal.RNominal(c)),
                      QStringLiteral("' Roo: ") + Number(cal.ROutOff(c) + cal.SigmaExp(c)),
                      QStringLiteral("' kbb: ") + Number(cal.beta2bb(c)),
                      QStringLiteral("' kc: ") + Number(cal.bb2c(c) + cal.MuRho(c) / 10),
                      QStringLiteral("' kSigmaExp: ") + Number(cal.SigmaExp(c)),
                      QStringLiteral("' kSigma0: ") + Number(cal.Sigma(c, 0)),
                      QStringLiteral("' kSigma1: ") + Number(cal.Sigma(c, 1)),
                      QStringLiteral("' kSigma2: ") + Number(cal.Sigma(c, 2)),
                      QStringLiteral("' Kt: ") + Number(cal.bTempCoeff(c))};
    // The gain lines come last, "' G5" closing the listing.
    for (int g = 1; g <= 5; ++g) {
        lines << QStringLiteral("' G%1: %2 : %3 : %4 : %5")
                     .arg(g)
                     .arg(Number(cal.gain(c, g)))
                     .arg(cal.DarkOffset(c, g))
                     .arg(cal.NomOffset(c, g))
                     .arg(cal.FlOffset(c, g));
    }
    return lines;
}

QStringList SimulatedCalibration::ChannelConfigReply(int channelNumber) const
{
    if (!ValidChannel(m_deviceType, channelNumber))
        return {QStringLiteral("Invalid channel")};
    const CalibrationDataClass& cal = *m_cal;
    const int c = channelNumber - 1;
    return {ChannelHeader(cal, channelNumber), QStringLiteral("' deltaLambda: %1").arg(cal.bDeltaLambda(c)),
            QStringLiteral("' ChEx: %1").arg(cal.ChEx(c)), QStringLiteral("' ChRep: %1").arg(cal.ChRep(c))};
}

QStringList SimulatedCalibration::TextDump() const
{
    QStringList lines = CalFileLines(*m_cal);
    // The sensor writes the format, not the program's signature.
    for (QString& line : lines) {
        const qsizetype comment = line.indexOf(QLatin1String("//Saved by"));
        if (line.startsWith(u'[') && comment > 0)
            line = line.left(comment).trimmed();
    }
    return lines;
}
