#pragma once
// Processing parameters with which every channel's bb and sigma-corrected bb
// can be computed, and which the calibration tests' expected values were
// worked out with.

#include "optics/ProcessingParams.h"

// Water model: no chlorophyll term, so a channel's modelled absorption is
// 0.01 x exp(-0.011 x (lambda - 400)); bTilde 0.015.
inline SigmaParams TestSigmaParams()
{
    SigmaParams params;
    params.aStarValue = 0;
    params.bbTildeValue = 0.015;
    params.gammay = 0.014;
    params.gammad = 0.011;
    params.C = 0.1;
    params.ad400 = 0.01;
    params.p = 0.6;
    params.cUseLV = false;
    params.includePurewater = false;
    return params;
}

// Reference values at 525 nm; chi 1.08.
inline bbPrefs TestBbPrefs(bool useCalFileChi)
{
    bbPrefs prefs;
    prefs.useCalFileChi = useCalFileChi;
    prefs.chi = 1.08f;
    prefs.MorelFresh = true;
    prefs.lambda0 = 525;
    prefs.beta0 = 5.5e-5f;
    prefs.bb0 = 4.5e-4f;
    prefs.gammaLambda = 4.32f;
    return prefs;
}

// Installs the test parameters while it lives and gives the program's own
// back afterwards. Install before building a calibration: its absorption and
// bTilde follow the parameters when its wavelengths are written.
class ScopedTestProcessingParams {
public:
    ScopedTestProcessingParams() : m_sigma(CurrentSigmaParams), m_prefs(CurrentBbPrefs)
    {
        CurrentSigmaParams = TestSigmaParams();
        CurrentBbPrefs = TestBbPrefs(false);
    }
    ~ScopedTestProcessingParams()
    {
        CurrentSigmaParams = m_sigma;
        CurrentBbPrefs = m_prefs;
    }
    ScopedTestProcessingParams(const ScopedTestProcessingParams&) = delete;
    ScopedTestProcessingParams& operator=(const ScopedTestProcessingParams&) = delete;

private:
    SigmaParams m_sigma;
    bbPrefs m_prefs;
};
