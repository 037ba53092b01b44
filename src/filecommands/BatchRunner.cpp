/*
 * Converts a list of files on one or several threads and hands the outcomes back in list order on
 * the calling thread. RunBatch chooses between RunOneAtATime and RunSideBySide. In the second,
 * each Worker draws indexes from a shared BatchState and stores outcomes there, while the calling
 * thread polls it and delivers an outcome once those before it are delivered. A cancelled token
 * shortens the work but not the list: files not yet begun are still reported, marked as stopped.
 * BatchTally sorts the outcomes with EndOf, and BatchSummaryText words the totals.
 */
#include "filecommands/BatchRunner.h"

#include "datafiles/CutLineFilter.h"
#include "optics/ProcessingParams.h"
#include "util/WaitUtils.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// How often the progress bar moves while the workers convert.
constexpr int ProgressIntervalMs = 100;

// Gives an exception the form of an ordinary failed conversion, so that EndOf classes the file as
// Failed and the batch goes on with the next one.
ConversionResult UnexpectedFailure(const char* what)
{
    ConversionResult result;
    result.error = ErrorDeviceIO;
    result.message = QString::fromLocal8Bit(what);
    return result;
}

ConversionResult ConvertGuarded(const IndexedFileConversion& convert, int index,
                                const CancellationToken& stop, const ConversionProgressSink& progress,
                                const KeepStoppedOutput& keepStopped)
{
    // Nothing may escape from here on a worker: an exception leaving a thread's function ends the
    // program. The file also needs an outcome in any case, since FirstUnfinished and the delivery
    // loop wait for it.
    try {
        return convert(index, stop, progress, keepStopped);
    } catch (const std::exception& error) {
        return UnexpectedFailure(error.what());
    } catch (...) {
        return UnexpectedFailure("The conversion failed unexpectedly.");
    }
}

// Whether a file ran to its end, converted or not; a stop leaves the others
// unfinished.
bool Finished(const BatchFileOutcome& outcome)
{
    return outcome.started && !outcome.result.stopped;
}

// What the workers share with the calling thread.
class BatchState {
public:
    // Both vectors get their full size here and are never resized, because the workers reach into
    // them by index while others read, and atomics cannot be moved.
    explicit BatchState(int count) : m_outcomes(size_t(count)), m_progress(size_t(count)) {}

    // The next file a worker takes; -1 when none is left.
    int Take(int count)
    {
        // The atomic step gives each index to one worker only. The counter may run past count:
        // with 5 files and 3 threads, each worker makes one last draw that returns -1, and the
        // counter ends at 8.
        const int index = m_next.fetch_add(1);
        return index < count ? index : -1;
    }
    void SetProgress(int index, int value)
    {
        // Relaxed order is enough, because the value is only added up for display and no other
        // data depends on it.
        m_progress[size_t(index)].store(value, std::memory_order_relaxed);
    }
    void Finish(int index, BatchFileOutcome outcome)
    {
        {
            // Storing under the mutex means that a thread in FirstUnfinished cannot miss the
            // change between testing its condition and going to sleep. Several stopped files may
            // be waiting, each for a different stretch of the list, so all are woken.
            const std::lock_guard lock(m_mutex);
            m_outcomes[size_t(index)] = std::move(outcome);
        }
        m_ended.notify_all();
    }
    // Whether the stopped file `index` is the first of the list that the stop
    // left unfinished. Known once every file before it has ended, which the
    // stop brings about soon; a later file may have ended long before.
    bool FirstUnfinished(int index)
    {
        // Called from inside a conversion, before its own Finish. The wait cannot lock up: it
        // looks only at lower indexes, which were handed out earlier, so the lowest running file
        // waits for nobody. If file 0 is converted and files 1 and 2 are stopped, file 1 gets
        // true; file 2 waits for file 1 to end, finds it stopped and gets false.
        std::unique_lock lock(m_mutex);
        const auto before = m_outcomes.begin() + index;
        m_ended.wait(lock, [&] {
            return std::all_of(m_outcomes.begin(), before,
                               [](const auto& outcome) { return outcome.has_value(); });
        });
        // The wait has filled every entry before index, so each can be dereferenced. For index 0
        // the range is empty and the answer is true.
        return std::all_of(m_outcomes.begin(), before,
                           [](const auto& outcome) { return Finished(*outcome); });
    }
    bool IsDone(int index)
    {
        const std::lock_guard lock(m_mutex);
        return m_outcomes[size_t(index)].has_value();
    }
    BatchFileOutcome Outcome(int index)
    {
        // Call this only after IsDone returned true for the index, because an empty entry must not
        // be dereferenced. The result is a copy, so the caller's event runs without the mutex
        // held.
        const std::lock_guard lock(m_mutex);
        return *m_outcomes[size_t(index)];
    }
    int TotalProgress(int delivered) const
    {
        const qint64 count = qint64(m_progress.size());
        // Delivered files count as full whatever they last reported, and the others with their
        // latest value. With 4 files, one delivered, two halfway and one at 0, the sum is 2 maxima
        // and the total is half the maximum. The sum is 64 bits wide so that a long list cannot
        // overflow it.
        qint64 sum = qint64(delivered) * ConversionProgressMaximum;
        for (size_t i = size_t(delivered); i < m_progress.size(); ++i)
            sum += m_progress[i].load(std::memory_order_relaxed);
        return count == 0 ? ConversionProgressMaximum : int(sum / count);
    }

private:
    std::atomic<int> m_next{0};
    std::mutex m_mutex;
    std::condition_variable m_ended;
    // An empty entry means that the file has not ended yet. Read and written under m_mutex only.
    std::vector<std::optional<BatchFileOutcome>> m_outcomes;
    // Kept outside the mutex: the worker that drew an index writes its slot, and the calling
    // thread reads it at any time.
    std::vector<std::atomic<int>> m_progress;
};

