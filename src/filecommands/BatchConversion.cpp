/*
 * Loads a batch's calibration, converts its files one at a time by index, and lets the user choose
 * the calibration file. The caller owns the loaded calibration, while the job holds a plain
 * pointer to it.
 */
#include "filecommands/BatchConversion.h"

#include "calibration/CalibrationDataClass.h"
#include "util/FileDialogs.h"
#include "util/PathUtils.h"
#include "util/RememberedFolders.h"
#include "util/UserServices.h"

std::unique_ptr<CalibrationDataClass> LoadBatchCalibration(const QString& calFile, OperationResult& loaded)
{
    auto calibration = std::make_unique<CalibrationDataClass>();
    loaded = calibration->SetSourceFile(calFile);
    if (!loaded)
        return nullptr;
    calibration->UpdateSigmas();
    return calibration;
}

ConversionResult ConvertBatchFile(const BatchJob& job, int index, const CancellationToken& stop,
                                  const ConversionProgressSink& progress,
                                  const KeepStoppedOutput& keepStopped)
{
    // The two lists run in parallel: index must be valid in both, and outputs[index] belongs to
    // sources[index].
    const QString& source = job.sources.at(index);
    const QString& output = job.outputs.at(index);
    if (job.mode == BatchMode::Decimal)
        return ConvertRawToDecimal(source, output, stop, true, job.housekeeping, progress, keepStopped);
    // Every mode but Decimal comes here and dereferences job.calibration, so it must not be null.
    return ConvertRawToDat(source, output, *job.calibration, stop, true, progress,
                           WithoutDataLines::WriteHeader, keepStopped);
}

QString ChooseBatchCalibrationFile(const QString& initialPath, QObject* owner)
{
    // When the initial path's folder no longer exists, its file name is kept and looked for under
    // OpenCalPath.
    const QString start =
        DirExists(GetFolder(initialPath)) ? initialPath : OpenCalPath + GetFileName(initialPath);
    QString chosen;
    if (!OpenFileDialog(owner, start, chosen, QStringLiteral("Select Calibration File"), DialogCalibration))
        return QString();
    return chosen;
}
