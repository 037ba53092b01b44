#pragma once
// The batch dialog's conversion of its selected files: the calibration the
// batch uses, and the conversion of one file of the batch.

#include "filecommands/BatchPlan.h"
#include "filecommands/BatchRunner.h"
#include "util/OperationResult.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CalibrationDataClass;

// Loads the calibration file for a batch into a calibration of its own (which
// makes it the program's last calibration file) and brings its sigma values up
// to date; nullptr when it cannot be loaded, with loaded failed and the reason
// for the caller to show.
std::unique_ptr<CalibrationDataClass> LoadBatchCalibration(const QString& calFile, OperationResult& loaded);

// One batch: the mode, its calibration (calibrated mode only; it must outlive
// the batch and is only read), whether decimal files hold housekeeping values,
// and each file's source and output.
struct BatchJob {
    BatchMode mode = BatchMode::Calibrated;
    const CalibrationDataClass* calibration = nullptr;
    bool housekeeping = true;
    QStringList sources;
    QStringList outputs;
};

// Converts file `index` of the job; safe to run for several files at once.
// Pending events run during the conversion only on the user-interface thread.
ConversionResult ConvertBatchFile(const BatchJob& job, int index, const CancellationToken& stop,
                                  const ConversionProgressSink& progress,
                                  const KeepStoppedOutput& keepStopped);

// The conversion of one file of a job, as ConvertBatchFile does it.
using JobFileConversion = std::function<ConversionResult(
    const BatchJob& job, int index, const CancellationToken& stop, const ConversionProgressSink& progress,
    const KeepStoppedOutput& keepStopped)>;

// The file choice behind the calibration button: the open dialog titled
// "Select Calibration File" for calibration files, starting at the given
// path. Returns the chosen file and remembers its folder as the calibration
// folder, or "" when the user cancels.
QString ChooseBatchCalibrationFile(const QString& initialPath, QObject* owner);
