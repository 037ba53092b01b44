#pragma once
// One curve of the mu procedure: the normalized ratio of a channel against the
// target distance, as the chart holds it. Nothing is copied: the spans look at
// the chart's own arrays, which keep a series in single precision until a
// value needs more (so the ratio is either floats or doubles).

#include <algorithm>
#include <cstddef>
#include <span>
#include <variant>

class CurveValues {
public:
    CurveValues() = default;
    CurveValues(std::span<const float> values) : m_values(values) {}
    CurveValues(std::span<const double> values) : m_values(values) {}

    std::size_t size() const
    {
        return std::visit([](auto values) { return values.size(); }, m_values);
    }
    // Calls f with the span itself, so a loop over the values is compiled once
    // for each precision instead of testing it at every point.
    template <typename F> decltype(auto) Visit(F&& f) const { return std::visit(f, m_values); }

private:
    std::variant<std::span<const float>, std::span<const double>> m_values;
};

struct MuCurve {
    std::span<const double> Distance; // cm, point 1 at index 0
    CurveValues Ratio;                // normalized ratio at each distance

    // Points that have both a distance and a ratio.
    std::size_t Points() const { return std::min(Distance.size(), Ratio.size()); }
};
