/*
 * Computes the counts a sensor would read from a target with a known response curve, and the exact
 * curve area and sigma exponent that follow from the same parameters. The setters fill a
 * per-channel table; Measure combines its entries with the distance and the covered state, then
 * passes each value through Count for noise, rounding and clipping. Response, MuCurveArea and
 * SigmaExponent are free of noise and ignore the covered state. Setters ignore a channel outside 0
 * to 7, and queries return zeros for it.
 */
#include "support/SimulatedTarget.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double FlatFromCm = 15;
constexpr double HighestScanCm = 15;
constexpr double ScanStepCm = 0.001;
constexpr double DefaultFactors[SimulatedTarget::Gains] = {1, 3, 10, 30, 100};

// Turns gains 1 to 5 into indexes 0 to 4. A gain of 0 gives index 0 and a gain of 7 gives 4, so
// the result stays within the per-gain arrays.
int GainIndex(int gain)
{
    return std::clamp(gain, 1, SimulatedTarget::Gains) - 1;
}

} // namespace

// m_farPath is computed from m_separation, which works because the class declares m_separation
// first and members are initialised in declaration order. The body needs both, since SetCurve
// scans Shape, which reads them.
SimulatedTarget::SimulatedTarget(::DeviceType deviceType)
    : m_deviceType(deviceType), m_separation(static_cast<double>(MuCalConstant(deviceType))),
      m_farPath(std::sqrt(4 * FlatFromCm * FlatFromCm + m_separation * m_separation))
{
    for (int c = 0; c < Channels; ++c) {
        Channel& channel = m_channels[static_cast<size_t>(c)];
        for (int g = 1; g <= Gains; ++g) {
            const size_t i = static_cast<size_t>(g - 1);
            channel.factor[i] = DefaultFactors[i];
            channel.dark[i] = 30 + 10 * g;
            channel.background[i] = 20 + 5 * g;
            channel.fluorescence[i] = 20 * g;
        }
        SetCurve(c, Curve{});
    }
    m_noise.fill(1);
}

const SimulatedTarget::Channel* SimulatedTarget::Find(int channel) const
{
    return channel >= 0 && channel < Channels ? &m_channels[static_cast<size_t>(channel)] : nullptr;
}

SimulatedTarget::Channel* SimulatedTarget::Find(int channel)
{
    return channel >= 0 && channel < Channels ? &m_channels[static_cast<size_t>(channel)] : nullptr;
}

void SimulatedTarget::SetDistance(double cm)
{
    m_distanceCm = std::max(0.0, cm);
}

// The top of h is found once per curve by a fine scan: the curve has one
// hump, so the scan's step bounds the error far below any count.
void SimulatedTarget::SetCurve(int channel, const Curve& curve)
{
    Channel* target = Find(channel);
    // The negated comparison refuses a NaN decay as well as zero or less; the channel then keeps
    // its former curve and hmax, which must always match each other.
    if (!target || !(curve.decayCm > 0))
        return;
    target->curve = curve;
    double top = 0;
    for (double d = 0; d < HighestScanCm; d += ScanStepCm)
        top = std::max(top, Shape(d, curve.decayCm));
    // With a very short decay the exponentials can underflow to zero at every step; the 1 then
    // keeps Response from dividing by zero.
    target->hmax = top > 0 ? top : 1;
}

void SimulatedTarget::SetGainFactor(int channel, int gain, double factor)
{
    if (Channel* target = Find(channel))
        target->factor[static_cast<size_t>(GainIndex(gain))] = factor;
}

double SimulatedTarget::GainFactor(int channel, int gain) const
{
    const Channel* target = Find(channel);
    return target ? target->factor[static_cast<size_t>(GainIndex(gain))] : 0;
}

void SimulatedTarget::SetDarkLevels(int channel, int gain, double signal, double background)
{
    if (Channel* target = Find(channel)) {
        target->dark[static_cast<size_t>(GainIndex(gain))] = signal;
        target->background[static_cast<size_t>(GainIndex(gain))] = background;
    }
}

void SimulatedTarget::SetFluorescenceSignal(int channel, int gain, double signal)
{
    if (Channel* target = Find(channel))
        target->fluorescence[static_cast<size_t>(GainIndex(gain))] = signal;
}

void SimulatedTarget::SetReference(int channel, double reference, double background)
{
    if (Channel* target = Find(channel)) {
        target->reference = reference;
        target->referenceBackground = background;
    }
}

void SimulatedTarget::SetNoise(double sd)
{
    m_noise.fill(std::max(0.0, sd));
}

void SimulatedTarget::SetNoise(int gain, double sd)
{
    m_noise[static_cast<size_t>(GainIndex(gain))] = std::max(0.0, sd);
}

