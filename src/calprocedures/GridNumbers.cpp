/*
 * Formats numbers with the default locale; GridDecimals edits the text that GridFixed returns.
 */
#include "calprocedures/GridNumbers.h"

#include <QLocale>

QString GridFixed(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QString GridDecimals(double value, int decimals)
{
    QString text = GridFixed(value, decimals);
    const QLocale locale;
    const QString leadingZero = locale.zeroDigit() + locale.decimalPoint();
    // Skips the minus sign, so -0.15 becomes -.15; 10.50 stays whole, as its first digit is not
    // zero.
    const qsizetype digits = text.startsWith(locale.negativeSign()) ? locale.negativeSign().size() : 0;
    if (decimals > 0 && text.mid(digits).startsWith(leadingZero))
        text.remove(digits, locale.zeroDigit().size());
    return text;
}
