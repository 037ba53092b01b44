#include "util/PlainForms.h"

#include <gtest/gtest.h>

namespace {

WideVectorFeatures EveryFeature()
{
    return {.avx512f = true,
            .avx512dq = true,
            .avx512bw = true,
            .avx512cd = true,
            .avx512vl = true,
            .avx512vbmi2 = true};
}

// The 512-bit forms are taken on a processor with every feature they are
// built for, and nowhere else: not on the first processors with 512-bit
// registers (all but VBMI2), which lower their clock for 512-bit arithmetic
// and convert faster with the plain forms, nor where any one feature is
// missing (the forms would stop on an illegal instruction).
TEST(PlainForms, WideFormsAreTakenOnlyWhereTheProcessorHasEveryFeature)
{
    const auto without = [](bool WideVectorFeatures::*feature) {
        WideVectorFeatures features = EveryFeature();
        features.*feature = false;
        return features;
    };
    const struct {
        const char* processor;
        WideVectorFeatures features;
        bool wide;
    } rows[] = {
        {"every feature", EveryFeature(), true},
        {"first 512-bit generation: F, DQ, BW, CD, VL", without(&WideVectorFeatures::avx512vbmi2), false},
        {"no F", without(&WideVectorFeatures::avx512f), false},
        {"no DQ", without(&WideVectorFeatures::avx512dq), false},
        {"no BW", without(&WideVectorFeatures::avx512bw), false},
        {"no CD", without(&WideVectorFeatures::avx512cd), false},
        {"no VL", without(&WideVectorFeatures::avx512vl), false},
        {"no 512-bit registers", WideVectorFeatures{}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.processor);
        EXPECT_EQ(WideVectorFormsPayOn(row.features), row.wide);
    }
}

} // namespace
