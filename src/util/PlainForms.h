#pragma once
// Code written for a processor's vector registers is chosen at run time and
// has a plain twin that writes the same bytes on any processor. Setting
// KELDAVINE_PLAIN_FORMS=1 in the environment makes every such choice take the
// plain twin, so that it can be tested and timed on a processor that has the
// vector instructions too.

// True when the environment asked for the plain forms (read once, at the
// first call).
bool PlainFormsForced();
