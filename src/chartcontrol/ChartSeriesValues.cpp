/*
 * Stores a series in one of two vectors, with m_isDouble telling which of them counts. Set
 * switches from floats to doubles at the first value a float cannot hold exactly, and Resize and
 * Move pick their vector by the same flag. Only Clear goes back to floats.
 */
#include "chartcontrol/ChartSeriesValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool FitsFloat(double value)
{
    // NaN compares unequal to itself; a float NaN is as good as a double one.
    return std::isnan(value) || double(float(value)) == value;
}

// Exactly `size` elements, without the spare capacity that growing a vector
// step by step would leave behind.
template <typename T> void ResizeExactly(std::vector<T>& values, int size)
{
    // A plain resize may reserve more than asked for when it grows, so the larger vector is built
    // aside with its room fixed first.
    if (std::size_t(size) > values.capacity()) {
        std::vector<T> grown;
        grown.reserve(std::size_t(size));
        grown.assign(values.begin(), values.end());
        grown.resize(std::size_t(size), T(0));
        values.swap(grown);
    } else {
        values.resize(std::size_t(size), T(0));
        values.shrink_to_fit();
    }
}

} // namespace

void ChartSeriesValues::Set(int index, double value)
{
    if (m_isDouble) {
        m_doubles[index] = value;
        return;
    }
    // 0.5 stays a float; 0.1 does not, as its float is about 0.1000000015. The switch comes before
    // the write, so the flag is read again below.
    if (!FitsFloat(value))
        TurnToDouble();
    if (m_isDouble)
        m_doubles[index] = value;
    else
        m_floats[index] = float(value);
}

void ChartSeriesValues::Resize(int size)
{
    size = std::max(size, 0);
    if (m_isDouble)
        ResizeExactly(m_doubles, size);
    else
        ResizeExactly(m_floats, size);
    m_size = size;
}

void ChartSeriesValues::Move(int count, int from, int to)
{
    // memmove copes with overlapping ranges. Both ranges must lie within the size, as nothing is
    // checked here.
    if (m_isDouble)
        std::memmove(m_doubles.data() + to, m_doubles.data() + from, std::size_t(count) * sizeof(double));
    else
        std::memmove(m_floats.data() + to, m_floats.data() + from, std::size_t(count) * sizeof(float));
}

void ChartSeriesValues::Clear()
{
    m_floats = {};
    m_doubles = {};
    m_size = 0;
    m_isDouble = false;
}

std::size_t ChartSeriesValues::BytesHeld() const
{
    return m_floats.capacity() * sizeof(float) + m_doubles.capacity() * sizeof(double);
}

void ChartSeriesValues::TurnToDouble()
{
    std::vector<double> doubles;
    doubles.reserve(std::size_t(m_size));
    doubles.assign(m_floats.begin(), m_floats.end());
    m_doubles.swap(doubles);
    m_floats = {};
    m_isDouble = true;
}
