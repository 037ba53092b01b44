#pragma once
// Optics of pure water, the conversion of beta to the backscattering
// coefficient bb, and the spectral water model of the sigma correction.
//
// Every result is single precision, as the calibrated data files and the
// calibration arithmetic expect. Wavelengths are in nm, angles in degrees.
// Nothing here reads a file or allocates, except the sigma helpers when a
// parameter comes from a table that has not been read yet. The powers and
// cosines are computed on every call: the sample calibration asks once per
// calibration and channel (processing/CalibrationConstants.h).

#include "optics/ProcessingParams.h"

#include <array>

class PurewaterClass {
public:
    // Volume scattering of pure water (Morel).
    float beta(double wavelength, double angle, bool saltwater) const;
    // Backscattering coefficient of pure water.
    float bb(double wavelength, bool saltwater) const;
    // Absorption of pure water in 1/m, linear between the 5 nm steps of the
    // table, the 380 nm value below it and the 730 nm value above it.
    float a(double wavelength) const;

private:
    // 380 to 730 nm in 5 nm steps.
    static constexpr std::array<float, 71> AbsorptionTable = {
        0.01137f, 0.00941f, 0.00851f, 0.00813f, 0.00663f, 0.0053f,  0.00473f, 0.00444f, 0.00454f,
        0.00478f, 0.00495f, 0.0053f,  0.00635f, 0.00751f, 0.00922f, 0.00962f, 0.00979f, 0.01011f,
        0.0106f,  0.0114f,  0.0127f,  0.0136f,  0.0151f,  0.0173f,  0.0204f,  0.0256f,  0.0325f,
        0.0396f,  0.0409f,  0.0417f,  0.0434f,  0.0452f,  0.0474f,  0.0511f,  0.0565f,  0.0596f,
        0.0619f,  0.0642f,  0.0695f,  0.0772f,  0.0896f,  0.11f,    0.1351f,  0.1672f,  0.2224f,
        0.2577f,  0.2644f,  0.2678f,  0.2755f,  0.2834f,  0.2916f,  0.3012f,  0.3108f,  0.325f,
        0.34f,    0.371f,   0.41f,    0.429f,   0.439f,   0.448f,   0.465f,   0.486f,   0.516f,
        0.559f,   0.624f,   0.704f,   0.827f,   1.007f,   1.231f,   1.489f,   2.0f};
};

// The program's one pure-water model. It holds nothing but constants, so it
// exists from the start and is never released.
inline constexpr PurewaterClass PureWater{};

// Pure-water beta at a wavelength from the reference values of prefs.
float CalcPurewaterBeta(const bbPrefs& prefs, double wavelength);

// bb from beta: the particle part of beta scaled by chi x 2 pi, plus the
// pure-water bb of the chosen reference values. chi is the channel's
// calibration factor, used when prefs.useCalFileChi is set.
float ConvertBetaToBb(const bbPrefs& prefs, double beta, double wavelength, float chi);

// The same conversion for one channel with the parts that do not depend on
// beta worked out once: a sample's conversion then takes no power.
struct BetaToBbTerms {
    float factor = 0;      // chi x 2 pi
    double betaOffset = 0; // the reference pure-water beta at the wavelength
    double bbOffset = 0;   // the reference pure-water bb at the wavelength

    float Apply(double beta) const { return float((beta - betaOffset) * factor + bbOffset); }
};
BetaToBbTerms BetaToBbTermsAt(const bbPrefs& prefs, double wavelength, float chi);

// Modelled absorption of the water for the sigma correction, with or without
// the pure-water absorption. A parameter whose table cannot be used makes the
// result infinite; the user is told once per table.
float CalcSigmaAbsorption(const SigmaParams& params, int wavelength, bool includeWater);

// Backscattering ratio bTilde for the sigma correction; infinite (and reported
// once) when its table cannot be used.
float CalcSigmaBbTilde(const SigmaParams& params, int wavelength);
