// Loading a calibration through its SourceFile property. Kept apart so that
// the text file reader, which provides LoadFromFile, is linked in only where
// calibrations are loaded.

#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"

void CalibrationDataClass::SetSourceFile(const QString& path)
{
    if (!LoadFromFile(path))
        return;
    m_sourceFile = path;
    CalFile = path;
}
