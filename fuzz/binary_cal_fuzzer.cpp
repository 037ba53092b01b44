// A Corvo calibration image file: read into a calibration and probed for its
// device type and serial; an image that was read is written back as the
// program writes the image it sends to a sensor.
#include "FuzzSupport.h"
#include "calibration/BinaryCalImage.h"
#include "calibration/CalFileReader.h"
#include "calibration/CalibrationDataClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = WriteFuzzFile(QStringLiteral("fuzz.bin"), data, size);
    QString serial;
    OperationResult opened;
    GetCalFileDeviceType(path, serial, opened);
    CalibrationDataClass cal;
    if (LoadBinaryCalFile(path, cal))
        SaveBinaryCalFile(cal, FuzzSandbox() + QStringLiteral("/written.bin"));
    return 0;
}
