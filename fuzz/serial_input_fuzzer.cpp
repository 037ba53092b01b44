// A window's serial input, fed the fuzzed bytes in pieces whose size the input
// chooses, as ticks would read them: whatever arrives and however it is cut,
// the lines that come out are those of the whole stream split at once, the
// reply lines stay within their limit, and no text grows past its cap.
#include "FuzzFixtures.h"
#include "FuzzSupport.h"
#include "instrument/WindowContext.h"
#include "instrument/link/InstrumentMessages.h"
#include "instrument/link/SerialInput.h"

#include <QStringList>
#include <cstdlib>

namespace {

// The lines of the whole stream: split at CR, one LF dropped at the start of
// each line; rest is the unfinished line.
QStringList SplitWhole(QString text, QString& rest)
{
    QStringList lines;
    for (;;) {
        if (text.startsWith(u'\n'))
            text.remove(0, 1);
        const qsizetype cr = text.indexOf(u'\r');
        if (cr < 0)
            break;
        lines << text.left(cr);
        text.remove(0, cr + 1);
    }
    rest = text;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzWindowLinks();
    if (size < 2)
        return 0;
    const qsizetype pieceSize = 1 + data[0] % 64;
    WindowContext& window = Window(0);
    window.ResetForNewWindow();
    auto& link = static_cast<FuzzSerialLink&>(window.Link());
    InstrumentRecord& record = window.Record;
    // The window's own sensor sends, or (a bit of the input says) a port
    // nobody said who they are on.
    if ((data[1] & 8) == 0)
        window.OnPort.SensorBecameOwn(record.Instrument);
    record.Downloading = (data[1] & 1) != 0;
    // A pending command keeps its reply lines; a Fathra/Nerio calibration
    // dump keeps more of them than any other.
    if ((data[1] & 2) != 0)
        record.PendingCommand = (data[1] & 4) != 0 ? QStringLiteral("PLUREXCAL") : QStringLiteral("VER");

    const QString stream = Latin1Text(data + 2, size - 2);
    QStringList lines;
    for (qsizetype at = 0; at <= stream.size(); at += pieceSize) {
        link.pending = stream.mid(at, pieceSize);
        ProcessSerialInput(window);
        while (window.TerminalQueue.size() > 0)
            lines << window.TerminalQueue.GetNext().Text;
        FUZZ_CHECK(record.InputBuffer.size() <= ReceivedTextCap &&
                   record.ResponseText.size() <= ReceivedTextCap);
        FUZZ_CHECK(record.ReplyCount >= 0 && record.ReplyCount <= ReplyLineLimit(record.PendingCommand));
    }
    if (stream.size() < ReceivedTextCap) {
        QString rest;
        FUZZ_CHECK(lines == SplitWhole(stream, rest));
        FUZZ_CHECK(record.InputBuffer == rest);
    }
    return 0;
}
