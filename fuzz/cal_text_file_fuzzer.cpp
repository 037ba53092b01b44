// A whole calibration text file: loaded through SourceFile, as the program
// loads a ".cal" or ".ini" file, and probed for its device type and serial.
#include "FuzzSupport.h"
#include "calibration/CalFileReader.h"
#include "calibration/CalibrationDataClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = WriteFuzzFile(QStringLiteral("fuzz.cal"), data, size);
    CalibrationDataClass cal;
    cal.SetSourceFile(path);
    QString serial;
    OperationResult opened;
    GetCalFileDeviceType(path, serial, opened);
    return 0;
}
