#include "instrument/WindowCalibration.h"

#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "util/PathUtils.h"
#include "util/ProgramFolders.h"

namespace {

// The copy of a calibration read from a sensor; a failure says which file it
// is and why it could not be written.
OperationResult KeepCalibrationCopy(CalibrationDataClass& calibration, const QString& path)
{
    OperationResult saved = OperationResult::Failed(InstanceFilesRefusal());
    if (saved.message.isEmpty())
        saved = calibration.SaveCopyToFile(path);
    if (saved)
        return saved;
    QString reason = saved.message;
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return OperationResult::Failed(
        QStringLiteral("The calibration read from the instrument could not be kept as ") + path +
        QStringLiteral(": ") + reason + u'.');
}

} // namespace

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

OperationResult KeepSensorCalibration(WindowContext& window, CalibrationDataClass read)
{
    InstrumentRecord& record = window.Record;
    const InstrumentIdentity& sensor = record.Instrument;
    read.SerialNum = sensor.Serial;
    read.Label = CalibrationLabelFromId(sensor.ID);
    read.ConfigStr = sensor.Config;
    CalibrationDataClass& calibration = EnsureCalibration(record);
    calibration.Copy(read);
    calibration.Changed = 0; // what the sensor holds, nothing to save
    record.CalLoaded = true;
    // Each window keeps a copy of its own, named as its logs are, so that
    // its headers never name another window's sensor's calibration.
    const QString copy = GetTempFolder() + QStringLiteral("temp") + QString::number(InstanceNumber) +
                         QString::number(window.Slot()) + QStringLiteral(".cal");
    const OperationResult saved = KeepCalibrationCopy(calibration, copy);
    record.CalCopyFailed = !saved;
    if (saved)
        CalFile = calibration.SavedFile();
    window.View().EnableCalibrationItems(true);
    window.View().ShowCalSource();
    return saved;
}

QString CalibrationLabelFromId(const QString& id)
{
    QString label = id;
    for (QChar& c : label) {
        if (c.unicode() < 32 || c == u',')
            c = u' ';
    }
    return label.replace(QLatin1String("//"), QLatin1String("  ")).trimmed();
}