void Worker(int count, const IndexedFileConversion& convert, const CancellationToken& stop, BatchState& state,
            const SigmaParams& sigma, const bbPrefs& prefs)
{
    // Set up before the first file and held until the worker returns, so all files of this worker
    // are converted with the same parameters.
    const ScopedProcessingParams params(sigma, prefs);
    for (int index = state.Take(count); index >= 0; index = state.Take(count)) {
        BatchFileOutcome outcome;
        // A stop does not break the loop. The worker goes on drawing indexes and finishes them
        // unconverted, because RunSideBySide returns only when every index has an outcome.
        if (!stop.IsCancelled()) {
            outcome.started = true;
            // The last argument may block this worker in FirstUnfinished until all earlier files
            // have ended.
            outcome.result = ConvertGuarded(
                convert, index, stop, [&state, index](int value) { state.SetProgress(index, value); },
                [&state, index] { return state.FirstUnfinished(index); });
        } else {
            outcome.result.stopped = true;
        }
        state.Finish(index, std::move(outcome));
    }
}

// The workers, stopped and joined however the calling thread leaves.
class WorkerThreads {
public:
    // The members are initialised before any thread starts, so the parameters are copied on the
    // calling thread. convert and state are only borrowed and must outlive this object.
    WorkerThreads(int threads, int count, const IndexedFileConversion& convert, const CancellationToken& stop,
                  BatchState& state)
        : m_stop(stop), m_sigma(CurrentSigmaParams), m_prefs(CurrentBbPrefs)
    {
        for (int i = 0; i < threads; ++i) {
            m_threads.emplace_back(Worker, count, std::cref(convert), std::cref(m_stop), std::ref(state),
                                   std::cref(m_sigma), std::cref(m_prefs));
        }
    }
    ~WorkerThreads()
    {
        // An exception, for instance from one of the caller's events, cancels the rest so that the
        // joins do not wait for the whole list. On the normal way out every file has been
        // delivered, and the workers have at most their last empty draw left.
        if (std::uncaught_exceptions() > 0)
            m_stop.Cancel();
        for (std::thread& thread : m_threads)
            thread.join();
    }
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

private:
    // The threads hold references to this token and to the two parameter copies below, which must
    // therefore stay in place until the destructor has joined them.
    const CancellationToken m_stop;
    const SigmaParams m_sigma;
    const bbPrefs m_prefs;
    std::vector<std::thread> m_threads;
};

template <typename... Args, typename F> void Tell(const F& event, Args... args)
{
    // A caller may leave events unset; calling an empty std::function would throw.
    if (event)
        event(args...);
}

void RunOneAtATime(int count, const IndexedFileConversion& convert, const CancellationToken& stop,
                   const BatchEvents& events)
{
    const ScopedProcessingParams params(CurrentSigmaParams, CurrentBbPrefs);
    for (int index = 0; index < count; ++index) {
        BatchFileOutcome outcome;
        if (!stop.IsCancelled()) {
            Tell(events.atFile, index);
            outcome.started = true;
            // Every file before this one ran to its end: a stopped one is the
            // first unfinished file and keeps what it has.
            outcome.result = ConvertGuarded(
                convert, index, stop,
                [&](int value) {
                    // Files before this one count as full. At index 2 of 4 with the file halfway,
                    // the result is 2.5 maxima divided by 4, or 62.5 percent. The product is 64
                    // bits wide against overflow.
                    Tell(events.progress, int((qint64(index) * ConversionProgressMaximum + value) / count));
                },
                {});
        } else {
            outcome.result.stopped = true;
        }
        Tell(events.finished, index, outcome);
    }
}

