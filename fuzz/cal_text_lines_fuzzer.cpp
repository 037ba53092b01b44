// Calibration text line by line, as the sensors' calibration texts arrive over
// the serial link: each line goes to ParseLineIntoCalClass with the heading
// carried from line to line. The first byte picks the device type the
// calibration has before the first line.
#include "FuzzSupport.h"
#include "calibration/CalibrationDataClass.h"
#include "util/InstUtils.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    CalibrationDataClass cal;
    cal.DeviceType = DeviceTypeFromCode(data[0] % (DeviceTypeCode(DeviceUnmatched) + 1));
    QString heading;
    ForEachLine(Latin1Text(data + 1, size - 1),
                [&](QStringView line) { cal.ParseLineIntoCalClass(line.toString(), heading); });
    try {
        cal.CheckAndUpdateAll();
    } catch (const std::exception&) {
        // Documented: a derived value that cannot be computed raises; loaders keep the values read.
    }
    return 0;
}
