#include "instrument/WindowCalibration.h"

#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "util/PathUtils.h"

OperationResult LoadCalFileForWindow(const QString& path, WindowContext& window, bool setType)
{
    InstrumentRecord& record = window.Record;
    if (!FileExists(path)) {
        record.Instrument.DeviceType = DeviceUnknown;
        window.View().SetUpChart();
        return OperationResult::Failed(QString());
    }
    // Read into an object of its own first: a file that cannot be read or
    // holds no calibration must not leave the window's calibration cleared.
    CalibrationDataClass loaded;
    if (OperationResult read = loaded.SetSourceFile(path); !read)
        return read;
    CalibrationDataClass& calibration = EnsureCalibration(record);
    calibration.Copy(loaded);
    calibration.Changed = 0; // Copy keeps the holder's change bits; a load has none
    CalFile = path;
    if (setType) {
        record.Instrument.DeviceType = calibration.DeviceType;
        record.CalLoaded = true;
        window.View().SetUpChart();
    }
    window.View().EnableCalibrationItems(true);
    window.View().ShowCalSource();
    return {};
}

OperationResult SaveCalibrationFile(WindowContext& window, CalibrationDataClass& calibration,
                                    const QString& path)
{
    OperationResult saved = calibration.SaveAsFile(path);
    if (saved)
        window.View().ShowCalSource();
    return saved;
}
