/*
 * Builds the text lines and bytes a simulated sensor sends: identification, streamed data lines,
 * records for a requested sample and a Corvo's default calibration image. DataLine picks the
 * record layout by device family and fills it with values worked out from the sequence number, the
 * time and the gains. The record builders for a requested sample take their signals from a
 * measured sample instead. Records that start with "*" are assembled first as a body and then
 * closed by WithChecksum or WithWrongChecksum, so nothing may be appended after that step. No
 * state is kept between calls.
 */
#include "support/SimulatedSensorLines.h"

#include "util/ConversionUtils.h"
#include "util/InstUtils.h"

#include <QDateTime>
#include <QtEndian>
#include <cmath>

namespace SensorLines {

namespace {

// Ten years of 365 days plus the leap days of 1972 and 1976: 3652 x 86400.
constexpr qint64 SecondsFrom1970To1980 = 315532800;

// Gives exactly the asked number of upper-case digits, because the records have fixed columns.
// QString::arg pads but doesn't cut, so the mask drops the higher bits first: 300 in two digits
// becomes "2C", and -1 in four becomes "FFFF".
QString Hex(qint64 value, int digits)
{
    // Shifting a 64-bit value by 64 is undefined, so 16 digits or more take the full mask.
    const quint64 mask = digits >= 16 ? ~0ULL : ((1ULL << (4 * digits)) - 1);
    return QStringLiteral("%1")
        .arg(static_cast<quint64>(value) & mask, digits, 16, QLatin1Char('0'))
        .toUpper();
}

int ChecksumOf(const QString& body)
{
    // The sum starts at index 1 and so leaves out the leading "*": "*A1" gives 65 + 49 = 114. An
    // empty body gives 0.
    int sum = 0;
    for (qsizetype i = 1; i < body.size(); ++i)
        sum += body[i].unicode() & 0xFF;
    return sum % 256;
}

// "*D": time, eight normalised signals, eight gain digits, pressure, the
// temperature byte ((degrees + 10) x 5) and the error byte.
QString LumivaneLine(::DeviceType deviceType, int sequence, qint64 unixMs, bool wrong,
                     const std::array<int, 8>& gains)
{
    const qint64 unixSeconds = unixMs / 1000;
    const int channels = NumChannels(deviceType);
    QString body = QStringLiteral("*D") + Hex(unixSeconds, 8);
    // Channels the model lacks are sent as zeros, which keeps the later columns in place. The
    // signals repeat after 40 records: channel 2 at sequence 45 sends 1200 + 200 + 5 = 1405,
    // "057D".
    for (int channel = 0; channel < 8; ++channel)
        body += Hex(channel < channels ? 1200 + 100 * channel + sequence % 40 : 0, 4);
    // The remainder keeps each gain to one character; two digits here would shift the pressure and
    // all that follows.
    for (int channel = 0; channel < 8; ++channel)
        body += QString::number(channel < channels ? gains[channel] % 10 : 0);
    body += Hex(400 + sequence % 100, 4) + Hex((20 + 10) * 5, 2) + QStringLiteral("00");
    return wrong ? WithWrongChecksum(body) : WithChecksum(body);
}

// "*A" / "*C" without its checksum: time since 1980, hundredths, beta
// signal, gain digit, the 24-bit transmission, pressure and the temperature
// ((degrees + 10) x 10).
QString CorvoHexBody(::DeviceType deviceType, qint64 unixMs, int beta, int gain, int transmission,
                     int pressure, int temperatureCode)
{
    QString body = deviceType == DeviceACorvo ? QStringLiteral("*A") : QStringLiteral("*C");
    // The hundredths are in hex too, so they run from "00" to "63": 567 ms gives 56, sent as "38".
    body += Hex(unixMs / 1000 - SecondsFrom1970To1980, 8) + Hex(unixMs % 1000 / 10, 2);
    body += Hex(beta, 4) + QString::number(gain % 10);
    body += Hex(transmission, 6) + Hex(pressure, 4) + Hex(temperatureCode, 3);
    return body;
}

QString CorvoHexLine(::DeviceType deviceType, int sequence, qint64 unixMs, bool wrong, int gain)
{
    // The last argument is a temperature code, not degrees: 300 stands for (20 + 10) x 10, or 20
    // degrees.
    const QString body = CorvoHexBody(deviceType, unixMs, 1500 + sequence % 60, gain,
                                      900000 + 10 * (sequence % 50), 300 + sequence % 20, 300);
    return wrong ? WithWrongChecksum(body) : WithChecksum(body);
}

// Long decimal record: time, ratio, gain, transmission, pressure,
// temperature, voltage, light drive, two backgrounds, two temperatures.
QString CorvoDecimalLine(int sequence, qint64 unixMs, int gain)
{
    // The hundredths are padded to two digits because they follow a decimal point: 50 ms must read
    // ".05", not ".5". The record has no checksum.
    return QStringLiteral("%1.%2,%3,%4,%5,%6,20.0,12.1,1.02,3,4,19.5,19.8")
        .arg(unixMs / 1000 - SecondsFrom1970To1980)
        .arg(unixMs % 1000 / 10, 2, 10, QLatin1Char('0'))
        .arg(1500 + sequence % 60)
        .arg(gain)
        .arg(900000 + 10 * (sequence % 50))
        .arg(300 + sequence % 20);
}

// Long Fathra/Nerio record: time with its fraction, n signals, n references,
// pressure, three temperatures (hundredths), voltage (hundredths), the
// transmission background and five fields the program does not read.
QString NerioLine(::DeviceType deviceType, int sequence, qint64 unixMs)
{
    const int channels = NumNerioChannels(deviceType);
    // The time here counts from 1970, unlike a Corvo's. With n channels the record has 2n + 12
    // fields.
    QStringList fields{
        QStringLiteral("%1.%2").arg(unixMs / 1000).arg(unixMs % 1000 / 10, 2, 10, QLatin1Char('0'))};
    for (int channel = 0; channel < channels; ++channel)
        fields << QString::number(20000 + 500 * channel + sequence % 30);
    for (int channel = 0; channel < channels; ++channel)
        fields << QString::number(30000 + 400 * channel);
    fields << QString::number(1000 + sequence % 50) << QStringLiteral("2000") << QStringLiteral("2010")
           << QStringLiteral("2020") << QStringLiteral("1200") << QStringLiteral("5");
    for (int extra = 0; extra < 5; ++extra)
        fields << QStringLiteral("0");
    return fields.join(u',');
}

// Writes two bytes, low byte first; offset + 1 must still lie within the image.
void PutDecimalFloat(QByteArray& image, int offset, float value)
{
    qToLittleEndian<qint16>(EncodeDecimalFloat16(value), image.data() + offset);
}

// Packs both numbers into 16 bits: the low ten hold the wavelength, the high six the bandwidth.
// 650 and 20 give the bytes 138 and 2 + 4 x 20 = 82. A wavelength of 1024 or more would spill into
// the bandwidth.
void PutWavelength(QByteArray& image, int offset, int lambda, int bandWidth)
{
    image[offset] = static_cast<char>(lambda % 256);
    image[offset + 1] = static_cast<char>(lambda / 256 + 4 * bandWidth);
}

} // namespace

QString ModelText(::DeviceType deviceType)
{
    switch (deviceType) {
    case DeviceLumivane6:
        return QStringLiteral("LV6");
    case DeviceLumivane4:
        return QStringLiteral("LV4");
    case DeviceLumivane2:
        return QStringLiteral("LV2");
    case DeviceACorvo:
        return QStringLiteral("A-Corvo");
    case DeviceCCorvo:
        return QStringLiteral("C-Corvo");
    case DeviceXCorvo:
        return QStringLiteral("X-Corvo");
    default:
        return DeviceTypeName(deviceType).toUpper();
    }
}

std::array<int, 8> DefaultGains(::DeviceType deviceType)
{
    std::array<int, 8> gains{};
    if (IsLumivane(deviceType))
        gains.fill(3);
    else if (IsCorvo(deviceType))
        gains.fill(2);
    return gains;
}

QString DefaultSerial(::DeviceType deviceType)
{
    // The model table's letters where the model has them, so that a
    // calibration file written with this serial number reads back as this model.
    const char* code = DeviceModelOf(deviceType).serialCodes[0];
    // A model without a first code in the table gets "NR". The digits after the letters are year,
    // month and unit, which DefaultCorvoImage cuts out at fixed positions that assume two letters.
    QString letters = code ? QLatin1String(code) : QLatin1String("NR");
    if (deviceType == DeviceXCorvo)
        letters = QStringLiteral("XV");
    else if (deviceType == DeviceFathra2)
        letters = QStringLiteral("FA");
    return letters + QStringLiteral("190342");
}

QString DefaultFirmware(::DeviceType deviceType)
{
    return IsLumivane(deviceType) ? QStringLiteral("2.10") : QStringLiteral("1.05");
}

QString DefaultConfig(::DeviceType deviceType)
{
    // Lumivane: casts can be deleted, no shutter. Others: a plain number.
    return IsLumivane(deviceType) ? QStringLiteral("F") : QStringLiteral("1");
}

QStringList IdentificationReply(::DeviceType deviceType, const QString& serial, const QString& config,
                                const QString& firmware)
{
    // An a- or c-Corvo answers with its bare serial number.
    if (deviceType == DeviceACorvo || deviceType == DeviceCCorvo)
        return {serial};
    QStringList lines{
        QStringLiteral("Identification:"),      QStringLiteral("Model: ") + ModelText(deviceType),
        QStringLiteral("Serial: ") + serial,    QStringLiteral("Config: ") + config,
        QStringLiteral("ID: Simulated sensor"), QStringLiteral("Firmware: ") + firmware};
    if (IsLumivane(deviceType))
        lines << QStringLiteral("Max Depth: 200")
              << QStringLiteral("Channels: %1").arg(NumChannels(deviceType));
    return lines;
}

QString VersionReply(const QString& firmware)
{
    return QStringLiteral("Firmware version ") + firmware;
}

// An empty string in the list still sends a bare CR LF, while an empty list sends nothing.
QByteArray WireLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

QString WithChecksum(const QString& body)
{
    return body + Hex(ChecksumOf(body), 2);
}

QString WithWrongChecksum(const QString& body)
{
    // Off by one from the sum without the "*" and, unless the "*" happens to
    // add exactly one, from the sum with it too.
    const int plain = ChecksumOf(body);
    // With a "*" (42) in front, the two sums lie 42 apart, so plain + 1 misses both: a plain sum
    // of 114 is sent as 115, and the sum with the star is 156.
    const int withStar = (plain + (body.isEmpty() ? 0 : body[0].unicode())) % 256;
    int wrong = (plain + 1) % 256;
    if (wrong == withStar)
        wrong = (plain + 2) % 256;
    return body + Hex(wrong, 2);
}

// wrongChecksum has no effect on an X-Corvo or the Fathra/Nerio family, whose lines carry no
// checksum. The Corvos use only the first gain, and the Fathra/Nerio lines use none.
QString DataLine(::DeviceType deviceType, int sequence, qint64 unixMs, bool wrongChecksum,
                 const std::array<int, 8>& gains)
{
    if (IsLumivane(deviceType))
        return LumivaneLine(deviceType, sequence, unixMs, wrongChecksum, gains);
    if (deviceType == DeviceACorvo || deviceType == DeviceCCorvo)
        return CorvoHexLine(deviceType, sequence, unixMs, wrongChecksum, gains[0]);
    if (deviceType == DeviceXCorvo)
        return CorvoDecimalLine(sequence, unixMs, gains[0]);
    return NerioLine(deviceType, sequence, unixMs);
}

QString DataLine(::DeviceType deviceType, int sequence, qint64 unixMs, bool wrongChecksum)
{
    return DataLine(deviceType, sequence, unixMs, wrongChecksum, DefaultGains(deviceType));
}

QString LumivaneDecimalRecord(qint64 hundredths, const MeasuredSample& sample)
{
    QStringList fields{QString::number(hundredths)};
    for (const SimulatedTarget::Counts& c : sample.counts) {
        fields << QString::number(c.signal) << QString::number(c.background) << QString::number(c.reference)
               << QString::number(c.referenceBackground);
    }
    // These zeros hold the place of eight fields, so that the gains after them land in their
    // columns.
    for (int unread = 0; unread < 8; ++unread)
        fields << QStringLiteral("0");
    for (const int gain : sample.gains)
        fields << QString::number(gain);
    // The temperature is sent in fifths of a degree above -10, rounded: 20.5 gives 152.5, sent as
    // 153.
    fields << QString::number(std::lround((sample.temperature + 10) * 5)) << QStringLiteral("400")
           << QStringLiteral("120") << QStringLiteral("118") << QStringLiteral("0");
    return fields.join(u',');
}

QString LumivaneVRecord(qint64 unixSeconds, const MeasuredSample& sample)
{
    QString body = QStringLiteral("*V") + Hex(unixSeconds, 8);
    for (const SimulatedTarget::Counts& c : sample.counts)
        body += Hex(c.signal, 4) + Hex(c.background, 4) + Hex(c.reference, 4) +
                Hex(c.referenceBackground, 4) + QStringLiteral("00");
    for (const int gain : sample.gains)
        body += Hex(gain, 1);
    // Here the temperature is in whole degrees, without the offset and factor of the "*D" line; -2
    // becomes "FE" through the mask in Hex.
    body += Hex(400, 4) + Hex(std::lround(sample.temperature), 2) + Hex(120, 2) + Hex(118, 2) + Hex(0, 2);
    return WithChecksum(body);
}

// Shorter than the streamed X-Corvo line: it ends after the temperature. The sample must hold at
// least one channel.
QString CorvoDecimalRecord(qint64 unixMs, const MeasuredSample& sample)
{
    return QStringLiteral("%1.%2,%3,%4,900000,300,%5")
        .arg(unixMs / 1000 - SecondsFrom1970To1980)
        .arg(unixMs % 1000 / 10, 2, 10, QLatin1Char('0'))
        .arg(sample.counts[0].signal)
        .arg(sample.gains[0])
        .arg(sample.temperature, 0, 'f', 2);
}

QString CorvoHexRecord(::DeviceType deviceType, qint64 unixMs, const MeasuredSample& sample)
{
    // 21.5 degrees gives 315, sent as "13B". Hex keeps 12 bits, so a temperature below -10 would
    // wrap round to a large code.
    const int temperatureCode = static_cast<int>(std::lround((sample.temperature + 10) * 10));
    return WithChecksum(CorvoHexBody(deviceType, unixMs, sample.counts[0].signal, sample.gains[0], 900000,
                                     300, temperatureCode));
}

QByteArray DefaultCorvoImage(::DeviceType deviceType, const QString& serial)
{
    // Bytes not set below stay zero.
    QByteArray image(128, '\0');
    // Serial "PVYYMMNN": model code and unit number, months since December 1998.
    const int unit = qBound(0, serial.mid(6).toInt(), 4095);
    const int year = serial.mid(2, 2).toInt();
    const int month = qBound(1, serial.mid(4, 2).toInt(), 12);
    // Years 98 and 99 belong to the 1900s, lower ones to the 2000s. Serial digits 190342 give 119
    // x 12 + 3 - 1188 = 243 months; the single byte tops out at 255, March 2020, and later dates
    // are held there.
    const int fullYear = year < 98 ? year + 100 : year;
    const int code = deviceType == DeviceACorvo ? 0xA : (deviceType == DeviceCCorvo ? 0xC : 0);
    // The unit number has 12 bits, its top four sharing this byte with the model code. Unit 300 of
    // a c-Corvo gives C1 2C; the limit of 4095 keeps it out of the code's half.
    image[0] = static_cast<char>((code << 4) | (unit >> 8));
    image[1] = static_cast<char>(unit & 0xFF);
    image[2] = 10; // 200 m
    image[3] = static_cast<char>(qBound(0, fullYear * 12 + month - 1188, 255));
    const QByteArray label("Simulated");
    // The replaced length equals the label's, so the image stays 128 bytes long and the later
    // offsets hold.
    image.replace(4, label.size(), label);
    const QDateTime calTime(QDate(2019, 3, 1), QTime(12, 0), Qt::UTC);
    qToLittleEndian<qint32>(static_cast<qint32>(calTime.toSecsSinceEpoch() - SecondsFrom1970To1980),
                            image.data() + 20);
    PutDecimalFloat(image, 26, 0.01f); // depth per count
    PutWavelength(image, 38, 650, 20);
    const float gains[] = {1, 3, 10, 30, 100};
    for (int i = 0; i < 5; ++i)
        PutDecimalFloat(image, 40 + 2 * i, gains[i]);
    PutDecimalFloat(image, 58, 0.0002f); // mu
    PutDecimalFloat(image, 66, 1.1f);    // beta to bb
    PutDecimalFloat(image, 70, 20);      // calibration temperature
    PutWavelength(image, 72, 650, 20);
    const int trNought = 1000000;
    const int trPure = 950000;
    // Both 24-bit counts are split round each other. 1000000 (0F4240) puts 0F42 at 74, low byte
    // first, and 40 at 77; 950000 (0E7EF0) puts 0E at 76 and 7EF0 at 78.
    qToLittleEndian<quint16>(static_cast<quint16>(trNought >> 8), image.data() + 74);
    image[76] = static_cast<char>(trPure >> 16);
    image[77] = static_cast<char>(trNought & 0xFF);
    qToLittleEndian<quint16>(static_cast<quint16>(trPure & 0xFFFF), image.data() + 78);
    PutDecimalFloat(image, 80, 20);    // attenuation calibration temperature
    PutDecimalFloat(image, 82, 0.25f); // path length, m
    PutDecimalFloat(image, 100, 980);  // muRho x 1000
    return image;
}

} // namespace SensorLines
