/*
 * Turns the numbers of a mu result into grid texts, with the decimals and notation chosen by the
 * device family, and a distance into text at single precision.
 */
#include "calprocedures/mu/MuResultTexts.h"

#include "util/ConversionUtils.h"

#include <QLocale>

MuResultTexts MuGridTexts(const MuChannelResult& result, DeviceType model)
{
    // Fixed decimals as the grid always showed them: no group separators.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    MuResultTexts texts;
    if (IsCorvo(model)) {
        texts.Baseline = locale.toString(result.Baseline, 'f', 1);
        texts.Integral = locale.toString(result.Integral, 'f', 0);
        // A mu of 0.000123 reads 1.23E-04 where the locale uses a decimal point.
        texts.Mu = locale.toString(result.Mu, 'E', 2);
    } else {
        texts.Baseline = locale.toString(result.Baseline, 'f', 4);
        texts.Integral = locale.toString(result.Integral, 'f', 3);
        texts.Mu = DoubleToText(result.Mu);
    }
    texts.SigmaExp = DoubleToText(result.SigmaExp);
    texts.Sigma = DoubleToText(result.Sigma0);
    return texts;
}

QString MuDistanceText(double cm)
{
    return SingleToRegionalText(float(cm));
}
