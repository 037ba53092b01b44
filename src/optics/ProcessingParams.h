#pragma once
// The two program-wide parameter records that steer the processing of samples:
// the water model of the sigma correction and the reference values of the
// conversion from beta to bb. Both start all zero and empty; the settings
// loader fills them at start-up (ProcessingSettings.h).

#include <QString>

// A value field holding exactly this number means that its paired table file
// is used instead; compared bit for bit.
inline constexpr double ValueFromTableFile = 1E+308;

struct SigmaParams {
    double awValue = 0;    // pure-water absorption of the old sigma dialog
    QString awFile;        // its table file, or empty
    double aStarValue = 0; // chlorophyll-specific absorption
    QString aStarFile;
    double bbTildeValue = 0; // backscattering probability
    QString bbTildeFile;
    double gammay = 0; // spectral slope of the chlorophyll absorption
    double gammad = 0; // spectral slope of the detrital absorption
    double C = 0;      // chlorophyll concentration, mg/m^3
    double ad400 = 0;  // dissolved-matter absorption at 400 nm, 1/m
    double p = 0;      // c-Corvo factor of Kbb = p x c
    bool cUseLV = false;
    bool includePurewater = false;
};

struct bbPrefs {
    bool useCalFileChi = false; // take each channel's beta2bb instead of chi
    float chi = 0;
    bool MorelSalt = false;
    bool MorelFresh = false;
    bool CustomPure = false;
    bool NoPure = false;
    bool VarkonRecommended = false;
    float lambda0 = 0;     // nm
    float beta0 = 0;       // pure-water beta at lambda0 and 140 degrees, 1/(m sr)
    float bb0 = 0;         // pure-water bb at lambda0, 1/m
    float gammaLambda = 0; // spectral exponent of beta0 and bb0
    bool IncludeBetaInDatFiles = false;
};

// True when the value of a value/file pair stands for its table file.
inline bool UsesTableFile(double value)
{
    return value == ValueFromTableFile;
}

// The parameters in force. Only the user-interface thread changes them.
extern SigmaParams CurrentSigmaParams;
extern bbPrefs CurrentBbPrefs;

// The parameters the calling thread processes samples and writes headers with:
// the copies pinned by a ScopedProcessingParams on this thread, else the ones
// in force. Everything that calibrates samples or writes calibrated files reads
// them through these two.
const SigmaParams& SigmaParamsInUse();
const bbPrefs& BbPrefsInUse();

// Pins copies of the parameters to the current thread while it lives. A
// conversion on a worker thread runs under copies taken when its batch
// started, so it never reads a record that the user-interface thread is
// writing, and a parameter confirmed meanwhile does not change a file half-way.
class ScopedProcessingParams {
public:
    ScopedProcessingParams(const SigmaParams& sigma, const bbPrefs& prefs);
    ~ScopedProcessingParams();
    ScopedProcessingParams(const ScopedProcessingParams&) = delete;
    ScopedProcessingParams& operator=(const ScopedProcessingParams&) = delete;

private:
    const SigmaParams m_sigma;
    const bbPrefs m_prefs;
    const SigmaParams* m_previousSigma;
    const bbPrefs* m_previousPrefs;
};
