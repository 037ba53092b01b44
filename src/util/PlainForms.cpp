/*
 * Decides once per run whether the 512-bit forms are used, from an environment variable and the
 * processor's features.
 */
#include "util/PlainForms.h"

#include <cstdlib>
#include <cstring>

bool PlainFormsForced()
{
    static const bool forced = [] {
        const char* value = std::getenv("KELDAVINE_PLAIN_FORMS");
        // An unset variable, an empty one and "0" leave the choice open; any other text, even
        // "no", forces the plain forms.
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    return forced;
}

bool WideVectorFormsPayOn(const WideVectorFeatures& features)
{
    return features.avx512f && features.avx512dq && features.avx512bw && features.avx512cd &&
           features.avx512vl && features.avx512vbmi2;
}

namespace {

WideVectorFeatures ThisProcessorsFeatures()
{
    // All features start as false, so a build for another processor or compiler ends up with the
    // plain forms.
    WideVectorFeatures features;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // Must come before the queries in case this runs ahead of the static constructors.
    __builtin_cpu_init();
    features.avx512f = __builtin_cpu_supports("avx512f");
    features.avx512dq = __builtin_cpu_supports("avx512dq");
    features.avx512bw = __builtin_cpu_supports("avx512bw");
    features.avx512cd = __builtin_cpu_supports("avx512cd");
    features.avx512vl = __builtin_cpu_supports("avx512vl");
    features.avx512vbmi2 = __builtin_cpu_supports("avx512vbmi2");
#endif
    return features;
}

} // namespace

bool WideVectorFormsChosen()
{
    static const bool chosen = !PlainFormsForced() && WideVectorFormsPayOn(ThisProcessorsFeatures());
    return chosen;
}