SimulatedTarget::Counts SimulatedTarget::Measure(int channel, int gain, bool fluorescing)
{
    const Channel* source = Find(channel);
    if (!source)
        return Counts{};
    const size_t g = static_cast<size_t>(GainIndex(gain));
    double signal = source->dark[g];
    // The gain factor scales the flat level along with the peak, but not the dark signal. With the
    // defaults at gain 2, a target at 15 cm or beyond gives 3 x 5 + 50 = 65 before noise, and a
    // covered face gives 50.
    if (!m_covered)
        signal += source->factor[g] * Response(channel, m_distanceCm);
    if (fluorescing)
        signal += source->fluorescence[g];
    const double sd = m_noise[g];
    Counts counts;
    // All four counts draw from one generator, so their order is part of what a seed reproduces.
    counts.signal = Count(signal, sd);
    counts.background = Count(source->background[g], sd);
    counts.reference = Count(source->reference, sd);
    counts.referenceBackground = Count(source->referenceBackground, sd);
    return counts;
}

double SimulatedTarget::PathLength(double cm) const
{
    return std::sqrt(4 * cm * cm + m_separation * m_separation);
}

double SimulatedTarget::Shape(double cm, double decay) const
{
    // Beyond 15 cm the difference of exponentials would turn negative, so the curve is cut to 0
    // there.
    if (cm <= 0 || cm >= FlatFromCm)
        return 0;
    const double u = PathLength(cm);
    return 8 * cm * cm / (u * u) * (std::exp(-u / decay) - std::exp(-m_farPath / decay));
}

double SimulatedTarget::Response(int channel, double cm) const
{
    const Channel* source = Find(channel);
    if (!source)
        return 0;
    return source->curve.flat + source->curve.peak * Shape(cm, source->curve.decayCm) / source->hmax;
}

double SimulatedTarget::MuCurveArea(int channel, int gain, double fromCm) const
{
    const Channel* source = Find(channel);
    if (!source || fromCm >= FlatFromCm)
        return 0;
    const double decay = source->curve.decayCm;
    // The integral runs over path length, so the starting distance is converted first; a negative
    // one counts as the face itself.
    const double from = PathLength(std::max(0.0, fromCm));
    const double tail = std::exp(-m_farPath / decay);
    const double area = decay * (std::exp(-from / decay) - tail) - tail * (m_farPath - from);
    double scale = source->factor[static_cast<size_t>(GainIndex(gain))] * source->curve.peak / source->hmax;
    // A Lumivane plots net signal over net reference; a Corvo its signal.
    if (IsLumivane(m_deviceType))
        scale /= source->reference - source->referenceBackground;
    return scale * area;
}

double SimulatedTarget::SigmaExponent(int channel, double k) const
{
    const Channel* source = Find(channel);
    if (!source || !(k > 0))
        return 0;
    const double decay = source->curve.decayCm;
    const double s = m_separation;
    const double u15 = m_farPath;
    const double tail = std::exp(-u15 / decay);
    // The same integral as in MuCurveArea, taken from the face on. Gain factor, peak and hmax
    // would cancel in the ratio below, so they are left out.
    const double whole = decay * (std::exp(-s / decay) - tail) - tail * (u15 - s);
    // Paths are in centimetres and k is per metre, hence the 100. The last step divides by k
    // itself, so the result is in metres.
    const double kPerCm = k / 100;
    const double b = 1 / decay + kPerCm;
    const double attenuated = (std::exp(-b * s) - std::exp(-b * u15)) / b -
                              tail * (std::exp(-kPerCm * s) - std::exp(-kPerCm * u15)) / kPerCm;
    return std::log(whole / attenuated) / k;
}

// Gaussian noise from a fixed-seed generator of our own (splitmix64 and
// Box-Muller), so that a seed gives the same samples on every platform.
double SimulatedTarget::Noise(double sd)
{
    // A zero deviation takes no random draws while any other takes two, so switching noise on or
    // off at one gain shifts the later samples of the same seed.
    if (!(sd > 0))
        return 0;
    const auto uniform = [this] {
        uint64_t z = (m_random += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        // The upper 53 bits fit a double exactly, and the added half keeps the result above zero,
        // so the logarithm below stays finite.
        return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0; // in (0, 1)
    };
    const double radius = std::sqrt(-2 * std::log(uniform()));
    return sd * radius * std::cos(2 * 3.14159265358979323846 * uniform());
}

int SimulatedTarget::Count(double value, double sd)
{
    const double counted = std::round(value + Noise(sd));
    // Clipping comes before the conversion because a double outside the range of int has no
    // defined result. With the defaults the curve's top gives 3 x 9005 + 50 = 27065 at gain 2, but
    // 10 x 9005 + 60 = 90110 at gain 3, which is clipped to 32767.
    return static_cast<int>(std::clamp(counted, -CountCeiling - 1.0, double(CountCeiling)));
}
