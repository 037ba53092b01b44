// A Corvo's answers while it takes a calibration image: the window collects
// what arrives after "LOADCFG" in pieces, as its ticks read them, and the
// upload reads it as it would: first the sensor's request for the block,
// then the answer to each of up to four sends of it (what came before a send
// is cleared), then, after the accepted block, whether the image was kept.
// The first byte is the size of the pieces (1 to 64); the rest is the
// sensor's answers. Besides the sanitizers, the harness checks that nothing
// of it reaches the window's line input, and that what the upload reads is
// the newest text since its last clear, within the cap.
#include "FuzzFixtures.h"
#include "FuzzSupport.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CorvoLoadAnswers.h"
#include "instrument/link/InputScan.h"
#include "instrument/link/InstrumentMessages.h"
#include "instrument/link/SerialInput.h"

#include <algorithm>

namespace {

constexpr int Attempts = 4;

enum class Stage { Request, Block, Saved, Done };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzWindowLinks();
    if (size < 1)
        return 0;
    const qsizetype pieceSize = 1 + data[0] % 64;
    const QString answers = Latin1Text(data + 1, size - 1);

    WindowContext& window = Window(0);
    window.ResetForNewWindow();
    auto& link = static_cast<FuzzSerialLink&>(window.Link());
    InstrumentRecord& record = window.Record;
    record.PendingCommand = QStringLiteral("LOADCFG");
    QString& received = record.XModem.Block;

    Stage stage = Stage::Request;
    int attempt = 0;
    QString sinceClear;
    const auto clear = [&] {
        received.clear();
        sinceClear.clear();
    };
    for (qsizetype at = 0; at < answers.size() && stage != Stage::Done; at += pieceSize) {
        link.pending = answers.mid(at, pieceSize);
        sinceClear += link.pending;
        ProcessSerialInput(window);
        FUZZ_CHECK(record.InputBuffer.isEmpty() && record.ReplyCount == 0);
        FUZZ_CHECK(received.size() == std::min(sinceClear.size(), ReceivedTextCap));
        FUZZ_CHECK(sinceClear.endsWith(received));

        switch (stage) {
        case Stage::Request:
            if (CrcRequested(received)) {
                FUZZ_CHECK(received.endsWith(u'C'));
                stage = Stage::Block;
                ++attempt;
                clear();
            }
            break;
        case Stage::Block:
            switch (AnswerToBlock(received)) {
            case BlockAnswer::None:
                break;
            case BlockAnswer::Accepted:
                stage = Stage::Saved;
                break;
            case BlockAnswer::Refused:
                if (++attempt > Attempts)
                    stage = Stage::Done;
                else
                    clear();
                break;
            }
            break;
        case Stage::Saved:
            if (AnswerToSave(received) != SaveAnswer::None)
                stage = Stage::Done;
            break;
        case Stage::Done:
            break;
        }
    }
    record.PendingCommand.clear();
    return 0;
}
