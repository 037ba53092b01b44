/*
 * Works out, before a batch converts anything, whether its folders and calibration file can be
 * used, where each output goes and which outputs meet existing files. CheckBatchInputs stops at
 * the first refusal. CountBatchSelection takes each output path from BatchOutputPath, so its
 * counts hold for the naming rule set there, and the last two functions word those counts for the
 * user. No state is kept between calls.
 */
#include "filecommands/BatchPlan.h"

#include "calibration/CalFileReader.h"
#include "util/ConversionUtils.h"
#include "util/PathUtils.h"
#include "util/SameFile.h"

#include <QFileInfo>

QString BatchExtension(BatchMode mode)
{
    return mode == BatchMode::Calibrated ? QStringLiteral(".dat") : QStringLiteral(".dec");
}

QString BatchOutputPath(const QString& destinationFolder, const QString& fileName, BatchMode mode)
{
    return AddBackslash(destinationFolder) + GetBaseName(fileName) + BatchExtension(mode);
}

std::optional<BatchInputProblem> CheckBatchInputs(const QString& sourceFolder,
                                                  const QString& destinationFolder, const QString& calFile,
                                                  BatchMode mode)
{
    if (!DirExists(sourceFolder)) {
        return BatchInputProblem{
            QStringLiteral("Cannot proceed, because the source directory does not exists."),
            BatchField::Source, true};
    }
    if (!DirExists(destinationFolder)) {
        return BatchInputProblem{
            QStringLiteral("Cannot proceed, because the desination directory does not exists."),
            BatchField::Destination, true};
    }
    // Decimal mode returns before the calibration checks, so an empty or unreadable calFile is no
    // obstacle there.
    if (mode == BatchMode::Decimal)
        return std::nullopt;
    // An empty path gets its own message, and selectText is false because the box holds no text to
    // select.
    if (calFile.isEmpty()) {
        return BatchInputProblem{QStringLiteral("Cannot proceed, because no calibration file is specified."),
                                 BatchField::CalFile, false};
    }
    QString serial;
    OperationResult opened;
    // Only the type decides; the serial number is filled in but not used. The message from opening
    // the file travels along as the reason.
    if (GetCalFileDeviceType(calFile, serial, opened) == DeviceUnknown) {
        return BatchInputProblem{
            QStringLiteral("Cannot proceed, because the specified calibration file does not "
                           "exist or is of an unknown type."),
            BatchField::CalFile, true, opened.message};
    }
    return std::nullopt;
}

BatchSelectionCount CountBatchSelection(const QString& sourceFolder, const QString& destinationFolder,
                                        const QStringList& selectedFiles, BatchMode mode)
{
    BatchSelectionCount count;
    for (const QString& name : selectedFiles) {
        ++count.selected;
        const QString output = BatchOutputPath(destinationFolder, name, mode);
        // This test must come first: a file that is its own output exists as well and would
        // otherwise count as overwriting. In calibrated mode run.dat gives run.dat, which is the
        // same file when both folders are the same.
        if (IsSameFile(AddBackslash(sourceFolder) + name, output))
            count.intoThemselves << name;
        else if (QFileInfo(output).isFile())
            ++count.overwriting;
    }
    return count;
}

QString OverwriteQuestion(int overwriting, int selected)
{
    return DoubleToText(overwriting) + QStringLiteral(" of the ") + DoubleToText(selected) +
           QStringLiteral(" files you selected will overwrite existing data files. ") +
           QStringLiteral("Do you wish to overwrite them?");
}

QString IntoThemselvesMessage(const QStringList& files, BatchMode mode)
{
    return QStringLiteral("These files were not converted, because each would be replaced by its own ") +
           BatchExtension(mode) + QStringLiteral(" output: ") + files.join(QStringLiteral(", "));
}
