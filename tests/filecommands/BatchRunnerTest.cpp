/*
 * Runs RunBatch with small conversion lambdas in place of real files and checks its order of
 * delivery, its use of threads, stopping, failures and the parameters its workers see. RunBatch
 * calls the lambda with a file's index and reports through BatchEvents, whose callbacks a Recorder
 * stores; the tests read that record after RunBatch has returned. What the lambdas write is atomic
 * or guarded by a mutex, while the Recorder has no lock and relies on its callbacks coming on the
 * calling thread. The summary test at the end runs no batch and compares only text.
 */
#include "filecommands/BatchRunner.h"
#include "optics/ProcessingParams.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One call of finished. The thread is noted during the call, as it cannot be found out afterwards.
struct Delivery {
    int index;
    BatchFileOutcome outcome;
    bool onCallingThread;
};

struct Recorder {
    std::vector<Delivery> delivered;
    std::vector<int> atFiles;
    std::vector<int> progress;

    // The callbacks capture this, so the Recorder must stay alive and in place until the batch has
    // ended.
    BatchEvents Events()
    {
        BatchEvents events;
        events.atFile = [this](int index) { atFiles.push_back(index); };
        events.progress = [this](int value) { progress.push_back(value); };
        events.finished = [this](int index, const BatchFileOutcome& outcome) {
            // The application object's thread counts as the calling one, so a QCoreApplication
            // must exist.
            delivered.push_back({index, outcome, QThread::currentThread() == qApp->thread()});
        };
        return events;
    }
    std::vector<int> Indexes() const
    {
        std::vector<int> indexes;
        for (const Delivery& delivery : delivered)
            indexes.push_back(delivery.index);
        return indexes;
    }
};

// A successful result: error is left at its default, which is ConversionOk.
ConversionResult Done(const QString& message = QString())
{
    ConversionResult result;
    result.message = message;
    return result;
}

TEST(BatchRunnerTest, OutcomesArriveInListOrderOnTheCallingThreadWhateverOrderFilesFinishIn)
{
    // One thread, fewer threads than the six files, and more threads than files.
    for (const int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        std::atomic<int> running{0};
        std::atomic<int> mostAtOnce{0};
        Recorder recorder;
        const CancellationToken stop;
        RunBatch(
            6, threads,
            [&](int index, const CancellationToken&, const ConversionProgressSink& progress,
                const KeepStoppedOutput&) {
                const int now = ++running;
                // Raises mostAtOnce to now unless a higher value is already there. A failed
                // exchange puts the current value into seen: with now at 3 and another thread
                // storing 2 first, the loop tries again from 2; had that thread stored 4, it would
                // end.
                for (int seen = mostAtOnce; now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {
                }
                progress(ConversionProgressMaximum / 2);
                // The sleeps go from 90 ms for file 0 down to 15 ms for file 5, so with eight
                // threads the files end roughly in reverse order and RunBatch has to hold back the
                // early ones.
                std::this_thread::sleep_for((6 - index) * 15ms); // the first file finishes last
                --running;
                return Done(QStringLiteral("file %1").arg(index));
            },
            stop, recorder.Events());
        EXPECT_EQ(recorder.Indexes(), std::vector<int>({0, 1, 2, 3, 4, 5}));
        for (const Delivery& delivery : recorder.delivered) {
            EXPECT_TRUE(delivery.onCallingThread);
            EXPECT_TRUE(delivery.outcome.started);
            EXPECT_EQ(delivery.outcome.result.message, QStringLiteral("file %1").arg(delivery.index));
        }
        // Never more at once than threads; side by side when there are several
        // (how many exactly depends on how fast the threads start).
        EXPECT_LE(mostAtOnce.load(), threads);
        EXPECT_EQ(mostAtOnce.load() > 1, threads > 1);
        // front() below needs at least one entry.
        ASSERT_FALSE(recorder.atFiles.empty());
        EXPECT_EQ(recorder.atFiles.front(), 0);
        // is_sorted accepts equal neighbours, so an index or a progress value may be repeated but
        // may not go back.
        EXPECT_TRUE(std::is_sorted(recorder.atFiles.begin(), recorder.atFiles.end()));
        EXPECT_TRUE(std::is_sorted(recorder.progress.begin(), recorder.progress.end()));
    }
}

TEST(BatchRunnerTest, StopEndsEveryRunningConversionAndStartsNoOther)
{
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        std::atomic<int> started{0};
        Recorder recorder;
        const CancellationToken stop;
        // Each conversion runs until it is stopped (or, should Stop never
        // reach it, for ten seconds).
        const auto convert = [&](int, const CancellationToken& token, const ConversionProgressSink&,
                                 const KeepStoppedOutput&) {
            ++started;
            ConversionResult result;
            for (int waited = 0; waited < 10000 && !token.IsCancelled(); ++waited)
                std::this_thread::sleep_for(1ms);
            // Asks the token again, so that a conversion which merely ran out its ten seconds does
            // not count as stopped.
            result.stopped = token.IsCancelled();
            return result;
        };
        // Stop once as many files run as there are threads.
        QTimer stopper;
        // The timer fires from this thread's event loop, so with three threads the test also needs
        // RunBatch to keep handling events while its workers convert.
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            if (started == threads)
                stop.Cancel();
        });
        stopper.start(5);
        // One at a time runs on this thread, where no timer fires meanwhile.
        std::thread fallback;
        if (threads == 1) {
            fallback = std::thread([&] {
                // The wait has a limit, and Cancel follows in either case, so the join below
                // cannot hang on a batch that never starts.
                for (int waited = 0; waited < 60000 && started < 1; ++waited)
                    std::this_thread::sleep_for(1ms);
                stop.Cancel();
            });
        }
        const auto begun = std::chrono::steady_clock::now();
        RunBatch(5, threads, convert, stop, recorder.Events());
        // Joined before the assertions: ASSERT_EQ may leave the test, and destroying a thread that
        // is still joinable ends the program.
        if (fallback.joinable())
            fallback.join();
        // Half of the ten seconds an unstopped conversion takes, so passing means that the stop
        // reached the conversions.
        EXPECT_LT(std::chrono::steady_clock::now() - begun, 5s);
        EXPECT_EQ(started.load(), threads);
        // Files that never began are delivered too. With three threads, files 0 to 2 are started
        // and stopped, while 3 and 4 are stopped without having been started.
        ASSERT_EQ(recorder.Indexes(), std::vector<int>({0, 1, 2, 3, 4}));
        for (const Delivery& delivery : recorder.delivered) {
            EXPECT_TRUE(delivery.outcome.result.stopped) << delivery.index;
            EXPECT_EQ(delivery.outcome.started, delivery.index < threads) << delivery.index;
        }
    }
}

