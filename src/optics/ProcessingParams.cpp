/*
 * Keeps the two records in force and, for each thread, a pair of pointers that can override them.
 * A guard points the pair at its own copies and restores the former pair on destruction, so nested
 * guards must end in reverse order.
 */
#include "optics/ProcessingParams.h"

SigmaParams CurrentSigmaParams;
bbPrefs CurrentBbPrefs;

namespace {

thread_local const SigmaParams* pinnedSigma = nullptr;
thread_local const bbPrefs* pinnedPrefs = nullptr;

} // namespace

const SigmaParams& SigmaParamsInUse()
{
    return pinnedSigma ? *pinnedSigma : CurrentSigmaParams;
}

const bbPrefs& BbPrefsInUse()
{
    return pinnedPrefs ? *pinnedPrefs : CurrentBbPrefs;
}

ScopedProcessingParams::ScopedProcessingParams(const SigmaParams& sigma, const bbPrefs& prefs)
    : m_sigma(sigma), m_prefs(prefs), m_previousSigma(pinnedSigma), m_previousPrefs(pinnedPrefs)
{
    pinnedSigma = &m_sigma;
    pinnedPrefs = &m_prefs;
}

ScopedProcessingParams::~ScopedProcessingParams()
{
    pinnedSigma = m_previousSigma;
    pinnedPrefs = m_previousPrefs;
}
