/*
 * Computes pure-water scattering and absorption, converts beta to bb, and models absorption and
 * bTilde for the sigma correction. The conversion carries the reference values to a wavelength by
 * a power law and uses them as offsets around a scale factor. The sigma helpers take a parameter
 * as a number or from a table; a failed lookup gives infinity, and two mutex-guarded memories keep
 * its message from repeating.
 */
#include "optics/PureWater.h"

#include "optics/WavelengthTable.h"
#include "util/ConversionUtils.h"
#include "util/UserServices.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>

namespace {

// Scattering at 90 degrees and 525 nm, where the angle and wavelength factors in
// PurewaterClass::beta are both 1.
constexpr float FreshWaterBeta90 = 0.000112f;
constexpr float SaltWaterBeta90 = 0.000146f;
constexpr double TwoPi = 6.2832; // the factor the conversion has always used

// (lambda0 / wavelength) ^ gammaLambda; 0 at wavelength 0, so that a channel
// without a wavelength gets no pure-water terms.
double SpectralFactor(const bbPrefs& prefs, double wavelength)
{
    if (wavelength == 0)
        return 0;
    return std::pow(prefs.lambda0 / wavelength, double(prefs.gammaLambda));
}

// A table that cannot be used would otherwise be reported for every channel of
// every calibration; each parameter reports a table once, and again only after
// it has worked or its file has been read anew.
class TableFailureMemory {
public:
    // Test and update share one lock, so two threads failing on the same table at once produce a
    // single message.
    bool ShouldReport(const QString& path, uint64_t tableLoad)
    {
        const std::lock_guard lock(m_mutex);
        if (m_reported && path == m_path && tableLoad == m_tableLoad)
            return false;
        m_reported = true;
        m_path = path;
        m_tableLoad = tableLoad;
        return true;
    }
    void Forget()
    {
        const std::lock_guard lock(m_mutex);
        m_reported = false;
    }

private:
    std::mutex m_mutex;
    bool m_reported = false;
    QString m_path;
    uint64_t m_tableLoad = 0;
};

// Each parameter has its own memory; with a shared one, a working bTilde table would make Forget()
// erase the record of a failing aStar table.
TableFailureMemory aStarFailures;
TableFailureMemory bbTildeFailures;

QString SigmaTableMessage(const char* purpose, int wavelength, const QString& file)
{
    return QStringLiteral("A value needed for %1 of ").arg(QLatin1String(purpose)) +
           DoubleToText(wavelength) + QStringLiteral(" nm backscattering values could not be loaded from ") +
           file +
           QStringLiteral(".  See 'Sigma Parameters' under the Processing menu to select a different file.");
}

float TableValue(const QString& file, int wavelength, TableFailureMemory& failures, const char* purpose)
{
    const WavelengthLookup lookup = LookUpWavelengthTable(file, wavelength);
    if (std::isfinite(lookup.value)) {
        failures.Forget();
        return lookup.value;
    }
    // Only the message depends on the memory: infinity is returned for each failed lookup,
    // reported or not.
    if (failures.ShouldReport(file, lookup.tableLoad))
        ShowErrorMessage(SigmaTableMessage(purpose, wavelength, file));
    return std::numeric_limits<float>::infinity();
}

} // namespace

float PurewaterClass::beta(double wavelength, double angle, bool saltwater) const
{
    if (wavelength == 0)
        return 0;
    const float beta90 = saltwater ? SaltWaterBeta90 : FreshWaterBeta90;
    // Rounding the angle to single is part of the arithmetic; keeping it in double can change the
    // last digit of the result.
    const float radians = float(angle * 3.1415926 / 180);
    const double c = std::cos(double(radians));
    // Fresh water at 525 nm and 140 degrees: c squared is about 0.587, so the result is 1.49 x
    // 0.000112, about 0.000167.
    return float((1 + 0.835 * c * c) * std::pow(525 / wavelength, 4.32) * beta90);
}

float PurewaterClass::bb(double wavelength, bool saltwater) const
{
    return float(8.03 * beta(wavelength, 90, saltwater));
}

float PurewaterClass::a(double wavelength) const
{
    constexpr int last = int(AbsorptionTable.size()) - 1;
    // Written so that a wavelength that is not a number takes the first value.
    if (!(wavelength > 380))
        return AbsorptionTable[0];
    // last is 70, which puts the limit at 730 nm. Returning here also keeps the index i + 1 below
    // inside the table.
    if (wavelength >= 380 + 5 * last)
        return AbsorptionTable[last];
    // For 442 nm, i is 12 and step is 440, so the result lies two fifths of the way from 0.00635
    // to 0.00751, about 0.00681.
    const int i = int(std::floor((wavelength - 380) / 5));
    const double step = 380 + 5 * i;
    if (wavelength == step)
        return AbsorptionTable[i];
    const double slope = double(AbsorptionTable[i + 1]) - AbsorptionTable[i];
    return float(AbsorptionTable[i] + (wavelength - step) * slope / 5);
}

float CalcPurewaterBeta(const bbPrefs& prefs, double wavelength)
{
    return float(prefs.beta0 * SpectralFactor(prefs, wavelength));
}

BetaToBbTerms BetaToBbTermsAt(const bbPrefs& prefs, double wavelength, float chi)
{
    BetaToBbTerms terms;
    // The preference chi is always multiplied. A channel's factor is multiplied only below 3: 1.08
    // becomes about 6.79, while a stored 6.79 is taken as it is.
    if (!prefs.useCalFileChi)
        terms.factor = float(prefs.chi * TwoPi);
    else if (chi < 3)
        terms.factor = float(chi * TwoPi);
    else
        terms.factor = chi; // the calibration already holds the product with 2 pi
    // At wavelength 0 both offsets become 0, and bb is then simply beta times the factor.
    const double p = SpectralFactor(prefs, wavelength);
    terms.betaOffset = prefs.beta0 * p;
    terms.bbOffset = prefs.bb0 * p;
    return terms;
}

float ConvertBetaToBb(const bbPrefs& prefs, double beta, double wavelength, float chi)
{
    return BetaToBbTermsAt(prefs, wavelength, chi).Apply(beta);
}

float CalcSigmaAbsorption(const SigmaParams& params, int wavelength, bool includeWater)
{
    const double aStar = UsesTableFile(params.aStarValue)
                             ? TableValue(params.aStarFile, wavelength, aStarFailures, "adjustment")
                             : params.aStarValue;
    const float aw = includeWater ? PureWater.a(wavelength) : 0.0f;
    float t = float(0.06 * aStar * std::pow(params.C, 0.65) + aw);
    // At 440 nm this factor is 1.2. It scales the chlorophyll and water parts together, so the
    // ad400 term must be added afterwards to stay unscaled.
    t = float((1 + 0.2 * std::exp(-params.gammay * (wavelength - 440))) * t);
    return float(params.ad400 * std::exp(-params.gammad * (wavelength - 400)) + t);
}

float CalcSigmaBbTilde(const SigmaParams& params, int wavelength)
{
    if (!UsesTableFile(params.bbTildeValue))
        return float(params.bbTildeValue);
    return TableValue(params.bbTildeFile, wavelength, bbTildeFailures, "sigma-correction");
}
