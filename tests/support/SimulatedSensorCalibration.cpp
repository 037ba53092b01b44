/*
 * Keeps two copies of a simulated sensor's calibration, a working one and a stored one, and turns
 * them into the listings a sensor sends. Text from the resources or from a caller fills both
 * copies at once. Coefficient lines change the working copy alone until Store() copies it over.
 * The listings read the working copy, and they take channel numbers from 1 where the calibration
 * object counts from 0.
 */
#include "support/SimulatedSensorCalibration.h"

#include "calibration/CalFileLayouts.h"
#include "calibration/CalibrationDataClass.h"
#include "util/DateUtils.h"
#include "util/InstUtils.h"

#include <QFile>
#include <vector>

namespace {

// Writes up to 15 significant digits without padding, so 0.5 gives "0.5" and a decimal number read
// from text with no more digits than that comes back with the same value.
QString Number(double value)
{
    return QString::number(value, 'g', 15);
}

// A null result marks a model without a test calibration; DefaultCalibrationText turns it into an
// empty list.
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

// Guards the step from a channel number to an index: 0, negative numbers and numbers above the
// model's count must stop here, before 1 is subtracted.
bool ValidChannel(::DeviceType deviceType, int channelNumber)
{
    return channelNumber >= 1 && channelNumber <= NumChannels(deviceType);
}

QString ChannelHeader(const CalibrationDataClass& cal, int channelNumber)
{
    return QStringLiteral("Channel %1 (%2)").arg(channelNumber).arg(cal.name(channelNumber - 1));
}

// A Lumivane-6 keeps its optical layout in its channel configuration, which
// no calibration text carries: channels 1 and 3 excite the fluorescence that
// the receivers of channels 2 and 4 also see, reported as the virtual
// channels 8 and 7.
void SetLumivane6Links(CalibrationDataClass& cal)
{
    // The first argument is an index from 0, the second a channel number from 1. So index 1 is
    // channel 2: it names channel 1 as its excitation and 8 as its reporting channel, and "ccf,2"
    // lists ChEx 1 and ChRep 8.
    cal.SetChEx(1, 1);
    cal.SetChRep(1, 8);
    cal.SetChEx(7, 2);
    cal.SetChEx(3, 3);
    cal.SetChRep(3, 7);
    cal.SetChEx(6, 4);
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
    // Latin-1 maps each byte to one character, so no byte of the file can fail to decode.
    QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n');
    // Splitting at the line feed leaves a carriage return on each line of a file with Windows line
    // ends; without this the parser would see it as part of the value.
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // A final line feed yields an empty last entry. Only the blank lines at the end go; those
    // between sections stay.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Both objects must exist before SetText runs, since it reads the old serial number from one and
// stores into the other. The serial number is set last and so wins over the text's.
SimulatedCalibration::SimulatedCalibration(::DeviceType deviceType, const QString& serial)
    : m_deviceType(deviceType), m_cal(std::make_unique<CalibrationDataClass>()),
      m_stored(std::make_unique<CalibrationDataClass>())
{
    SetText(DefaultCalibrationText(deviceType));
    SetSerial(serial);
}

SimulatedCalibration::~SimulatedCalibration() = default;

// Parses into a fresh object, so nothing of the old calibration survives in places the text leaves
// out. The working object is replaced, which ends the life of a reference got earlier from
// Calibration(); the stored one is overwritten in place.
void SimulatedCalibration::SetText(const QStringList& lines)
{
    auto cal = std::make_unique<CalibrationDataClass>();
    // Declared outside the loop so that a section heading can last from one line to the next.
    QString heading;
    for (const QString& line : lines)
        cal->ParseLineIntoCalClass(line, heading);
    if (m_deviceType == DeviceLumivane6)
        SetLumivane6Links(*cal);
    // Set after parsing, so that a model or serial number named in the text cannot change which
    // sensor this is.
    cal->DeviceType = m_deviceType;
    cal->SerialNum = m_cal->SerialNum;
    m_cal = std::move(cal);
    Store();
}

// Goes into both copies, so the serial number does not depend on a store command.
void SimulatedCalibration::SetSerial(const QString& serial)
{
    m_cal->SerialNum = serial;
    m_stored->SerialNum = serial;
}

void SimulatedCalibration::Store()
{
    *m_stored = *m_cal;
}

namespace {

// Needs `count` numbers from index `first` on. A missing field reads as an empty string and fails
// like any other non-number, while surplus fields are ignored. `values` is complete only when the
// result is true.
bool ReadNumbers(const QStringList& fields, int first, int count, std::vector<double>& values)
{
    values.clear();
    for (int i = first; i < first + count; ++i) {
        bool ok = false;
        values.push_back(fields.value(i).trimmed().toDouble(&ok));
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

// The sensor keeps each value as it comes; the calibration splits the two
// packed fields the way the program reads them back.
bool SimulatedCalibration::SetChannel(const QStringList& fields)
{
    std::vector<double> v;
    // Everything is read and the channel checked before the first setter runs, so a refused line
    // leaves no half-changed channel. v[0] is the channel, v[1] to v[14] are its coefficients.
    if (!ReadNumbers(fields, 1, 15, v))
        return false;
    const int c = static_cast<int>(v[0]) - 1;
    if (!ValidChannel(m_deviceType, c + 1))
        return false;
    CalibrationDataClass& cal = *m_cal;
    cal.SetMu(c, 0, v[1]);
    cal.SetRNominal(c, v[2]);
    // ChannelReply adds this exponent to Roo, and a tenth of muRho to kc, so both are cleared to
    // keep remains of the old calibration out of the new values.
    cal.SetSigmaExp(c, 0);
    cal.SetROutOff(c, v[3]);
    cal.Setbeta2bb(c, v[4]);
    cal.SetMuRho(c, 0);
    cal.Setbb2c(c, v[5]);
    for (int i = 0; i <= 2; ++i)
        cal.SetSigma(c, i, v[6 + i]);
    cal.SetbTempCoeff(c, v[9]);
    // Gains count from 1, so gain 1 comes from v[10] and gain 5 from v[14].
    for (int g = 1; g <= 5; ++g)
        cal.Setgain(c, g, v[9 + g]);
    return true;
}

// The offsets come in groups of five after the channel: dark, nominal and, on a Lumivane-6,
// fluorescence. Gain 3 thus takes v[3], v[8] and v[13]. A Lumivane-6 line without the third group
// is refused.
bool SimulatedCalibration::SetOffsets(const QStringList& fields)
{
    const bool withFluorescence = m_deviceType == DeviceLumivane6;
    std::vector<double> v;
    if (!ReadNumbers(fields, 1, withFluorescence ? 16 : 11, v))
        return false;
    const int c = static_cast<int>(v[0]) - 1;
    if (!ValidChannel(m_deviceType, c + 1))
        return false;
    for (int g = 1; g <= 5; ++g) {
        m_cal->SetDarkOffset(c, g, static_cast<int16_t>(v[g]));
        m_cal->SetNomOffset(c, g, static_cast<int16_t>(v[5 + g]));
        if (withFluorescence)
            m_cal->SetFlOffset(c, g, static_cast<int16_t>(v[10 + g]));
    }
    return true;
}

// The calibration is stamped with the sensor's clock as the line arrives.
bool SimulatedCalibration::SetGlobal(const QStringList& fields, double now)
{
    std::vector<double> v;
    // Fields 2 to 5 are not looked at; 6, 7 and 8 hold temperature, depth offset and depth
    // coefficient.
    if (fields.value(1).trimmed() != QLatin1String("*") || !ReadNumbers(fields, 6, 3, v))
        return false;
    // Rounding to float shows in the listing: 20.1 is reported as 20.1000003814697, since Number()
    // prints 15 digits.
    m_cal->bCalTemp = static_cast<float>(v[0]);
    m_cal->DepthOff = static_cast<float>(v[1]);
    m_cal->DepthCal = static_cast<float>(v[2]);
    m_cal->CalTime = now;
    return true;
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

// Joins the split values again: Roo 1 with exponent 0.2 lists as 1.2, Roo -1 as -1.2, and kc 2
// with muRho 0.5 as 2.05.
QStringList SimulatedCalibration::ChannelReply(int channelNumber) const
{
    if (!ValidChannel(m_deviceType, channelNumber))
        return {QStringLiteral("Invalid channel")};
    const CalibrationDataClass& cal = *m_cal;
    const int c = channelNumber - 1;
    // As the program's "ccl" line brought them: "Roo" carries the sigma
    // exponent and "kc" a tenth of muRho in their fractions, a fraction on
    // the side away from zero of a negative "Roo".
    QStringList lines{ChannelHeader(cal, channelNumber),
                      QStringLiteral("' mu: ") + Number(cal.Mu(c)),
                      QStringLiteral("' muRho: ") + Number(cal.MuRho(c)),
                      QStringLiteral("' Rnom: ") + Number(cal.RNominal(c)),
                      QStringLiteral("' Roo: ") + Number(cal.ROutOff(c) < 0
                                                             ? cal.ROutOff(c) - cal.SigmaExp(c)
                                                             : cal.ROutOff(c) + cal.SigmaExp(c)),
                      QStringLiteral("' kbb: ") + Number(cal.beta2bb(c)),
                      QStringLiteral("' kc: ") + Number(cal.bb2c(c) + cal.MuRho(c) / 10),
                      QStringLiteral("' kSigmaExp: ") + Number(cal.SigmaExp(c)),
                      QStringLiteral("' kSigma0: ") + Number(cal.Sigma(c, 0)),
                      QStringLiteral("' kSigma1: ") + Number(cal.Sigma(c, 1)),
                      QStringLiteral("' kSigma2: ") + Number(cal.Sigma(c, 2)),
                      QStringLiteral("' Kt: ") + Number(cal.bTempCoeff(c))};
    // The gain lines come last, "' G5" closing the listing.
    for (int g = 1; g <= 5; ++g) {
        // After the gain come its dark, nominal and fluorescence offsets, the last on every model.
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

// Shows the working calibration, including changes not stored yet.
QStringList SimulatedCalibration::TextDump() const
{
    QStringList lines = CalFileLines(*m_cal);
    // The sensor writes the format, not the program's signature.
    for (QString& line : lines) {
        // Cuts the heading line only: "[Name] //Saved by ..." becomes "[Name]", and the same words
        // on other lines stay.
        const qsizetype comment = line.indexOf(QLatin1String("//Saved by"));
        if (line.startsWith(u'[') && comment > 0)
            line = line.left(comment).trimmed();
    }
    return lines;
}
