#pragma once
// Sensor lines written by hand from the record layouts, shared by the line
// decoding tests. The checksums were worked out once when the lines were
// written; WithChecksum serves the variants a test derives from them.

#include <QString>
#include <QStringList>

namespace testlines {

// Time 5F5E1000 (1600000000 s); normalised counts 0123 0456 FFFF 8000 7FFF
// 0000 000A 00b0; gains 3 A 2 F 1 1 0 0; depth 0FA0; temperature byte 96;
// status 05. Checksum without the "*" (64) and with it (8E).
inline const QString StarD = QStringLiteral("*D5F5E100001230456FFFF80007FFF0000000A00b03A2F11000FA0960564");
inline const QString StarDWithStarInSum =
    QStringLiteral("*D5F5E100001230456FFFF80007FFF0000000A00b03A2F11000FA096058E");
// As StarD with hundredths 32 after the time.
inline const QString StarT = QStringLiteral("*T5F5E10003201230456FFFF80007FFF0000000A00b03A2F11000FA09605D9");
// Channel i: signal 1000+111i, signal dark 0100+i, reference 2000+10i,
// reference dark 0200+i, background 10+i; except channel 3 (reference equals
// its dark count) and channel 5 (signal FFFF, signal dark 8000, background FF).
// Gains 3 A 2 F 1 1 0 0, depth FFFE, bytes 96 7B 80 0C.
inline const QString StarV = QStringLiteral(
    "*V5F5E100010000100200002001011110101201002011112220102202002021210000100020002001314440104204002"
    "0414FFFF800020000200FF1666010620600206161777010720700207173A2F1100FFFE967B800CE4");
// Channel i: signal offset 0010+i, reference 1000+100i, reference offset
// 0020+i, background 05+i; channel 6 FFFF 8000 7FFF FF, channel 7 0001 0002
// 0003 7F. Supply bytes 78 7D 32, auxiliary FF9C.
inline const QString StarH = QStringLiteral(
    "*H5F5E100000101000002005001111000021060012120000220700131300002308001414000024090015150000250AFF"
    "FF80007FFFFF0001000200037F787D32FF9CC6");
// Time 2B3C4D5E, hundredths 19, beta 04D2, gain 3, transmission 800000,
// depth FFFF, temperature 12C.
inline const QString StarA = QStringLiteral("*A2B3C4D5E1904D23800000FFFF12C7A");
// Hundredths 63, beta FFFF, gain F, transmission 7FFFFF, depth 8000,
// temperature 000.
inline const QString StarC = QStringLiteral("*C2B3C4D5E63FFFFF7FFFFF8000000D3");
// Voltage 78, drive 0FA0, backgrounds 21 and 1A, temperatures 3A98 and 4E20.
inline const QString StarI = QStringLiteral("*I780FA0211A3A984E2034");

// Counter 360000; per channel i: 1000+100i, 50+i, 2000+10i, 40+i; eight unused
// -1 fields; gains 3 10 2 15 1 1 0 0; temperature 150, depth 1234.5, voltages
// 121 and 118, and a last unused field.
inline const QString LumivaneDecimal = QStringLiteral(
    "360000,1000,50,2000,40,1100,51,2010,41,1200,52,2020,42,1300,53,2030,43,1400,54,2040,44,1500,55,"
    "2050,45,1600,56,2060,46,1700,57,2070,47,-1,-1,-1,-1,-1,-1,-1,-1,3,10,2,15,1,1,0,0,150,1234.5,121,"
    "118,77");

inline const QString CorvoShort = QStringLiteral("100.25,3.5,2,-1500,812.5,12.75");
inline const QString CorvoLong = QStringLiteral("100.25,3.5,2,-1500,812.5,12.75,11.9,3.2,41,17,13.5,14.25");

// Nerio-4: time, four signals, four references, depth, three temperatures in
// hundredths; the long form adds voltage, transmission background and five
// further fields.
inline const QString Nerio4Short =
    QStringLiteral("1600000000.5,1000,2000,3000,4000,500,600,700,800,1234,1850,1900,1950");
inline const QString Nerio4Long =
    QStringLiteral("1600000000.5,1000,2000,3000,4000,500,600,700,800,1234,1850,1900,1950,1200,33,9,9,9,9,9");

// The line with its two checksum digits (the sum without the leading "*").
inline QString WithChecksum(const QString& body)
{
    unsigned sum = 0;
    for (qsizetype i = 1; i < body.size(); ++i)
        sum += body[i].unicode();
    return body + QString::asprintf("%02X", sum % 256);
}

// A numeric line with the given number of commas.
inline QString CommaLine(int commas, const QString& first = QStringLiteral("1"),
                         const QString& other = QStringLiteral("2"))
{
    QString line = first;
    for (int i = 0; i < commas; ++i)
        line += u',' + other;
    return line;
}

} // namespace testlines
