#pragma once
// The sectioned text header of a calibrated data file (".dat"): program
// version, creation time, sensor model and serial number, the calibration
// used, the processing parameters in force, the channel names and the column
// headings of the data lines. Readers find its lines by the key before "="
// and stop at "[Data]".

#include "util/ProgramVersion.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

class CalibrationDataClass;
class QIODevice;

// "CreationDate=" value: two-digit month, day and year, a blank and the time
// with two-digit hours (00 to 23), minutes and seconds, with the date and time
// separators of the regional settings (12/31/09 23:59:59).
QString CreationDateText(const QDateTime& now);

// The heading line of the data columns, "Time,Depth" and the columns of the
// calibration's model.
QString DatColumnHeadings(const CalibrationDataClass& calibration, bool includeBeta);

// Every header line, without line ends. dataSource is the converted raw file,
// or empty for a live log. Reads the processing parameters in use
// (SigmaParamsInUse, BbPrefsInUse) and the setting "App"/"UserHeader".
QStringList DatHeaderLines(const CalibrationDataClass& calibration, const QString& dataSource,
                           const QDateTime& now);

// The header lines, each ended by CR LF, as the file holds them.
QByteArray DatHeaderText(const CalibrationDataClass& calibration, const QString& dataSource,
                         const QDateTime& now);

// Writes the header, each line ended by CR LF, to an open file; nothing when
// file is null. False when the file refused the text.
bool WriteDatHeader(const CalibrationDataClass& calibration, const QString& dataSource, QIODevice* file);
