#pragma once
// Runs the conversions of a batch side by side on worker threads, one file per
// thread at a time, and hands each file's outcome back on the calling thread
// in list order, as soon as that file and every file before it are done.
// The calling thread keeps running its events meanwhile (a nested event
// loop), so every window's tick goes on. Stop ends every running conversion
// and starts no further file, and the folder is left as converting one file
// after the other would leave it: files finished before Stop stay; the first
// file of the list that Stop left unfinished keeps its header and the lines
// converted before Stop; every other conversion that Stop ended is thrown
// away, so an earlier output of its name stays whole and no new file is left.
//
// Every conversion runs under copies of the processing parameters taken when
// the batch started, whichever thread it runs on.

#include "datafiles/RawConverter.h"
#include "util/CancellationToken.h"

#include <QString>
#include <QStringList>
#include <functional>

// How one file of the batch ended.
struct BatchFileOutcome {
    bool started = false; // false: the batch was stopped before its turn
    ConversionResult result;
};

// What became of a file of the batch.
enum class BatchFileEnd {
    Converted,          // whole
    Failed,             // not converted, for the reason its message gives
    CutShort,           // stopped; its output holds the lines converted before Stop
    StoppedUnconverted, // not started, or its output thrown away: the folder is as it was
};
BatchFileEnd EndOf(const BatchFileOutcome& outcome);

// Converts file `index` of the batch. On a worker thread it must not reach a
// window: it reports through the sink and returns its status and message. A
// conversion that stop ends asks keepStopped whether to keep what it has.
using IndexedFileConversion = std::function<ConversionResult(int index, const CancellationToken& stop,
                                                             const ConversionProgressSink& progress,
                                                             const KeepStoppedOutput& keepStopped)>;

// What the batch tells its caller, always on the calling thread.
struct BatchEvents {
    // The file the batch is at: the first one not yet done.
    std::function<void(int index)> atFile;
    // The whole batch's progress, 0 to ConversionProgressMaximum.
    std::function<void(int value)> progress;
    // A file's outcome, in list order.
    std::function<void(int index, const BatchFileOutcome& outcome)> finished;
};

// What a finished batch says in its dialog: how many of the files were
// converted, the names of (the first three of) those that were not, the
// output that a stop cut short ("" for none), how many files a stop left
// unconverted (not started, or their output thrown away), whose outputs are
// as they were, and the names of (the first three of) the converted files
// whose last line had no line end and was left out. "3 files converted.";
// "1 of 3 files converted.  Not converted: a.raw, b.raw."; "1 of 4 files
// converted.  b.dat holds only the lines converted before Stop.  Stop left 2
// of them unconverted."; "2 files converted.  The last line of c.raw had no
// line end and was left out."
QString BatchSummaryText(int converted, const QStringList& notConverted, const QString& cutShort,
                         int stoppedUnconverted, const QStringList& lastLineLeftOut = {});

// Counts the files of a batch as their outcomes come, for its summary.
struct BatchTally {
    int converted = 0;
    QStringList notConverted; // the names of their source files
    QString cutShort;         // the name of the output a stop cut short
    int stoppedUnconverted = 0;
    QStringList lastLineLeftOut; // source files converted without their last line

    // Counts a file with its source and output paths; returns how it ended.
    BatchFileEnd Add(const BatchFileOutcome& outcome, const QString& source, const QString& output);
    QString Summary() const
    {
        return BatchSummaryText(converted, notConverted, cutShort, stoppedUnconverted, lastLineLeftOut);
    }
};

// The worker threads a batch uses: one per core.
int DefaultBatchThreads();

// Converts files 0 to count - 1 with up to `threads` at a time. With one
// thread the files are converted on the calling thread, one after the other,
// with the converter letting pending events run. Returns once every file's
// outcome has been handed over.
void RunBatch(int count, int threads, const IndexedFileConversion& convert, const CancellationToken& stop,
              const BatchEvents& events);
