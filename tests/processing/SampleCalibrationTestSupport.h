#pragma once
// Shared by the sample calibration tests: the processing parameters every
// expected value was worked out with, and a comparison for values that pass
// through single-precision steps.
//
// The expected values in these tests were computed apart from the program,
// with a short script that follows the formulas step by step and rounds to
// single precision where the program stores single-precision values.

#include "optics/ProcessingParams.h"
#include "processing/CalibratedSample.h"

#include <gtest/gtest.h>

#include <cmath>

namespace calibtest {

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

// Installs the test parameters for one test and gives back the program's own
// afterwards. Install before building a calibration: its absorption and bTilde
// follow the parameters when its wavelengths are written.
class ProcessingParamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sigma = CurrentSigmaParams;
        m_prefs = CurrentBbPrefs;
        CurrentSigmaParams = TestSigmaParams();
        CurrentBbPrefs = TestBbPrefs(false);
    }
    void TearDown() override
    {
        CurrentSigmaParams = m_sigma;
        CurrentBbPrefs = m_prefs;
    }

private:
    SigmaParams m_sigma;
    bbPrefs m_prefs;
};

// Equal within a relative 1e-6 (a few single-precision roundings); an
// expected 0 must be exactly 0.
inline ::testing::AssertionResult AssertClose(const char* actualText, const char* expectedText, double actual,
                                              double expected)
{
    if (std::abs(actual - expected) <= 1e-6 * std::abs(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actualText << " is " << actual << ", expected " << expectedText << " = " << expected;
}

// A record with every field set to a value no calibration computes, so a test
// can see which fields a routine wrote.
inline CalibratedSample PrefilledSample()
{
    CalibratedSample out;
    out.Depth = out.Temp = out.Voltage = -7;
    out.Time = out.RelTime = -7;
    out.ChannelValid.fill(true);
    out.bb.fill(-7);
    out.bbSigma.fill(-7);
    out.beta.fill(-7);
    out.betaSigma.fill(-7);
    out.SigmaFactor.fill(-7);
    out.Tr = out.K = -7;
    out.Attenuation.fill(-7);
    return out;
}

} // namespace calibtest

#define EXPECT_CLOSE(actual, expected) EXPECT_PRED_FORMAT2(calibtest::AssertClose, actual, expected)
