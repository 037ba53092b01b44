// A raw file converted into a calibrated data file and a decimal file, as the
// command line and the batch conversion convert it. The first byte picks the
// calibration (a fixture of each model, bits as a number modulo 11), whether
// the data file holds beta (bit 6) and whether the decimal file holds the
// housekeeping values (bit 7); the rest is the raw file.
#include "FuzzSupport.h"
#include "calibration/CalibrationDataClass.h"
#include "datafiles/RawConverter.h"
#include "optics/ProcessingParams.h"
#include "util/UserServices.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<CalibrationDataClass>> LoadCalibrations()
{
    std::vector<std::unique_ptr<CalibrationDataClass>> calibrations;
    for (const char* name : {"lumivane6", "lumivane4", "lumivane2", "acorvo", "ccorvo", "xcorvo", "fathra2",
                             "nerio2", "nerio4", "nerio6", "nerio8"}) {
        auto cal = std::make_unique<CalibrationDataClass>();
        const QString path = FuzzFixturePath(QStringLiteral("cal/%1.cal").arg(QLatin1String(name)));
        cal->SetSourceFile(path);
        if (cal->SourceFile() != path) {
            std::fprintf(stderr, "cannot load the calibration fixture %s\n", qPrintable(path));
            std::abort();
        }
        calibrations.push_back(std::move(cal));
    }
    return calibrations;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto calibrations = LoadCalibrations();
    static const QString datPath = FuzzSandbox() + QStringLiteral("/fuzz.dat");
    static const QString decPath = FuzzSandbox() + QStringLiteral("/fuzz.dec");
    if (size == 0)
        return 0;
    const QString rawPath = WriteFuzzFile(QStringLiteral("fuzz.raw"), data + 1, size - 1);
    const CalibrationDataClass& calibration = *calibrations[data[0] % calibrations.size()];
    CurrentBbPrefs.IncludeBetaInDatFiles = (data[0] & 0x40) != 0;
    ConvertRawToDat(rawPath, datPath, calibration, CancellationToken(), false);
    ConvertRawToDecimal(rawPath, decPath, CancellationToken(), false, (data[0] & 0x80) != 0);
    return 0;
}
