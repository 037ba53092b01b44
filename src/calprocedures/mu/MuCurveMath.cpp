#include "calprocedures/mu/MuCurveMath.h"

#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr int TailBaselineWindow = 10;
constexpr float TailSeparation = 5.0f;

// A segment seen from source and receiver `separation` apart at `distance`
// counts 1 / cos(atan(separation / (2 distance))) times, which is
// sqrt(1 + t^2) for t = separation / (2 distance) without the two calls.
double ObliqueFactor(double separation, double distance)
{
    const double t = separation / (2 * distance);
    return std::sqrt(1 + t * t);
}

// The area of segment i above the baseline, widened for the oblique view.
template <typename Y>
double SegmentArea(std::span<const double> d, std::span<const Y> y, std::size_t i, double baseline,
                   double separation)
{
    const double area = (d[i + 1] - d[i]) * ((double(y[i]) + double(y[i + 1])) / 2 - baseline);
    return d[i] != 0 ? area * ObliqueFactor(separation, d[i]) : area;
}

// Each window's sum is built in the order of its points, as a plain loop over
// the window would, but all windows advance together, which the compiler can
// vectorize: the means come out the same, a few times faster.
template <typename Y> double LowestWindowMean(std::span<const Y> y, std::size_t points, std::size_t window)
{
    double lowest = 100.0;
    const std::size_t first = window - 1;
    if (points < first + window + 1)
        return lowest;
    const std::size_t windows = points - window - first;
    std::vector<double> sums(windows, 0.0);
    for (std::size_t offset = 0; offset < window; ++offset) {
        const Y* values = y.data() + first + offset;
        for (std::size_t w = 0; w < windows; ++w)
            sums[w] += double(values[w]);
    }
    for (const double sum : sums) {
        const double mean = sum / double(window);
        if (std::isfinite(mean)) // a window of overflowing values says nothing about the baseline
            lowest = std::min(lowest, mean);
    }
    return lowest;
}

} // namespace

double CurveBaseline(const MuCurve& curve, int window)
{
    if (window < 1)
        return 100.0;
    const std::size_t points = curve.Points();
    return curve.Ratio.Visit([&](auto y) { return LowestWindowMean(y, points, std::size_t(window)); });
}

double CurveIntegral(const MuCurve& curve, float startX, double baseline, float separation)
{
    const std::span<const double> d = curve.Distance;
    const std::size_t points = curve.Points();
    const double sum = curve.Ratio.Visit([&](auto y) {
        double total = 0;
        for (std::size_t i = 0; i + 1 < points; ++i) {
            if (float(d[i]) >= startX)
                total += SegmentArea(d, y, i, baseline, separation);
        }
        return total;
    });
    return std::isfinite(sum) ? sum : 0.0;
}

float TwoWayPathLength(float distance, float separation)
{
    const double half = double(separation) / 2;
    return float(2 * std::sqrt(double(distance) * double(distance) + half * half));
}

namespace {

struct AttenuatedAreas {
    float plain = 0;      // weight 1
    float attenuated = 0; // weighted by exp(-k x path / 100)
};

// Both sums of the sigma exponent in one pass over the curve, each summed in
// single precision exactly as AttenuatedCurveIntegral sums it.
AttenuatedAreas SumAttenuatedAreas(const MuCurve& curve, double baseline, float separation, float k)
{
    const std::span<const double> d = curve.Distance;
    const std::size_t points = curve.Points();
    const AttenuatedAreas sums = curve.Ratio.Visit([&](auto y) {
        AttenuatedAreas total;
        for (std::size_t i = 0; i + 1 < points; ++i) {
            const double area = SegmentArea(d, y, i, baseline, separation);
            total.plain = float(double(total.plain) + area);
            if (k != 0) // the weight is exactly 1 otherwise: spare the exponential
                total.attenuated = float(
                    double(total.attenuated) +
                    area * std::exp(-double(k) * double(TwoWayPathLength(float(d[i]), separation)) / 100));
        }
        return total;
    });
    const auto finite = [](float sum) { return std::isfinite(sum) ? sum : 0.0f; };
    return {finite(sums.plain), k != 0 ? finite(sums.attenuated) : finite(sums.plain)};
}

} // namespace

float AttenuatedCurveIntegral(const MuCurve& curve, double baseline, float separation, float k)
{
    return SumAttenuatedAreas(curve, baseline, separation, k).attenuated;
}

float SigmaExponent(const MuCurve& curve, float k, DeviceType model)
{
    const double baseline = CurveBaseline(curve, TailBaselineWindow);
    const AttenuatedAreas areas = SumAttenuatedAreas(curve, baseline, MuCalConstant(model), k);
    const float ratio = areas.attenuated == 0 ? areas.plain : areas.plain / areas.attenuated;
    // A ratio that is not positive has no logarithm (a curve below its baseline).
    if (!(ratio > 0))
        return 0;
    const float exponent = float(std::log(double(ratio)) / double(k));
    return std::isfinite(exponent) ? exponent : 0.0f;
}

float TailSlope(const MuCurve& curve, int points)
{
    const std::size_t last = curve.Points();
    if (points < 0)
        return 1;
    if (std::size_t(points) >= last)
        return 100;
    const double baseline = CurveBaseline(curve, TailBaselineWindow);
    const float tailStart = float(curve.Distance[last - std::size_t(points) - 1]);
    const double tail = CurveIntegral(curve, tailStart, baseline, TailSeparation);
    const double whole = CurveIntegral(curve, 0, baseline, TailSeparation);
    if (whole == 0)
        return 1;
    const float share = float(tail / whole);
    return std::isfinite(share) ? share : 1.0f;
}

int TailPointCount(double stepMm)
{
    if (!(stepMm > 0))
        return 40;
    // A step so small that the count is huge only means that the tail is the
    // whole curve.
    const double count = std::nearbyint(50 / stepMm);
    return count < double(INT_MAX) ? int(count) : INT_MAX;
}
