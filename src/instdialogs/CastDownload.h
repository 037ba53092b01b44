#pragma once
// Downloading casts from the sensor's memory into files: for each cast a
// raw file (the header, then every byte the sensor sends, as received) and,
// when asked and a calibration is loaded, a calibrated file the window's
// tick fills line by line.
//
// A cast is downloaded only when it ended with its end marker and both its
// files were written whole; anything else (Stop, a hang-up, 30 s without a
// byte, no end marker, a failed write) ends the download with the files
// closed and holding what arrived, and says so. A cast's two files are both
// opened before either is emptied, and a cast whose files failed already (at
// their headers) is not asked for. Every way out runs the same
// end: the sensor is told to stop sending, the window leaves download mode
// and its sensor counts as stopped.

#include "util/CancellationToken.h"
#include "util/OperationResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class WindowContext;
struct InstrumentRecord;

namespace DownloadLimits {
inline constexpr int OutputMs = 30000;
// A sensor that sends nothing for this long has stopped sending the cast.
inline constexpr int64_t SilenceMs = 30000;
inline constexpr int QuietInputMs = 10000;
// The status line and the progress move after more than this many lines.
inline constexpr int32_t ShownLineStep = 10;
inline constexpr int64_t FirstRemainingTimeMs = 10000;
inline constexpr int64_t RemainingTimeRefreshMs = 1000;
} // namespace DownloadLimits

struct CastToDownload {
    int item = 0;
    int16_t number = 0;
    int32_t expected = 0; // the directory's count of data lines
};

struct DownloadRequest {
    QString base; // the files' names start with it
    bool datFiles = true;
    QList<CastToDownload> casts; // only casts with a number
};

struct DownloadSteps {
    std::function<void(const QString&)> status;
    std::function<void(int value, int maximum)> progress;
    std::function<void(const QString&)> timeText;
    std::function<void(int item)> downloaded; // the cast is in its files
};

struct DownloadOutcome {
    // "Transfer Complete", "Transfer Cancelled", "Transfer Failed", or "No
    // Cast Selected" when there was none to download: the status line at the
    // end.
    QString status;
    // What went wrong (or why only raw files were written), for a message.
    OperationResult result;
    bool complete = false;
    // The files of the casts downloaded whole, and of the cast cut short.
    QStringList wholeFiles;
    QStringList cutFiles;
};

// Refuses the request when one of its files (each cast's raw file and, when
// asked and a calibration is loaded, its calibrated file) would not be
// written, as the one writer of files at a name the user chose looks at a
// name (LookAtNameToWrite): a name that is, or links to, no file (a folder,
// a device, a named pipe, a socket, a loop of links), a file this user may
// not write, a new name in a folder this user may not write. The message
// names each refused file, one a line, in the words every writer uses.
OperationResult CheckCastFileNames(const DownloadRequest& request, const InstrumentRecord& record);

// Checks the names first (CheckCastFileNames): a refused request asks the
// sensor for nothing, writes nothing, and ends "Transfer Failed" with the
// refusal.
DownloadOutcome DownloadCasts(WindowContext& window, const DownloadRequest& request,
                              const CancellationToken& stop, const DownloadSteps& steps);
