/*
 * Builds synthetic raw files and matching calibration files for several sensor models.
 * WriteGeneratedRawFile collects a header and one line per index i in a buffer, and AppendRecord
 * picks the format of the line. The format functions compute their values from i alone, so the
 * same sensor and line count give the same bytes on every run. Hex formats use fixed-width fields
 * and end in a checksum; decimal formats separate their fields with commas and carry none.
 * WriteGeneratedCalibration builds its text separately, and the two files of a sensor are tied
 * together by the model and serial strings in them.
 */
#include "RawFileGenerator.h"

#include <QByteArray>
#include <QFile>

namespace {

// Writes exactly `digits` characters, highest digit first, padded with zeros. Bits above that
// width are dropped: 0x1A2 with two digits gives "A2". As value has 32 bits, digits may be at most
// 8, or the first shift would be too wide.
void AppendHex(QByteArray& text, uint32_t value, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text.append(hex[(value >> shift) & 0xF]);
}

// The record's checksum: the low byte of the sum of the characters after "*".
void AppendChecksum(QByteArray& record)
{
    // Summing starts at index 1 to leave out the "*", and ends before the checksum's own digits
    // are appended. A record of just "*D" would sum to 0x44 and end in "44".
    unsigned sum = 0;
    for (qsizetype i = 1; i < record.size(); ++i)
        sum += uint8_t(record[i]);
    AppendHex(record, sum & 0xFF, 2);
    record.append("\r\n");
}

// The fields have no separators, so a reader can find them by position only, and each value must
// fit its width. The largest channel value is 800 + 1050 + 899 = 2749, well within four hex
// digits. Every record is 62 characters long, CR LF included.
void AppendLumivaneRecord(QByteArray& text, int64_t i)
{
    QByteArray record = "*D";
    AppendHex(record, uint32_t(1439553600 + i), 8);
    for (int channel = 0; channel < 8; ++channel)
        AppendHex(record, uint32_t(800 + 150 * channel + (i * (channel + 7)) % 900), 4);
    // One digit from 1 to 3 per channel. Record 0 gets 1,2,3,1,2,3,1,2, and every 1000 records
    // each channel moves on to the next value, so all three occur in a file of a few thousand
    // lines.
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
    // Four records share one whole second and the next field holds the hundredths. Record 5 gets
    // the start time plus 1 and 25, written as "19" in hex.
    AppendHex(record, uint32_t(1124020800 + i / 4), 8);
    AppendHex(record, uint32_t(25 * (i % 4)), 2);
    AppendHex(record, uint32_t(1500 + (i * 13) % 3000), 4);
    AppendHex(record, uint32_t(1 + (i / 1000) % 3), 1);
    // Needs six digits: the values run up to 1299999, which is 13D61F in hex, while 900000 is
    // padded to 0DBBA0.
    AppendHex(record, uint32_t(900000 + (i * 31) % 400000), 6);
    AppendHex(record, uint32_t(200 + (i / 10) % 40000), 4);
    AppendHex(record, uint32_t(280 + (i / 5000) % 40), 3);
    AppendChecksum(record);
    text.append(record);
}

// Unlike AppendHex this pads nothing, so the length varies with the value and the callers must put
// a comma between fields.
void AppendNumber(QByteArray& text, int64_t value)
{
    text.append(QByteArray::number(qlonglong(value)));
}

// A decimal record of raw counts: hundredths of a second since sampling
// started, four counts per channel, eight unused fields, the gains, the
// temperature byte, the depth count, the two supply voltages and a field the
// conversion does not use. Every 997th
// line has no reference light on its first channel.
void AppendLumivaneDecimalRecord(QByteArray& text, int64_t i)
{
    // A step of 25 hundredths makes four records a second: record 4 is at 100.
    AppendNumber(text, 25 * i);
    for (int channel = 0; channel < 8; ++channel) {
        // Kept in a variable because the fourth count below must be able to repeat it exactly.
        const int64_t reference = 2000 + 10 * channel + i % 50;
        text.append(',');
        AppendNumber(text, 1000 + 150 * channel + (i * (channel + 7)) % 900);
        text.append(',');
        AppendNumber(text, 40 + channel);
        text.append(',');
        AppendNumber(text, reference);
        text.append(',');
        AppendNumber(text, channel == 0 && i % 997 == 0 ? reference : 30 + channel);
    }
    for (int unused = 0; unused < 8; ++unused)
        text.append(",-1");
    for (int channel = 0; channel < 8; ++channel) {
        text.append(',');
        AppendNumber(text, 1 + (i / 1000 + channel) % 3);
    }
    text.append(',');
    // Temperature comes before depth here, the reverse of the order in AppendLumivaneRecord,
    // though both use the same formulas.
    AppendNumber(text, 140 + (i / 5000) % 20);
    text.append(',');
    AppendNumber(text, 100 + (i / 10) % 30000);
    text.append(',');
    AppendNumber(text, 118 + i % 7);
    text.append(",121,77\r\n");
}

// An "*A" record, and after each fourth an "*I" line with the supply, the
// light-source drive, the backgrounds and two temperatures.
void AppendACorvoLine(QByteArray& text, int64_t i)
{
    QByteArray record;
    // The "*I" lines use up an index of their own, so one in five of the requested lines is not a
    // sample. Indexes 0 to 3 are samples, 4 is an "*I" line and 5 is a sample again.
    if (i % 5 == 4) {
        record = "*I";
        AppendHex(record, uint32_t(110 + i % 20), 2);
        AppendHex(record, uint32_t(800 + i % 100), 4);
        AppendHex(record, uint32_t(40 + i % 5), 2);
        AppendHex(record, uint32_t(17 + i % 3), 2);
        AppendHex(record, uint32_t(18000 + i % 1000), 4);
        AppendHex(record, uint32_t(18500 + i % 900), 4);
    } else {
        record = "*A";
        // Dividing by 5 and not by 4 allows for the "*I" line in each group. The remainder is 0 to
        // 3 in this branch, so the hundredths stay at 0, 25, 50 or 75, and index 5 starts the next
        // second.
        AppendHex(record, uint32_t(1124020800 + i / 5), 8);
        AppendHex(record, uint32_t(25 * (i % 5)), 2);
        AppendHex(record, uint32_t(1500 + (i * 13) % 3000), 4);
        AppendHex(record, uint32_t(1 + (i / 1000) % 3), 1);
        AppendHex(record, uint32_t(900000 + (i * 31) % 400000), 6);
        AppendHex(record, uint32_t(200 + (i / 10) % 40000), 4);
        AppendHex(record, uint32_t(280 + (i / 5000) % 40), 3);
    }
    AppendChecksum(record);
    text.append(record);
}

// A long decimal record: time with hundredths, beta, gain, transmission,
// depth, temperature, supply, light-source drive, backgrounds and two
// temperatures.
void AppendXCorvoRecord(QByteArray& text, int64_t i)
{
    AppendNumber(text, 1124020800 + i / 4);
    // Picks the quarter of a second as text, with the comma that closes the field. Index 6 gets
    // the start time plus 1 and ".50,".
    text.append(i % 4 == 0 ? ".00," : i % 4 == 1 ? ".25," : i % 4 == 2 ? ".50," : ".75,");
    AppendNumber(text, 1500 + (i * 13) % 3000);
    text.append(i % 2 ? ".5," : ",");
    AppendNumber(text, 1 + (i / 1000) % 3);
    text.append(',');
    AppendNumber(text, 900000 + (i * 31) % 400000);
    text.append(',');
    AppendNumber(text, 200 + (i / 10) % 40000);
    text.append(",");
    text.append(QByteArray::number(18 + double((i / 100) % 400) / 100, 'f', 2));
    text.append(",11.9,3.2,41,17,13.5,14.25\r\n");
}

// A long decimal record of four channels: time with a fraction, signals,
// references, depth, three temperatures and the supply in hundredths, the
// transmission background and five fields the conversion does not use. Every
// 1009th line has no light on its second reference.
void AppendNerioRecord(QByteArray& text, int64_t i)
{
    // Two records a second: index 3 is the start time plus 1, followed by ".5".
    AppendNumber(text, 1439553600 + i / 2);
    text.append(i % 2 ? ".5" : ".0");
    for (int channel = 0; channel < 4; ++channel) {
        text.append(',');
        AppendNumber(text, 20000 + 500 * channel + (i * (channel + 3)) % 4000);
    }
    for (int channel = 0; channel < 4; ++channel) {
        text.append(',');
        // A zero is written on the second reference when i divides by 1009, which includes the
        // first line, index 0. Otherwise the references stay between 30000 and 30599.
        AppendNumber(text, channel == 1 && i % 1009 == 0 ? 0 : 30000 + 100 * channel + i % 300);
    }
    text.append(',');
    AppendNumber(text, 1500 + (i / 10) % 20000);
    text.append(',');
    AppendNumber(text, 1800 + (i / 100) % 600);
    text.append(",1900,1950,1200,33,9,9,9,9,9\r\n");
}

// Appends one complete line, its CR LF included. There is no default case, so a compiler that
// checks switches over enums can point out a new sensor that has no format yet.
void AppendRecord(QByteArray& text, GeneratedSensor sensor, int64_t i)
{
    switch (sensor) {
    case GeneratedSensor::Lumivane6:
    case GeneratedSensor::Lumivane4:
        AppendLumivaneRecord(text, i);
        break;
    case GeneratedSensor::CCorvo:
        AppendCorvoRecord(text, i);
        break;
    case GeneratedSensor::Lumivane6Decimal:
        AppendLumivaneDecimalRecord(text, i);
        break;
    case GeneratedSensor::ACorvo:
        AppendACorvoLine(text, i);
        break;
    case GeneratedSensor::XCorvo:
        AppendXCorvoRecord(text, i);
        break;
    case GeneratedSensor::Nerio4:
        AppendNerioRecord(text, i);
        break;
    }
}

// The pointers refer to string literals, which live as long as the program, so copies of this
// struct need no ownership.
struct SensorNames {
    const char* model;
    const char* serial;
};

// The calibration texts for the Corvo and Nerio models repeat these strings as literals of their
// own. A change here needs the same change there, or a sensor's raw file and calibration file will
// name different instruments.
SensorNames NamesOf(GeneratedSensor sensor)
{
    switch (sensor) {
    case GeneratedSensor::Lumivane6:
    case GeneratedSensor::Lumivane6Decimal:
        return {"Lumivane-6", "LV150800123"};
    case GeneratedSensor::Lumivane4:
        return {"Lumivane-4", "L41504124"};
    case GeneratedSensor::CCorvo:
        return {"c-Corvo", "CV1508770"};
    case GeneratedSensor::ACorvo:
        return {"a-Corvo", "AV1508771"};
    case GeneratedSensor::XCorvo:
        return {"x-Corvo", "XV1508772"};
    case GeneratedSensor::Nerio4:
        return {"Nerio-4", "N41508773"};
    }
    return {"", ""};
}

QByteArray RawHeader(GeneratedSensor sensor)
{
    const SensorNames names = NamesOf(sensor);
    // Converted to QByteArray because + cannot join a string literal and a plain char pointer.
    const QByteArray model = names.model;
    const QByteArray serial = names.serial;
    return "[Header]\r\nKeldavineVersion=2.95\r\nCreationDate=08/14/15 12:00:00\r\nFileType=raw\r\n"
           "DeviceType=" +
           model + "\r\nDataSource=" + serial + "\r\nCalSource=" + model + "\r\nSerial=" + serial +
           "\r\nConfig=\r\n[EndHeader]\r\n";
}

// Replaces an existing file. A short write counts as failure, just like a file that cannot be
// opened.
bool WriteAll(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

// A count of zero gives a file with the header alone. When a write fails, what was written before
// it stays on disk.
bool WriteGeneratedRawFile(const QString& path, GeneratedSensor sensor, int64_t lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = RawHeader(sensor);
    for (int64_t i = 0; i < lines; ++i) {
        AppendRecord(text, sensor, i);
        // Flushing at one mebibyte keeps memory use flat however many lines are asked for. With
        // 62-character records that is a write about every 16,900 lines.
        if (text.size() > (1 << 20)) {
            if (file.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    // Writes what is left since the last flush. If nothing is left, zero bytes written equals a
    // size of zero and the result is still true.
    return file.write(text) == text.size();
}

namespace {

// Differs from the c-Corvo text in WriteGeneratedCalibration by the Chi1 and Chi2 lines, so using
// this function for that model too would change its calibration.
QByteArray CorvoCalibration(const QByteArray& model, const QByteArray& serial)
{
    return "[General]\r\nDeviceType=" + model + "\r\nSerial=" + serial +
           "\r\nDepthCal=0.0015\r\nDepthOff=100\r\n[Scattering]\r\nLambda=650\r\nCalTemp=20\r\nGain1=1\r\n"
           "Gain2=10.1\r\nGain3=102\r\nMu=0.00004\r\nOffset1=50\r\nSigma1=1\r\nSigma2=0.5\r\nChiBb=1.1\r\n"
           "TempCoeff=0.001\r\n[Attenuation]\r\nLambda=650\r\nCalTemp=20\r\nTempCoeff0=1\r\nTrNought=1000\r\n"
           "TrPure=1500000\r\nPath=0.25\r\nChi1=0.0123\r\nChi2=-0.00045\r\nKDepthCoeff0=0.01\r\n"
           "KDepthCoeff1=0.05\r\nKDepthThreshold=30000\r\n[End]\r\n";
}

QByteArray NerioCalibration()
{
    // The numbers come in several notations, such as .0123, -1.5e-06 and 10.1325, so whatever
    // reads this text must accept a missing leading zero and an exponent.
    QByteArray text = "[General]\r\nDeviceType=Nerio-4\r\nSerial=N41508773\r\n[Depth]\r\nkp1=.0123\r\n"
                      "kp2=-1.5e-06\r\nP0=10.1325\r\nTP0=2100\r\nkD1=1.0002\r\nkD2=-.0004\r\n";
    const char* const wavelengths[] = {"412", "440", "488", "510"};
    for (int channel = 0; channel < 4; ++channel) {
        const QByteArray n = QByteArray::number(channel + 1);
        text += "[Attenuation " + n + "]\r\nName=c(" + wavelengths[channel] +
                ")\r\nLambda=" + wavelengths[channel] + "\r\nL=.25\r\nS0=1200\r\nR0=1180\r\n";
        for (int source = 1; source <= 4; ++source) {
            // Sources count from 1 and channels from 0, hence the + 1. A channel's entry for
            // itself is zero: section 2 gets XS2=0 and XR2=0, and .0012 and -.0003 for sources 1,
            // 3 and 4.
            const bool own = source == channel + 1;
            text += "XS" + QByteArray::number(source) + (own ? "=0\r\n" : "=.0012\r\n");
            text += "XR" + QByteArray::number(source) + (own ? "=0\r\n" : "=-.0003\r\n");
        }
        text += "kT0=1\r\nkT1=.03125\r\nkT2=-.001953125\r\nP1=1200\r\nP2=10500\r\nkTauPX=.5\r\n"
                "kTauP0=.34375\r\nkTauP1=.0000625\r\nTau0=.7\r\nTPW=16\r\n";
    }
    return text + "[End]\r\n";
}

} // namespace

// The Corvo and Nerio models return from inside the switch. The Lumivane models leave it and share
// the text built below, which differs between them in names and number of channels.
bool WriteGeneratedCalibration(const QString& path, GeneratedSensor sensor)
{
    switch (sensor) {
    case GeneratedSensor::CCorvo:
        // The c-Corvo text as the conversion benchmarks have always used it.
        return WriteAll(path, "[General]\r\nDeviceType=c-Corvo\r\nSerial=CV1508770\r\nDepthCal=0.0015\r\n"
                              "DepthOff=100\r\n[Scattering]\r\nLambda=650\r\nCalTemp=20\r\nGain1=1\r\n"
                              "Gain2=10.1\r\nGain3=102\r\nMu=0.00004\r\nOffset1=50\r\nSigma1=1\r\n"
                              "Sigma2=0.5\r\nChiBb=1.1\r\nTempCoeff=0.001\r\n[Attenuation]\r\nLambda=650\r\n"
                              "CalTemp=20\r\nTempCoeff0=1\r\nTrNought=1000\r\nTrPure=1500000\r\nPath=0.25\r\n"
                              "KDepthCoeff0=0.01\r\nKDepthCoeff1=0.05\r\nKDepthThreshold=30000\r\n[End]\r\n");
    case GeneratedSensor::ACorvo:
        return WriteAll(path, CorvoCalibration("a-Corvo", "AV1508771"));
    case GeneratedSensor::XCorvo:
        return WriteAll(path, CorvoCalibration("x-Corvo", "XV1508772"));
    case GeneratedSensor::Nerio4:
        return WriteAll(path, NerioCalibration());
    case GeneratedSensor::Lumivane6:
    case GeneratedSensor::Lumivane6Decimal:
    case GeneratedSensor::Lumivane4:
        break;
    }
    const SensorNames names = NamesOf(sensor);
    QByteArray text = QByteArray("[General]\r\nDeviceType=") + names.model + "\r\nSerial=" + names.serial +
                      "\r\nConfig=T\r\nDepthCal=0.01\r\nDepthOff=1.5\r\nCalTemp=20\r\n";
    const char* const channelNames[] = {"412nm", "440nm", "488nm",     "510nm",
                                        "532nm", "595nm", "676nm Chl", "470nm CDOM"};
    // Lumivane-4 takes the first four names, 412nm to 510nm, so the order of the array matters.
    const int channels = sensor == GeneratedSensor::Lumivane4 ? 4 : 8;
    for (int channel = 0; channel < channels; ++channel) {
        text += "[Channel " + QByteArray::number(channel + 1) + "]\r\nName=" + channelNames[channel] +
                "\r\nGain1=1\r\nGain2=10\r\nGain3=100\r\nMu=0.001\r\nRNominal=1000\r\nSigma1=1\r\n"
                "Sigma2=0.5\r\nSigma3=0.1\r\nBeta2Bb=1.08\r\n";
    }
    return WriteAll(path, text + "[End]\r\n");
}
