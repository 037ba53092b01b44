#pragma once
// Code written for a processor's vector registers is chosen at run time and
// has a plain twin that writes the same bytes on any processor. Setting
// KELDAVINE_PLAIN_FORMS=1 in the environment makes every such choice take the
// plain twin, so that it can be tested and timed on a processor that has the
// vector instructions too.

// True when the environment asked for the plain forms (read once, at the
// first call).
bool PlainFormsForced();

// What a processor offers the forms written for 512-bit vector registers.
struct WideVectorFeatures {
    bool avx512f = false;
    bool avx512dq = false;
    bool avx512bw = false;
    bool avx512cd = false;
    bool avx512vl = false;
    bool avx512vbmi2 = false;
};

// True when the 512-bit forms are worth taking on a processor with these
// features: it has every one of them. The first processors with 512-bit
// registers, which lack VBMI2, lower the core's clock while 512-bit
// arithmetic runs and for a while after it; a conversion that uses the
// registers for a few operations on every line then runs all of its work at
// the lower clock, and is slower than with the plain forms.
bool WideVectorFormsPayOn(const WideVectorFeatures& features);

// True when this processor takes the 512-bit forms: they pay on it and the
// plain forms are not forced (decided once). Every 512-bit form is reached
// only through this check, and uses no feature beyond those listed above.
bool WideVectorFormsChosen();
