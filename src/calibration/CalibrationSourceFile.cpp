// Loading a calibration through its SourceFile property. Kept apart so that
// the text file reader, which provides LoadFromFile, is linked in only where
// calibrations are loaded.

#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"

OperationResult CalibrationDataClass::SetSourceFile(const QString& path)
{
    OperationResult loaded = LoadFromFile(path);
    if (!loaded)
        return loaded;
    m_sourceFile = path;
    CalFile = path;
    return loaded;
}
