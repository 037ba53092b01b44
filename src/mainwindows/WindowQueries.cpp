#include "mainwindows/WindowQueries.h"

#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"

int16_t WindowDataSource(const WindowContext& window)
{
    const LogFileSet& files = window.Record.Files;
    if (!files.LoadedDatFile.isEmpty())
        return SourceDatFile;
    if (!files.LoadedRawFile.isEmpty())
        return SourceRawFile;
    return SourceLive;
}

QString WindowDataName(const WindowContext& window)
{
    const InstrumentRecord& record = window.Record;
    if (!record.Files.LoadedDatFile.isEmpty())
        return record.Files.LoadedDatFile;
    if (!record.Files.LoadedRawFile.isEmpty())
        return record.Files.LoadedRawFile;
    if (!record.Files.Untitled && !window.OnPort.IsOwnSensor())
        return QString();
    // Open logs are named after the sensor whose data they hold, also while
    // another sensor connecting in their window asks for them to be saved.
    if (LogsOpen(record.Files))
        return SensorOfLogs(record).Serial;
    return record.Instrument.Serial;
}

QString CalibrationSourceText(WindowContext& window)
{
    switch (CalibrationSourceKind(window)) {
    case CalSourceDatFile:
        return QStringLiteral("as stored in .dat file");
    case CalSourceFile:
        return window.Record.Calibration->SourceFile();
    case CalSourceInstrument:
        // Without its copy the calibration lives only in the sensor and the
        // window: the label must not read as if it were kept.
        if (window.Record.CalCopyFailed)
            return QStringLiteral("from instrument (no copy kept)");
        return QStringLiteral("from instrument");
    default:
        return QString();
    }
}

int16_t CalibrationSourceKind(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    if (!record.Files.LoadedDatFile.isEmpty())
        return CalSourceDatFile;
    if (!EnsureCalibration(record).SourceFile().isEmpty())
        return CalSourceFile;
    // Read out of the sensor on the port: the window's, or one whose
    // connection completes with the calibration it just sent.
    if (window.OnPort.SensorOnPort())
        return CalSourceInstrument;
    return CalSourceNone;
}

DeviceType GetWindowDeviceType(WindowContext& window)
{
    InstrumentRecord& record = window.Record;
    if (!record.Files.LoadedRawFile.isEmpty() || !record.Files.LoadedDatFile.isEmpty())
        return record.Files.LoadedInstrument.DeviceType;
    if (!window.OnPort.IsOwnSensor())
        return DeviceUnknown;
    return EnsureCalibration(record).DeviceType;
}
