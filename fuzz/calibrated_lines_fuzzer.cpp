// Sensor lines calibrated with a calibration file that is itself fuzzed, as
// the command line converts a raw file with whatever calibration file the user
// names. The input is the calibration text, a NUL byte and the lines; every
// sample calibrated is written as a data-file line, so values that a strange
// calibration makes (infinite, not a number, beyond single precision) reach
// the number writer.
#include "FuzzSupport.h"
#include "calibration/CalibrationDataClass.h"
#include "datafiles/DatFileWriter.h"
#include "processing/CalibratedSample.h"
#include "processing/SampleCalibration.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* separator = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    if (!separator)
        return 0;
    const size_t calSize = static_cast<size_t>(separator - data);
    const QString path = WriteFuzzFile(QStringLiteral("fuzz.cal"), data, calSize);
    CalibrationDataClass cal;
    cal.SetSourceFile(path);
    if (cal.SourceFile() != path)
        return 0;
    CalibratedSample out{};
    QByteArray text;
    ForEachLine(Latin1Text(separator + 1, size - calSize - 1), [&](QStringView line) {
        if (DecodeAndCalibrateLine(line, cal, out, cal.DeviceType))
            AppendDatLine(text, out, cal.DeviceType, true);
    });
    return 0;
}
