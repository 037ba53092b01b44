// A raw file converted into a calibrated data file and a decimal file, as the
// command line and the batch conversion convert it. The first byte picks the
// calibration (a fixture of each model, bits as a number modulo 11), whether
// the data file holds beta (bit 6) and whether the decimal file holds the
// housekeeping values (bit 7); the rest is the raw file.
#include "FuzzFixtures.h"
#include "FuzzSupport.h"
#include "calibration/CalibrationDataClass.h"
#include "datafiles/RawConverter.h"
#include "optics/ProcessingParams.h"
#include "util/UserServices.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto calibrations = LoadFixtureCalibrations();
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
