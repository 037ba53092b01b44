#pragma once
// Runs the conversions of a batch side by side on worker threads, one file per
// thread at a time, and hands each file's outcome back on the calling thread
// in list order, as soon as that file and every file before it are done.
// The calling thread keeps running its events meanwhile (a nested event
// loop), so every window's tick goes on. Stop ends every running conversion,
// which keeps what it has converted, and starts no further file.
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

// Converts file `index` of the batch. On a worker thread it must not reach a
// window: it reports through the sink and returns its status and message.
using BatchFileConverter = std::function<ConversionResult(int index, const CancellationToken& stop,
                                                          const ConversionProgressSink& progress)>;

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
// converted, the names of (the first three of) those that were not, and how
// many a stop left unfinished. "3 files converted."; "1 of 3 files converted.
// Not converted: a.raw, b.raw."
QString BatchSummaryText(int converted, const QStringList& notConverted, int notStarted);

// The worker threads a batch uses: one per core.
int DefaultBatchThreads();

// Converts files 0 to count - 1 with up to `threads` at a time. With one
// thread the files are converted on the calling thread, one after the other,
// with the converter letting pending events run. Returns once every file's
// outcome has been handed over.
void RunBatch(int count, int threads, const BatchFileConverter& convert, const CancellationToken& stop,
              const BatchEvents& events);
