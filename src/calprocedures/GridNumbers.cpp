#include "calprocedures/GridNumbers.h"

#include <QLocale>

QString GridFixed(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}
