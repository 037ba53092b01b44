#pragma once
// The index check of every calibration property: an index outside the
// declared bounds raises std::out_of_range, before anything is stored.

#include <stdexcept>

inline void CheckCalIndex(int index, int low, int high)
{
    if (index < low || index > high)
        throw std::out_of_range("Subscript out of range");
}
