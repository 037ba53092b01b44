#pragma once
// The chart capacity the user chose for every main window.

#include <cstdint>

// The most points a chart series holds, and the group size of file display:
// "App"/"MaxGraphPoints", 1000 to 100000 (default 50000).
extern int32_t MaxGraphPoints;
constexpr int32_t SmallestMaxGraphPoints = 1000;
constexpr int32_t LargestMaxGraphPoints = 100000;
constexpr int32_t DefaultMaxGraphPoints = 50000;
int32_t ClampMaxGraphPoints(double points);
