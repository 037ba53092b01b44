// The head of a raw or calibrated data file, as the batch conversion, the
// command line and the file loaders probe it for the sensor it came from.
#include "FuzzSupport.h"
#include "datafiles/DataFileProbes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = WriteFuzzFile(QStringLiteral("fuzz.raw"), data, size);
    QString fileType;
    InstrumentIdentity identity;
    ReadFileInstrumentInfo(path, fileType, identity);
    QString serial;
    ProbeFileType(path, fileType, serial);
    return 0;
}
