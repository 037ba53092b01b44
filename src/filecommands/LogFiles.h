#pragma once
// A window's raw and calibrated logs: opening them with their headers,
// saving copies under the names the user chose, and closing them.
//
// The logs are always written into temporary files of the window's own
// ("untitled" + instance number + slot + ".raw"/".dat" in the program's
// temporary folder); the names the user chooses only ever receive copies.
// Save copies each log to its final name as the one writer of files at a
// name the user chose writes (UserFileWriter.h): a file replaced whole stays
// whole when the Save fails; the logs stay open
// throughout, so nothing that arrives meanwhile is lost. A temporary log is
// deleted only when the close was forced or the user said not to save it.

#include "filecommands/FileCopy.h"

#include <QString>
#include <cstdint>

class LogFile;
class WindowContext;
struct InstrumentIdentity;

// The temporary names of a window's logs.
QString RawTempFileName(int slot);
QString DatTempFileName(int slot);
// The same for the copy of the program with that instance number whose
// temporary folder is folder (ending in "/").
QString RawTempFileName(const QString& folder, int instanceNumber, int slot);
QString DatTempFileName(const QString& folder, int instanceNumber, int slot);

// Writes the raw-file header (RawFileHeader.h) of the window to an open
// file; fileType is "raw" or "rmu".
void WriteRawHeader(WindowContext& window, LogFile& file, const QString& fileType);

// Starts new logs for the window: a raw log of that type ("raw", "rmu", or ""
// for none) and, when writeDat, a calibrated log. The previous logs are
// closed first (CloseDataFiles, which may ask); -1 when the user cancelled
// that, 0 when a log asked for could not be opened (which is reported; the
// other one is open), else 1.
int32_t OpenDataFiles(WindowContext& window, const QString& rawFileType, bool writeDat);

// Closes the window's logs and ends the showing of a loaded file. Unless
// forced, asks first when unsaved data would be lost or the sensor is
// sending; -1 when the user cancelled (or a Save asked for failed), else 1.
int32_t CloseDataFiles(WindowContext& window, bool force);

// Save: while the logs are untitled this is Save As; else the logs are
// copied to their names. 1 when every copy succeeded, -1 otherwise (each
// failure is reported to the user).
int32_t SaveFileMenuCommand(WindowContext& window);
// Copies the open logs to their final names (Save As calls it once the names
// are chosen); 1 or -1 as above.
int32_t SaveLogFiles(WindowContext& window);
// Which of the open named logs could not be copied to their names (each
// failure told to the user).
struct LogCopyFailures {
    bool raw = false;
    bool dat = false;
    bool any() const { return raw || dat; }
};
LogCopyFailures CopyNamedLogs(WindowContext& window);

// The save-failure notice's text (file names without their folder): the
// error number and its cause, or the refusal of a name that is no file, and
// where the data are kept meanwhile.
QString SaveFileErrorText(const CopyFailure& failure, const QString& destFile, const QString& tempFile);
// Shown through the window's save-failure notice, or as an error message
// when it has none.
void SaveFileErrorDialog(WindowContext& window, const CopyFailure& failure, const QString& destFile,
                         const QString& tempFile);

// Another sensor than the one whose data the window holds is connecting in
// the window (instrument/connection/SensorChange.h): the logs are closed as
// CloseDataFiles closes them, asking only about their unsaved data (named as
// their sensor's), the file shown is no longer shown, the chart is emptied
// and the window's companions are told (EarlierSensorDataClosed). The
// window's model stays the new sensor's. -1 when the user kept the data,
// which then stay as they were; else 1. When the window's port, open as the
// user was asked, went before the answer (and a Save asked for is done), the
// new sensor takes nothing over: nothing is closed and the result is 0, the
// logs open as they were or as the Save left them.
int32_t CloseEarlierSensorData(WindowContext& window);

// The Close command of the window (menu item, the chart's "X" button, the
// terminal): CloseDataFiles, not forced. Nothing while the window is loading
// a file.
void CloseFileCommand(WindowContext& window);
