#pragma once
// The visibility (Turo) estimate of a-Corvo profiles: how far an observer
// sees a target through water of a given beam attenuation, and the parameters
// of that estimate.

struct TuroSettings {
    float CThreshold = 0;  // contrast threshold of the observer
    float InherentC = 0;   // inherent contrast of the target, -1 to 1
    bool Vertical = false; // line of sight vertical (true) or horizontal
    float X = 0;           // ln(X) / c is the visibility
};

// The program's one record; the settings loader fills it at start-up
// (ProcessingSettings.h) and the visibility dialog changes it.
extern TuroSettings CurrentTuroSettings;

// The preference that offers the visibility (Turo) view; "App"/"TURO".
extern bool TuroEnabled;

// A visibility that cannot be computed.
inline constexpr double VisibilityNotComputed = 1E+308;

// The visibility in metres for a beam attenuation c (1/m): ln(X) / c.
// VisibilityNotComputed when the contrast threshold is 1 or more, when c or X
// is not above 0, or when the quotient is not a finite number.
double ComputeTuroVisibility(double c, const TuroSettings& settings);
