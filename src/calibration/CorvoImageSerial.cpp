/*
 * Converts between a serial number's text and its packed image fields. Formatting accepts any byte
 * values, while parsing refuses text whose date or unit number would not fit.
 */
#include "calibration/CorvoImageSerial.h"

#include "util/ConversionUtils.h"

namespace {

bool AllDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

} // namespace

int YymmOfMonthCount(int monthCount)
{
    const int shifted = monthCount + 11;
    // Counting from January 1998 makes the division give whole years: 255 becomes 266, so (22 +
    // 98) * 100 + 2 + 1 = 12003, then 2003.
    int yymm = (shifted / 12 + 98) * 100 + shifted % 12 + 1;
    if (yymm > 10000)
        yymm -= 10000;
    return yymm;
}

QString CorvoImageSerial(uint8_t byte0, uint8_t byte1, uint8_t byte3)
{
    // The low nibble holds the unit's top four bits: bytes 0x21 and 0x05 give 261.
    const int unitNumber = (byte0 & 0x0F) * 256 + byte1;
    return QString::number(byte0 >> 4, 16).toUpper() + u'V' +
           QStringLiteral("%1").arg(YymmOfMonthCount(byte3), 4, 10, QChar(u'0')) +
           QStringLiteral("%1").arg(unitNumber, 2, 10, QChar(u'0'));
}

std::optional<CorvoSerialFields> CorvoSerialToImageFields(const QString& serial)
{
    if (serial.size() < 6 || !AllDigits(QStringView(serial).mid(2, 4)))
        return std::nullopt;
    int year = QStringView(serial).mid(2, 2).toInt();
    const int month = QStringView(serial).mid(4, 2).toInt();
    if (month < 1 || month > 12)
        return std::nullopt;
    if (year < 98)
        year += 100; // 2000 and later
    CorvoSerialFields fields;
    // 1188 is 98 * 12 + 12, so December 1998 gives 0; earlier months of 1998 turn negative and are
    // refused below.
    fields.monthCount = year * 12 + month - 1188;
    if (fields.monthCount < 0 || fields.monthCount > 255)
        return std::nullopt;
    try {
        fields.unitNumber = RoundToInt32(LeadingNumber(QStringView(serial).mid(6)));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
    if (fields.unitNumber < 0 || fields.unitNumber > 4095)
        return std::nullopt;
    return fields;
}
