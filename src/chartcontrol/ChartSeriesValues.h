#pragma once
// The Y values of one series. Sensor values are single precision, so a series
// keeps floats, half the memory of doubles, as long as every value written to
// it is exactly a float. The first value that is not (elapsed minutes or a
// depth in feet kept in the hidden series, a not-computable 1E+308) turns the
// series to doubles for good, so nothing written is ever rounded.

#include <cstddef>
#include <vector>

class ChartSeriesValues {
public:
    int Size() const { return m_size; }
    bool IsDouble() const { return m_isDouble; }
    // Index from 0; the caller checks it.
    double At(int index) const { return m_isDouble ? m_doubles[index] : double(m_floats[index]); }
    // The values themselves: one of the two is null.
    const float* Floats() const { return m_isDouble ? nullptr : m_floats.data(); }
    const double* Doubles() const { return m_isDouble ? m_doubles.data() : nullptr; }
    void Set(int index, double value);
    // Exactly `size` values: kept values stay, new ones are 0.
    void Resize(int size);
    // Copies count values from `from` to `to` (indices from 0; ranges may overlap).
    void Move(int count, int from, int to);
    // Back to floats, empty.
    void Clear();
    std::size_t BytesHeld() const;

private:
    void TurnToDouble();

    std::vector<float> m_floats;
    std::vector<double> m_doubles;
    int m_size = 0;
    bool m_isDouble = false;
};
