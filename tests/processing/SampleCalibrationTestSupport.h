#pragma once
// Shared by the sample calibration tests: the processing parameters every
// expected value was worked out with, and a comparison for values that pass
// through single-precision steps.
//
// The expected values in these tests were computed apart from the program,
// with a short script that follows the formulas step by step and rounds to
// single precision where the program stores single-precision values.

#include "processing/CalibratedSample.h"
#include "support/TestProcessingParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace calibtest {

// Installs the test parameters for one test and gives back the program's own
// afterwards.
class ProcessingParamsTest : public ::testing::Test {
protected:
    void SetUp() override { m_params = std::make_unique<ScopedTestProcessingParams>(); }
    void TearDown() override { m_params.reset(); }

private:
    std::unique_ptr<ScopedTestProcessingParams> m_params;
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
