// Sensor lines decoded and calibrated with a fixed calibration of each model
// (the test fixtures), as a window or a conversion calibrates them. The first
// byte picks the pair of calibration and window device type among the pairs
// the program lets meet: the same model, the x-Corvo with any Corvo, the
// Fathra-2 with the Nerio-2, and a calibration or window of unknown type with
// anything. One calibrated record is reused from line to line, as a window
// reuses its own.
#include "FuzzSupport.h"
#include "calibration/CalibrationDataClass.h"
#include "processing/CalibratedSample.h"
#include "processing/SampleCalibration.h"
#include "util/DataFileProbes.h"
#include "util/InstUtils.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Pairing {
    std::shared_ptr<const CalibrationDataClass> calibration;
    int32_t deviceType;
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
        for (int32_t type = DeviceLumivane6; type <= DeviceUnmatched; ++type) {
            if (DeviceTypesMatch(type, cal->DeviceType))
                pairings.push_back({cal, type});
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
    ForEachLine(Latin1Text(data + 1, size - 1), [&](QStringView line) {
        DecodeAndCalibrateLine(line, *pairing.calibration, out, pairing.deviceType);
    });
    return 0;
}
