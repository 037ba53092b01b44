#pragma once
// What the batch dialog checks before it converts: the folders and the
// calibration file it was given, the output each selected file gets, and how
// many of those outputs would replace files already there.

#include <QString>
#include <QStringList>
#include <optional>

enum class BatchMode { Calibrated, Decimal };

// ".dat" or ".dec".
QString BatchExtension(BatchMode mode);
// The destination folder, the raw file's name without its last extension and
// the mode's extension: run.1.raw gives run.1.dat.
QString BatchOutputPath(const QString& destinationFolder, const QString& fileName, BatchMode mode);

// The text box the user is sent back to when an input is refused.
enum class BatchField { Source, Destination, CalFile };

struct BatchInputProblem {
    QString message;
    BatchField field;
    bool selectText; // the box's text is selected, so typing replaces it
    // Why the calibration file could not be read, told before message; "" when
    // there is nothing to tell.
    QString reason = QString();
};

// The first problem with the inputs, in the order the dialog checks them, or
// none when the batch can go ahead.
std::optional<BatchInputProblem> CheckBatchInputs(const QString& sourceFolder,
                                                  const QString& destinationFolder, const QString& calFile,
                                                  BatchMode mode);

// The selected files sorted out before anything is converted.
struct BatchSelectionCount {
    int selected = 0;
    // Outputs that are files already, or links to files, and would be
    // replaced. A name taken by a folder, a device, a named pipe or a socket
    // is no file to replace: its conversion is refused.
    int overwriting = 0;
    // Files whose output would be the file itself (a .dat in calibrated or a
    // .dec in decimal mode, converted into its own folder): they are never
    // converted, and do not count as overwriting.
    QStringList intoThemselves;
};
BatchSelectionCount CountBatchSelection(const QString& sourceFolder, const QString& destinationFolder,
                                        const QStringList& selectedFiles, BatchMode mode);

// "1 of the 3 files you selected will overwrite existing data files. Do you
// wish to overwrite them?"
QString OverwriteQuestion(int overwriting, int selected);
// Names the files that are left alone because their output would be themselves.
QString IntoThemselvesMessage(const QStringList& files, BatchMode mode);
