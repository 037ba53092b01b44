/*
 * Copies the coefficients of a calibration, together with the processing parameters in force, into
 * plain per-channel records that the sample calibration reads. The constructor fills the
 * scattering, Corvo and Nerio records whatever the device type, and also stores the revision,
 * device type and parameters it was built from. IsFor compares that stored state with the present
 * one, so a caller can tell when to build a new record. The Corvo calibration still reads its
 * depth offset and scale and the beta calibration temperature from the calibration itself.
 */
#include "processing/CalibrationConstants.h"

#include <atomic>

namespace {

constexpr int GainCodes = 5;
constexpr int KCoefficients = 6; // kT and kTauP, indices 0..5
constexpr int CrossTalkSources = 8;

ScatteringChannelConstants ScatteringChannel(const CalibrationDataClass& calibration, int chan,
                                             const bbPrefs& prefs)
{
    ScatteringChannelConstants k;
    // Gain codes index the arrays directly, so entry 0 stays zero and a caller must check for 1 to
    // 5 before it divides by a gain.
    for (int code = 1; code <= GainCodes; ++code) {
        k.gain[std::size_t(code)] = calibration.gain(chan, code);
        k.gainTimesRNominal[std::size_t(code)] = calibration.gain(chan, code) * calibration.RNominal(chan);
        k.darkOffset[std::size_t(code)] = calibration.DarkOffset(chan, code);
    }
    k.Mu = calibration.Mu(chan);
    k.RNominal = calibration.RNominal(chan);
    k.bTempCoeff = calibration.bTempCoeff(chan);
    k.beta2bb = calibration.beta2bb(chan);
    const int wavelength = calibration.lambda(chan);
    k.toBb = BetaToBbTermsAt(prefs, wavelength, float(k.beta2bb));
    k.link = calibration.ChEx(chan);
    k.a = calibration.a(chan);
    k.bbTilde = calibration.bbTilde(chan);
    // AttenuationArgument uses this sum when pure water is included; otherwise it takes waterBb
    // off bb and adds a alone.
    k.waterAPlusA = PureWater.a(wavelength) + k.a;
    k.waterBb = PureWater.bb(wavelength, false);
    k.useSigmaExp = calibration.UseSigmaExp(chan);
    for (int i = 0; i < 3; ++i)
        k.sigma[std::size_t(i)] = calibration.Sigma(chan, i);
    k.sigmaExp = calibration.SigmaExp(chan);
    return k;
}

CorvoConstants CorvoTransmission(const CalibrationDataClass& calibration, const bbPrefs& prefs)
{
    CorvoConstants k;
    for (int i = 0; i < int(k.tempCoeff.size()); ++i)
        k.tempCoeff[std::size_t(i)] = calibration.KTempCoeff(0, i);
    k.tempNorm = calibration.KTempNormCoeff(0);
    k.trNought = calibration.TrNought(0);
    // The subtraction runs in 64 bits because a difference of 32-bit counts can exceed their
    // range: 2000000000 less -2000000000 is 4000000000.
    k.pureAboveZero = double(int64_t(calibration.TrPure(0)) - calibration.TrNought(0));
    k.path = calibration.KPath(0);
    k.depthThreshold = calibration.KDepthThresh(0, 0);
    k.depthAtThreshold = calibration.KDepthCoeff(0, 0);
    k.depthAtFullScale = calibration.KDepthCoeff(0, 1);
    // Taken at the attenuation's wavelength, KLambda(0), not at the lambda(0) that the scattering
    // channel uses.
    k.pureWaterBeta = CalcPurewaterBeta(prefs, calibration.KLambda(0));
    for (int j = 0; j < int(k.chi.size()); ++j)
        k.chi[std::size_t(j)] = calibration.KChi(0, j);
    return k;
}

NerioChannelConstants NerioChannel(const CalibrationDataClass& calibration, int chan)
{
    NerioChannelConstants k;
    for (int source = 0; source < CrossTalkSources; ++source) {
        k.signalCrossTalk[std::size_t(source)] = calibration.KXS(chan, source);
        k.referenceCrossTalk[std::size_t(source)] = calibration.KXR(chan, source);
    }
    k.signalZero = calibration.KS0(chan);
    k.referenceZero = calibration.KR0(chan);
    k.firstPressure = calibration.KP(chan, 1);
    k.secondPressure = calibration.KP(chan, 2);
    k.rise = calibration.KkTauPX(chan);
    for (int i = 0; i < KCoefficients; ++i) {
        k.pressureCoeff[std::size_t(i)] = calibration.KkTauP(chan, i);
        k.temperatureCoeff[std::size_t(i)] = calibration.KkT(chan, i);
    }
    k.tau0 = calibration.KTau0(chan);
    k.length = calibration.KL(chan);
    return k;
}

// The constructor and IsFor both build their parameters here, so the comparison sets like against
// like.
SampleProcessingParams ParamsOf(const SigmaParams& sigma, const bbPrefs& prefs)
{
    SampleProcessingParams params;
    params.prefs = prefs;
    params.includePurewater = sigma.includePurewater;
    params.cUseLV = sigma.cUseLV;
    params.p = sigma.p;
    return params;
}

} // namespace

// A parameter that the sample calibration starts to read must be added here, or IsFor would accept
// a record computed with its old value. The comparison is exact, so even a tiny change in chi
// calls for a new record.
bool SampleProcessingParams::operator==(const SampleProcessingParams& other) const
{
    // Only what the sample calibration reads.
    return prefs.useCalFileChi == other.prefs.useCalFileChi && prefs.chi == other.prefs.chi &&
           prefs.lambda0 == other.prefs.lambda0 && prefs.beta0 == other.prefs.beta0 &&
           prefs.bb0 == other.prefs.bb0 && prefs.gammaLambda == other.prefs.gammaLambda &&
           includePurewater == other.includePurewater && cUseLV == other.cUseLV && p == other.p;
}

CalibrationConstants::CalibrationConstants(const CalibrationDataClass& calibration, const SigmaParams& sigma,
                                           const bbPrefs& prefs)
    : m_built(true), m_revision(calibration.Revision()), m_deviceType(calibration.DeviceType),
      m_params(ParamsOf(sigma, prefs))
{
    for (int chan = 0; chan < CalibrationDataClass::NumCalChannels; ++chan)
        m_scattering[std::size_t(chan)] = ScatteringChannel(calibration, chan, prefs);
    // The lanes are derived from m_scattering, so every channel must be filled first.
    m_scatteringLanes = ScatteringLanesOf(m_scattering.data(), int(m_scattering.size()));
    m_corvo = CorvoTransmission(calibration, prefs);
    for (int chan = 0; chan < int(m_nerio.size()); ++chan)
        m_nerio[std::size_t(chan)] = NerioChannel(calibration, chan);
}

// m_built rejects a default-constructed record even where its zero revision and unknown device
// type would match.
bool CalibrationConstants::IsFor(const CalibrationDataClass& calibration, const SigmaParams& sigma,
                                 const bbPrefs& prefs) const
{
    return m_built && m_revision == calibration.Revision() && m_deviceType == calibration.DeviceType &&
           m_params == ParamsOf(sigma, prefs);
}
