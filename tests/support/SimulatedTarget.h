#pragma once
// What a simulated sensor's receivers see when it is asked for a sample: the
// calibration target at a distance the test sets, or the dark with the
// target away and the face covered. The calibration procedures' tests set the
// model's parameters and compute from them what the procedures must find;
// every count is reproducible from the parameters and the noise seed.
//
// Counts of channel c at gain g (g from 1 to 5; a gain outside that range
// counts as the nearest of them), each rounded and clipped to -32768..32767
// as the sensor's converter does:
//   signal     = F(c,g) x R_c(d) + D(c,g) [+ E(c,g)] + noise  (target at d cm)
//   signal     = D(c,g) [+ E(c,g)] + noise                     (covered)
//   background = K(c,g) + noise
//   reference  = Ref(c) + noise,  reference background = RefK(c) + noise
// F is the gain factor, D the dark signal and K the background ("dark
// levels"), E the fluorescence signal, which only channels that fluoresce get:
// a Lumivane-6's excitation and virtual channels (as its calibration's links
// mark them) while "fl,1" holds (SensorConversation decides). Noise is
// Gaussian with the standard deviation set for the gain, drawn independently
// for each count.
//
// The target's response R_c(d), in counts at a gain factor of 1, peaks near
// the face and is flat from 15 cm on. With s the sensor's source-receiver
// separation (MuCalConstant of the model, as float), u(d) = sqrt(4d^2 + s^2)
// the two-way path and u15 = u(15):
//   R_c(d) = flat + peak x h(d) / hmax,
//   h(d)   = 8d^2 / u(d)^2 x (exp(-u(d)/decay) - exp(-u15/decay))  (0 <= d < 15)
//   h(d)   = 0                                                      (d >= 15)
// where hmax is the largest h, so `peak` is the response at the curve's top.
// Because the angle weight of the mu integral, 1/cos(atan(s/2d)), equals
// u/(2d), the weighted area is an integral over u in closed form:
//   integral from a of (R - flat) u/(2d) dd
//     = peak/hmax x [decay (exp(-u(a)/decay) - exp(-u15/decay))
//                    - exp(-u15/decay) (u15 - u(a))],
// and with the attenuation exp(-k u/100) (k in 1/m), b = 1/decay + k/100:
//   I_k = peak/hmax x [(exp(-b s) - exp(-b u15)) / b
//                      - exp(-u15/decay) (exp(-k s/100) - exp(-k u15/100)) / (k/100)],
// so the sigma exponent ln(I_0/I_k)/k depends on the decay length alone.
// MuCurveArea and SigmaExponent give these values. The program sums the
// plotted curve over its steps instead: at 1.27 mm steps from the face its
// area from the first point at or beyond 2.5 cm (2.54 cm) comes within 1 % of
// MuCurveArea from that point, and its exponent 1.5 to 2.5 % below
// SigmaExponent, mostly from the steps nearest the face. It takes a baseline
// above 100 as 100, so a Corvo's flat level (F x flat + D at the chosen gain,
// in counts) must stay below 100, as the defaults keep it.

#include "util/InstUtils.h"

#include <array>
#include <cstdint>

class SimulatedTarget {
public:
    static constexpr int Channels = 8;
    static constexpr int Gains = 5;
    static constexpr int CountCeiling = 32767;

    // The curve of one channel: its top (counts at gain factor 1, above the
    // flat level), its decay length in cm and its flat level in counts.
    struct Curve {
        double peak = 9000;
        double decayCm = 2;
        double flat = 5;
    };

    // The four counts of one channel in one sample.
    struct Counts {
        int signal = 0;
        int background = 0;
        int reference = 0;
        int referenceBackground = 0;
    };

    // Defaults, the same for every channel: the curve above, gain factors
    // 1, 3, 10, 30, 100 for gains 1 to 5, dark signal 30 + 10 g and
    // background 20 + 5 g, fluorescence signal 20 g, reference 30000 with a
    // background of 1000, noise 1 count at every gain, 20 degrees C, the
    // target 5 cm from the face.
    explicit SimulatedTarget(::DeviceType deviceType);

    void SetDistance(double cm);
    double Distance() const { return m_distanceCm; }
    // Target away and face covered (true), or the target in front (false).
    void SetCovered(bool covered) { m_covered = covered; }
    bool Covered() const { return m_covered; }

    void SetCurve(int channel, const Curve& curve);
    void SetGainFactor(int channel, int gain, double factor);
    double GainFactor(int channel, int gain) const;
    void SetDarkLevels(int channel, int gain, double signal, double background);
    void SetFluorescenceSignal(int channel, int gain, double signal);
    void SetReference(int channel, double reference, double background);
    // The noise's standard deviation in counts, at every gain or at one.
    void SetNoise(double sd);
    void SetNoise(int gain, double sd);
    void SetSeed(uint64_t seed) { m_random = seed; }
    void SetTemperature(double celsius) { m_temperature = celsius; }
    double Temperature() const { return m_temperature; }

    // One sample's counts of a channel at a gain (draws noise).
    Counts Measure(int channel, int gain, bool fluorescing);

    // R_c(d), noise-free, in counts at gain factor 1.
    double Response(int channel, double cm) const;
    // The area the mu evaluation integrates, in units of the plotted curve:
    // F(c,g) / (Ref - RefK) times the weighted area of R above its flat
    // level from `fromCm` on (a Corvo plots its signal counts: no division).
    double MuCurveArea(int channel, int gain, double fromCm) const;
    // ln(I_0/I_k)/k of the channel's curve, k in 1/m.
    double SigmaExponent(int channel, double k) const;
    double Separation() const { return m_separation; }

private:
    struct Channel {
        Curve curve;
        double hmax = 1;
        std::array<double, Gains> factor{};
        std::array<double, Gains> dark{};
        std::array<double, Gains> background{};
        std::array<double, Gains> fluorescence{};
        double reference = 30000;
        double referenceBackground = 1000;
    };

    const Channel* Find(int channel) const;
    Channel* Find(int channel);
    double Shape(double cm, double decay) const; // h(d)
    double PathLength(double cm) const;          // u(d)
    double Noise(double sd);
    int Count(double value, double sd);

    const ::DeviceType m_deviceType;
    const double m_separation;
    const double m_farPath; // u15
    std::array<Channel, Channels> m_channels;
    std::array<double, Gains> m_noise{};
    double m_distanceCm = 5;
    bool m_covered = false;
    double m_temperature = 20;
    uint64_t m_random = 1;
};