void RunSideBySide(int count, int threads, const IndexedFileConversion& convert,
                   const CancellationToken& stop, const BatchEvents& events)
{
    // Declared before the workers so that it is destroyed after them, when the threads that refer
    // to it have been joined.
    BatchState state(count);
    const WorkerThreads workers(threads, count, convert, stop, state);
    int delivered = 0;
    int shownFile = -1;
    // Cancelling does not leave this loop: it runs until the workers have ended every index and
    // each outcome is handed over.
    while (delivered < count) {
        WaitLimits limits;
        limits.timeoutMs = ProgressIntervalMs;
        limits.busyCursor = false;
        // A wait ends as aborted only when the program quits: the batch ends with it.
        if (WaitUntil([&] { return state.IsDone(delivered); }, limits) == WaitResult::Aborted)
            stop.Cancel();
        // Tells atFile once for the file being waited for. Files delivered together with an
        // earlier one in the loop below get no atFile of their own.
        if (shownFile != delivered) {
            shownFile = delivered;
            Tell(events.atFile, delivered);
        }
        Tell(events.progress, state.TotalProgress(delivered));
        // Hands over the whole run of finished files. If files 1 and 2 ended before file 0,
        // nothing is delivered until file 0 ends, and then all three follow in one pass. The bound
        // is tested first, since IsDone must not be asked for index count.
        while (delivered < count && state.IsDone(delivered)) {
            Tell(events.finished, delivered, state.Outcome(delivered));
            ++delivered;
        }
    }
}

} // namespace

int DefaultBatchThreads()
{
    return std::max(1, QThread::idealThreadCount());
}

void RunBatch(int count, int threads, const IndexedFileConversion& convert, const CancellationToken& stop,
              const BatchEvents& events)
{
    if (count <= 0)
        return;
    // Comes after the test for an empty list, because std::clamp needs an upper bound no lower
    // than 1. Eight threads for 3 files become 3, zero becomes 1, and a single file is converted
    // on the calling thread.
    threads = std::clamp(threads, 1, count);
    if (threads == 1)
        RunOneAtATime(count, convert, stop, events);
    else
        RunSideBySide(count, threads, convert, stop, events);
}

BatchFileEnd EndOf(const BatchFileOutcome& outcome)
{
    const ConversionResult& result = outcome.result;
    if (!outcome.started)
        return BatchFileEnd::StoppedUnconverted;
    // The order of the tests decides: a real error outranks partial and stopped.
    // ErrorLineNotConverted does not make the file a failure.
    if (result.error != ConversionOk && result.error != ErrorLineNotConverted)
        return BatchFileEnd::Failed;
    // Tested before stopped, so that a stopped file which kept its lines is not reported as
    // unconverted.
    if (result.partial)
        return BatchFileEnd::CutShort;
    return result.stopped ? BatchFileEnd::StoppedUnconverted : BatchFileEnd::Converted;
}

BatchFileEnd BatchTally::Add(const BatchFileOutcome& outcome, const QString& source, const QString& output)
{
    const BatchFileEnd end = EndOf(outcome);
    switch (end) {
    case BatchFileEnd::Converted:
        ++converted;
        // The file stays counted as converted; this list only adds a remark to the summary.
        if (outcome.result.lastLineLeftOut)
            lastLineLeftOut << QFileInfo(source).fileName();
        break;
    case BatchFileEnd::Failed:
        notConverted << QFileInfo(source).fileName();
        break;
    case BatchFileEnd::CutShort:
        // One name is enough, since only the first file that a stop left unfinished keeps its
        // output. It is the output's name, unlike the source names in the lists.
        cutShort = QFileInfo(output).fileName();
        break;
    case BatchFileEnd::StoppedUnconverted:
        ++stoppedUnconverted;
        break;
    }
    return end;
}

namespace {

// The first few names of a list, and how many more there are.
QString FewNames(const QStringList& names)
{
    // Five names give the first three and "and 2 more"; three or fewer are all shown.
    constexpr qsizetype NamesShown = 3;
    QString text = names.mid(0, NamesShown).join(QStringLiteral(", "));
    if (names.size() > NamesShown)
        text += QStringLiteral(" and %1 more").arg(names.size() - NamesShown);
    return text;
}

} // namespace

QString BatchSummaryText(int converted, const QStringList& notConverted, const QString& cutShort,
                         int stoppedUnconverted, const QStringList& lastLineLeftOut)
{
    // lastLineLeftOut is not added, because its files are already among the converted ones. One
    // converted and two failed files make a total of 3 and the text "1 of 3 files converted."
    const int total =
        converted + int(notConverted.size()) + (cutShort.isEmpty() ? 0 : 1) + stoppedUnconverted;
    const QString files = total == 1 ? QStringLiteral(" file") : QStringLiteral(" files");
    QString text = converted == total ? QString::number(total) + files + QStringLiteral(" converted.")
                                      : QStringLiteral("%1 of %2").arg(converted).arg(total) + files +
                                            QStringLiteral(" converted.");
    // A few names; the messages told each failure already.
    if (!notConverted.isEmpty())
        text += QStringLiteral("  Not converted: ") + FewNames(notConverted) + u'.';
    if (!cutShort.isEmpty())
        text +=
            QStringLiteral("  ") + cutShort + QStringLiteral(" holds only the lines converted before Stop.");
    if (stoppedUnconverted > 0)
        text += QStringLiteral("  Stop left %1 of them unconverted.").arg(stoppedUnconverted);
    if (lastLineLeftOut.size() == 1)
        text += QStringLiteral("  ") + LastLineLeftOutText(lastLineLeftOut.first());
    else if (!lastLineLeftOut.isEmpty())
        text += QStringLiteral("  The last lines of ") + FewNames(lastLineLeftOut) +
                QStringLiteral(" had no line end and were left out.");
    return text;
}
