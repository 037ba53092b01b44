#include "RawFileGenerator.h"

#include <QByteArray>
#include <QFile>

namespace {

void AppendHex(QByteArray& text, uint32_t value, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text.append(hex[(value >> shift) & 0xF]);
}

// The record's checksum: the low byte of the sum of the characters after "*".
void AppendChecksum(QByteArray& record)
{
    unsigned sum = 0;
    for (qsizetype i = 1; i < record.size(); ++i)
        sum += uint8_t(record[i]);
    AppendHex(record, sum & 0xFF, 2);
    record.append("\r\n");
}

void AppendLumivaneRecord(QByteArray& text, int64_t i)
{
    QByteArray record = "*D";
    AppendHex(record, uint32_t(1439553600 + i), 8);
    for (int channel = 0; channel < 8; ++channel)
        AppendHex(record, uint32_t(800 + 150 * channel + (i * (channel + 7)) % 900), 4);
    for (int channel = 0; channel < 8; ++channel)
        AppendHex(record, uint32_t(1 + (i / 1000 + channel) % 3), 1);
    AppendHex(record, uint32_t(100 + (i / 10) % 30000), 4); // a slow descent
    AppendHex(record, uint32_t(140 + (i / 5000) % 20), 2);
    AppendHex(record, 0, 2);
    AppendChecksum(record);
    text.append(record);
}

void AppendCorvoRecord(QByteArray& text, int64_t i)
{
    QByteArray record = "*C";
    AppendHex(record, uint32_t(1124020800 + i / 4), 8);
    AppendHex(record, uint32_t(25 * (i % 4)), 2);
    AppendHex(record, uint32_t(1500 + (i * 13) % 3000), 4);
    AppendHex(record, uint32_t(1 + (i / 1000) % 3), 1);
    AppendHex(record, uint32_t(900000 + (i * 31) % 400000), 6);
    AppendHex(record, uint32_t(200 + (i / 10) % 40000), 4);
    AppendHex(record, uint32_t(280 + (i / 5000) % 40), 3);
    AppendChecksum(record);
    text.append(record);
}

QByteArray RawHeader(GeneratedSensor sensor)
{
    const QByteArray model = sensor == GeneratedSensor::Lumivane6 ? "Lumivane-6" : "c-Corvo";
    const QByteArray serial = sensor == GeneratedSensor::Lumivane6 ? "LV150800123" : "CV1508770";
    return "[Header]\r\nKeldavineVersion=2.95\r\nCreationDate=08/14/15 12:00:00\r\nFileType=raw\r\n"
           "DeviceType=" +
           model + "\r\nDataSource=" + serial + "\r\nCalSource=" + model + "\r\nSerial=" + serial +
           "\r\nConfig=\r\n[EndHeader]\r\n";
}

bool WriteAll(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

bool WriteGeneratedRawFile(const QString& path, GeneratedSensor sensor, int64_t lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = RawHeader(sensor);
    for (int64_t i = 0; i < lines; ++i) {
        if (sensor == GeneratedSensor::Lumivane6)
            AppendLumivaneRecord(text, i);
        else
            AppendCorvoRecord(text, i);
        if (text.size() > (1 << 20)) {
            if (file.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    return file.write(text) == text.size();
}

bool WriteGeneratedCalibration(const QString& path, GeneratedSensor sensor)
{
    if (sensor == GeneratedSensor::CCorvo) {
        return WriteAll(path, "[General]\r\nDeviceType=c-Corvo\r\nSerial=CV1508770\r\nDepthCal=0.0015\r\n"
                              "DepthOff=100\r\n[Scattering]\r\nLambda=650\r\nCalTemp=20\r\nGain1=1\r\n"
                              "Gain2=10.1\r\nGain3=102\r\nMu=0.00004\r\nOffset1=50\r\nSigma1=1\r\n"
                              "Sigma2=0.5\r\nChiBb=1.1\r\nTempCoeff=0.001\r\n[Attenuation]\r\nLambda=650\r\n"
                              "CalTemp=20\r\nTempCoeff0=1\r\nTrNought=1000\r\nTrPure=1500000\r\nPath=0.25\r\n"
                              "KDepthCoeff0=0.01\r\nKDepthCoeff1=0.05\r\nKDepthThreshold=30000\r\n[End]\r\n");
    }
    QByteArray text = "[General]\r\nDeviceType=Lumivane-6\r\nSerial=LV150800123\r\nConfig=T\r\n"
                      "DepthCal=0.01\r\nDepthOff=1.5\r\nCalTemp=20\r\n";
    const char* const names[] = {"412nm", "440nm", "488nm",     "510nm",
                                 "532nm", "595nm", "676nm Chl", "470nm CDOM"};
    for (int channel = 0; channel < 8; ++channel) {
        text += "[Channel " + QByteArray::number(channel + 1) + "]\r\nName=" + names[channel] +
                "\r\nGain1=1\r\nGain2=10\r\nGain3=100\r\nMu=0.001\r\nRNominal=1000\r\nSigma1=1\r\n"
                "Sigma2=0.5\r\nSigma3=0.1\r\nBeta2Bb=1.08\r\n";
    }
    return WriteAll(path, text + "[End]\r\n");
}
