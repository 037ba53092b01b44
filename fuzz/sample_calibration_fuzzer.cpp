// Sensor lines decoded and calibrated with a fixed calibration of each model
// (the test fixtures), as a window or a conversion calibrates them. The first
// byte picks the pair of calibration and window device type among the pairs
// the program lets meet: the same model, the x-Corvo with any Corvo, the
// Fathra-2 with the Nerio-2, and a calibration or window of unknown type with
// anything. One calibrated record is reused from line to line, as a window
// reuses its own; every sample of the window's family calibrated into it must
// come out exactly as in a fresh record, so no value of an earlier sample is
// ever left in a field. (A sample of another family, such as an "*A" line in a
// Lumivane file, is calibrated by its own family's routine into fields the
// window's family leaves alone; the check ends at the first such sample.)
#include "FuzzSupport.h"
#include "calibration/CalibrationDataClass.h"
#include "datafiles/DataFileProbes.h"
#include "processing/CalibratedSample.h"
#include "processing/LineDecoder.h"
#include "processing/RawSample.h"
#include "processing/SampleCalibration.h"
#include "util/InstUtils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Pairing {
    std::shared_ptr<const CalibrationDataClass> calibration;
    DeviceType deviceType;
};

std::shared_ptr<CalibrationDataClass> LoadFixture(const QString& name)
{
    auto cal = std::make_shared<CalibrationDataClass>();
    const QString path = FuzzFixturePath(QStringLiteral("cal/") + name + QStringLiteral(".cal"));
    cal->SetSourceFile(path);
    if (cal->SourceFile() != path) {
        std::fprintf(stderr, "cannot load the calibration fixture %s\n", qPrintable(path));
        std::abort();
    }
    return cal;
}

// Bit for bit, so that a NaN equals itself.
template <typename T> bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T, size_t N> bool SameBits(const std::array<T, N>& a, const std::array<T, N>& b)
{
    for (size_t i = 0; i < N; ++i) {
        if (!SameBits(a[i], b[i]))
            return false;
    }
    return true;
}

bool SameSample(const CalibratedSample& a, const CalibratedSample& b)
{
    return SameBits(a.Depth, b.Depth) && SameBits(a.Temp, b.Temp) && SameBits(a.Voltage, b.Voltage) &&
           SameBits(a.Time, b.Time) && SameBits(a.RelTime, b.RelTime) && a.ChannelValid == b.ChannelValid &&
           SameBits(a.bb, b.bb) && SameBits(a.bbSigma, b.bbSigma) && SameBits(a.beta, b.beta) &&
           SameBits(a.betaSigma, b.betaSigma) && SameBits(a.SigmaFactor, b.SigmaFactor) &&
           SameBits(a.Tr, b.Tr) && SameBits(a.K, b.K) && SameBits(a.Attenuation, b.Attenuation);
}

bool OfWindowFamily(QStringView line, DeviceType windowType)
{
    RawSample raw{};
    DecodeDataLine(line, windowType, raw);
    return FamilyOf(raw.DeviceType) == FamilyOf(windowType);
}

std::vector<Pairing> BuildPairings()
{
    const char* const fixtures[] = {"lumivane6", "lumivane4", "lumivane2", "acorvo", "ccorvo", "xcorvo",
                                    "fathra2",   "nerio2",    "nerio4",    "nerio6", "nerio8"};
    std::vector<std::shared_ptr<CalibrationDataClass>> calibrations;
    for (const char* name : fixtures)
        calibrations.push_back(LoadFixture(QString::fromLatin1(name)));
    // A calibration file may name no known model; it is then used with any data.
    for (const char* name : {"lumivane6", "acorvo", "nerio8"}) {
        auto unknown = LoadFixture(QString::fromLatin1(name));
        unknown->DeviceType = DeviceUnknown;
        calibrations.push_back(unknown);
    }
    std::vector<Pairing> pairings;
    for (const auto& cal : calibrations) {
        for (int32_t code = 0; code <= DeviceTypeCode(DeviceUnmatched); ++code) {
            if (DeviceTypesMatch(DeviceTypeFromCode(code), cal->DeviceType))
                pairings.push_back({cal, DeviceTypeFromCode(code)});
        }
    }
    return pairings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<Pairing> pairings = BuildPairings();
    if (size == 0)
        return 0;
    const Pairing& pairing = pairings[data[0] % pairings.size()];
    CalibratedSample out{};
    bool onlyWindowFamily = true;
    ForEachLine(Latin1Text(data + 1, size - 1), [&](QStringView line) {
        if (!DecodeAndCalibrateLine(line, *pairing.calibration, out, pairing.deviceType))
            return;
        onlyWindowFamily = onlyWindowFamily && OfWindowFamily(line, pairing.deviceType);
        if (!onlyWindowFamily)
            return;
        CalibratedSample fresh{};
        DecodeAndCalibrateLine(line, *pairing.calibration, fresh, pairing.deviceType);
        if (!SameSample(out, fresh)) {
            std::fprintf(stderr, "a value of an earlier sample was left in the record\n");
            std::abort();
        }
    });
    return 0;
}
