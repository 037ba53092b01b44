// The sensor's memory directory as the download dialog loads it: the reply to
// "DIR" arrives in pieces through the window's input side and the reply
// dispatcher, and the dialog's load takes the listing's lines every 200 ms
// and reads each cast's number and count of lines. The first byte is the
// size of the pieces (1 to 64), the second how many pieces arrive between two
// steps of the load (1 to 4); the rest is the listing. Besides the
// sanitizers, the harness checks that casts come only after the heading, that
// the numbers read are within their bounds, that the listing's queue keeps
// its bound, and that a load ends once the free-memory line was met.
#include "FuzzFixtures.h"
#include "FuzzSupport.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/DirectoryListing.h"
#include "instrument/commands/DirectoryLoad.h"
#include "instrument/commands/ReplyDispatcher.h"
#include "instrument/link/InstrumentMessages.h"
#include "instrument/link/SerialInput.h"
#include "util/StringQueue.h"

namespace {

constexpr int64_t StepMs = 200;
constexpr int DirQueueBound = 200;

struct LoadCheck {
    bool headerSeen = false;
    bool complete = false;

    void Take(const DirectoryStep& step, const InstrumentRecord& record)
    {
        FUZZ_CHECK(!complete);
        complete = step.complete;
        headerSeen |= step.headerFound;
        FUZZ_CHECK(step.casts.isEmpty() || headerSeen);
        FUZZ_CHECK(!step.memoryFound || record.DirDone);
        for (const QString& item : step.casts) {
            FUZZ_CHECK(item.startsWith(u' '));
            const int16_t number = CastNumberOf(item);
            FUZZ_CHECK(number >= 0);
            FUZZ_CHECK(ExpectedLinesOf(item) >= 0);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzWindowLinks();
    if (size < 2)
        return 0;
    const qsizetype pieceSize = 1 + data[0] % 64;
    const int piecesPerStep = 1 + data[1] % 4;
    const QString listing = Latin1Text(data + 2, size - 2);

    WindowContext& window = Window(0);
    window.ResetForNewWindow();
    auto& link = static_cast<FuzzSerialLink&>(window.Link());
    InstrumentRecord& record = window.Record;
    // As "DIR" leaves the window when it is sent.
    record.PendingCommand = QStringLiteral("DIR");
    record.DirDone = false;
    record.Downloading = true;
    StringQueue& queue = EnsureDirQueue(record);
    queue.Clear();

    DirectoryLoad load;
    LoadCheck check;
    int64_t now = 0;
    load.Start(now);
    int pieces = 0;
    for (qsizetype at = 0; at <= listing.size() && load.Running(); at += pieceSize) {
        link.pending = listing.mid(at, pieceSize);
        ProcessSerialInput(window);
        ProcessCommandReply(window);
        FUZZ_CHECK(queue.size() <= DirQueueBound);
        if (++pieces % piecesPerStep == 0) {
            now += StepMs;
            check.Take(load.Step(record, now), record);
        }
    }
    // The dialog keeps stepping after the sensor fell silent.
    for (int step = 0; step < 6 && load.Running(); ++step) {
        now += StepMs;
        check.Take(load.Step(record, now), record);
    }
    FUZZ_CHECK(load.Running() == !record.DirDone);
    FUZZ_CHECK(!check.complete || !record.Downloading);
    record.PendingCommand.clear();
    return 0;
}
