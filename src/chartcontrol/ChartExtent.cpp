#include "chartcontrol/ChartExtent.h"

#include "chartcontrol/ChartGroup.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// A scan takes several values at a time (16 bytes: 4 singles or 2 doubles),
// in independent chains for the minimum and the maximum, so the loop does not
// wait on one comparison after another.
using FloatPack = float __attribute__((vector_size(16)));
using DoublePack = double __attribute__((vector_size(16)));
template <typename T> using Pack = std::conditional_t<std::is_same_v<T, float>, FloatPack, DoublePack>;
template <typename T> constexpr int PackSize = int(16 / sizeof(T));

// A single is drawable when finite: every finite single is within the limit.
template <typename T> constexpr T Limit = std::is_same_v<T, float> ? T(FLT_MAX) : T(ChartValueLimit);

template <typename T> Pack<T> Splat(T value)
{
    Pack<T> pack;
    for (int i = 0; i < PackSize<T>; ++i)
        pack[i] = value;
    return pack;
}

// Widens lo and hi by the drawable values of one pack.
template <typename P> void WidenPack(const P& value, const P& limit, const P& infinity, P& lo, P& hi)
{
    const auto drawable = (value <= limit) & (-limit <= value); // false for NaN
    const P forLow = drawable ? value : infinity;
    const P forHigh = drawable ? value : -infinity;
    lo = forLow < lo ? forLow : lo;
    hi = hi < forHigh ? forHigh : hi;
}

// The smallest and largest drawable values of `count` whole packs from first,
// taken two packs at a time into two pairs of chains; low and high are
// widened by them.
template <typename T> void ScanPacks(const T* first, int count, T& low, T& high)
{
    using P = Pack<T>;
    const P infinity = Splat(std::numeric_limits<T>::infinity());
    const P limit = Splat(Limit<T>);
    P lo0 = infinity, lo1 = infinity;
    P hi0 = -infinity, hi1 = -infinity;
    P value0, value1;
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        std::memcpy(&value0, first + i * PackSize<T>, sizeof value0);
        std::memcpy(&value1, first + (i + 1) * PackSize<T>, sizeof value1);
        WidenPack(value0, limit, infinity, lo0, hi0);
        WidenPack(value1, limit, infinity, lo1, hi1);
    }
    if (i < count) {
        std::memcpy(&value0, first + i * PackSize<T>, sizeof value0);
        WidenPack(value0, limit, infinity, lo0, hi0);
    }
    for (int lane = 0; lane < PackSize<T>; ++lane) {
        low = std::min({low, lo0[lane], lo1[lane]});
        high = std::max({high, hi0[lane], hi1[lane]});
    }
}

// The first zero among values [from, to): which of +0 and -0 a scan in order
// would keep as a zero limit.
template <typename T> double FirstZero(const T* values, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (values[i] == 0)
            return double(values[i]);
    }
    return 0;
}

// The drawable limits of values [from, to).
template <typename T> ChartRange Scan(const T* values, int from, int to)
{
    constexpr T infinity = std::numeric_limits<T>::infinity();
    T low = infinity;
    T high = -infinity;
    const int packs = (to - from) / PackSize<T>;
    ScanPacks(values + from, packs, low, high);
    const int packed = from + packs * PackSize<T>;
    for (int i = packed; i < to; ++i) {
        if (std::fabs(values[i]) <= Limit<T>) {
            low = std::min(low, values[i]);
            high = std::max(high, values[i]);
        }
    }
    if (low == infinity)
        return NoExtent;
    ChartRange range{double(low), double(high)};
    // The packs lose the order among equal values; only zeros differ in bits.
    if (range.min == 0)
        range.min = FirstZero(values, from, to);
    if (range.max == 0)
        range.max = FirstZero(values, from, to);
    return range;
}

ChartRange ScanSeries(const ChartSeriesValues& values, int from, int to)
{
    return values.IsDouble() ? Scan(values.Doubles(), from, to) : Scan(values.Floats(), from, to);
}

} // namespace

void CombineExtent(ChartRange& range, const ChartRange& part)
{
    range.min = std::min(range.min, part.min);
    range.max = std::max(range.max, part.max);
}

void ChartGroupExtent::Update(const ChartGroup& group)
{
    const int last = group.Last();
    if (m_stale || last < m_taken) {
        m_stale = false;
        m_taken = 0;
        m_x = NoExtent;
        m_y.assign(std::size_t(group.NumSeries()), NoExtent);
    }
    if (last == m_taken)
        return;
    if (group.HasShownSeries())
        CombineExtent(m_x, Scan(group.XValues().data(), m_taken, last));
    for (int s = 1; s <= group.NumSeries(); ++s) {
        if (group.IsShown(s))
            CombineExtent(m_y[std::size_t(s - 1)], ScanSeries(group.YValues(s), m_taken, last));
    }
    m_taken = last;
}