TEST(BatchRunnerTest, AConversionThatThrowsFailsAloneWithItsReason)
{
    Recorder recorder;
    RunBatch(
        3, 2,
        [](int index, const CancellationToken&, const ConversionProgressSink&, const KeepStoppedOutput&) {
            // An exception that left a worker thread would end the program, so RunBatch has to
            // catch it and turn its what() into the message of this one file.
            if (index == 1)
                throw std::runtime_error("disk on fire");
            return Done();
        },
        CancellationToken(), recorder.Events());
    ASSERT_EQ(recorder.Indexes(), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(recorder.delivered[0].outcome.result.error, ConversionOk);
    EXPECT_NE(recorder.delivered[1].outcome.result.error, ConversionOk);
    EXPECT_EQ(recorder.delivered[1].outcome.result.message, "disk on fire");
    EXPECT_EQ(recorder.delivered[2].outcome.result.error, ConversionOk);
}

TEST(BatchRunnerTest, WorkersUseTheParametersInForceWhenTheBatchStarted)
{
    // The parameters are global, so they are put back at the end; EXPECT_EQ does not leave the
    // test early, and that line is reached.
    const SigmaParams saved = CurrentSigmaParams;
    CurrentSigmaParams.p = 2.5;
    std::mutex mutex;
    std::vector<double> seen;
    Recorder recorder;
    BatchEvents events = recorder.Events();
    // The user confirms another value while the batch runs.
    events.atFile = [](int) { CurrentSigmaParams.p = 7.0; };
    RunBatch(
        4, 2,
        [&](int, const CancellationToken&, const ConversionProgressSink&, const KeepStoppedOutput&) {
            // Gives the change to 7.0 time to happen before the value is read.
            std::this_thread::sleep_for(20ms);
            const std::lock_guard lock(mutex);
            seen.push_back(SigmaParamsInUse().p);
            return Done();
        },
        CancellationToken(), events);
    // Round brackets make four elements of 2.5, one for each file; braces would make the two
    // elements 4 and 2.5.
    EXPECT_EQ(seen, std::vector<double>(4, 2.5));
    CurrentSigmaParams = saved;
}

TEST(BatchSummaryTest, SaysHowManyWereConvertedAndNamesAFewThatWereNot)
{
    // The total in the text is not passed but follows from the other values: 2 converted, 1
    // failed, 1 cut short and 2 unconverted give "2 of 6". Files in lastLineLeftOut are already
    // among the converted and add nothing.
    struct Case {
        int converted;
        QStringList failed;
        const char* cutShort;
        int stoppedUnconverted;
        const char* text;
        QStringList lastLineLeftOut = {};
    };
    // At most three names are written out: five failed files give three names "and 2 more". "file"
    // or "files" goes by the total, hence "0 of 1 file".
    const Case cases[] = {
        {1, {}, "", 0, "1 file converted."},
        {3, {}, "", 0, "3 files converted."},
        {0, {"a.raw"}, "", 0, "0 of 1 file converted.  Not converted: a.raw."},
        {1,
         {"a.raw", "b.raw", "c.raw", "d.raw", "e.raw"},
         "",
         0,
         "1 of 6 files converted.  Not converted: a.raw, b.raw, c.raw and 2 more."},
        {1, {}, "", 3, "1 of 4 files converted.  Stop left 3 of them unconverted."},
        {1,
         {},
         "big2.dat",
         1,
         "1 of 3 files converted.  big2.dat holds only the lines converted before Stop."
         "  Stop left 1 of them unconverted."},
        {0, {}, "a.dec", 0, "0 of 1 file converted.  a.dec holds only the lines converted before Stop."},
        {2,
         {"c.raw"},
         "d.dat",
         2,
         "2 of 6 files converted.  Not converted: c.raw.  d.dat holds only the lines converted before Stop.  "
         "Stop left 2 of them unconverted."},
        {2,
         {},
         "",
         0,
         "2 files converted.  The last line of b.raw had no line end and was left out.",
         {"b.raw"}},
        {5,
         {"f.raw"},
         "",
         0,
         "5 of 6 files converted.  Not converted: f.raw.  The last lines of a.raw, b.raw, c.raw and 1 more "
         "had "
         "no line end and were left out.",
         {"a.raw", "b.raw", "c.raw", "e.raw"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            BatchSummaryText(c.converted, c.failed, c.cutShort, c.stoppedUnconverted, c.lastLineLeftOut),
            c.text);
}

} // namespace
