#pragma once
// Parameters of the visibility estimate of a-Corvo profiles.

struct TuroSettings {
    float CThreshold = 0;  // contrast threshold of the observer
    float InherentC = 0;   // inherent contrast of the target, -1 to 1
    bool Vertical = false; // line of sight vertical (true) or horizontal
    float X = 0;           // ln(X) / c is the visibility
};
