#include "instrument/link/InputScan.h"

#include <algorithm>

namespace {

qsizetype Less(qsizetype position, qsizetype count)
{
    return std::max<qsizetype>(0, position - count);
}

} // namespace

qsizetype AppendKeepingNewest(QString& text, const QString& chunk)
{
    text += chunk;
    const qsizetype excess = text.size() - ReceivedTextCap;
    if (excess <= 0)
        return 0;
    text.remove(0, excess);
    return excess;
}

void InputScanState::DropFront(qsizetype count)
{
    BufferLength = Less(BufferLength, count);
    NoCrBefore = Less(NoCrBefore, count);
    // A message found in the cut text was still sent on this line.
    MessagesScanned = Less(MessagesScanned, count);
    CastEndScanned = Less(CastEndScanned, count);
}

void InputScanState::TakeLine(qsizetype countWithCr)
{
    DropFront(countWithCr);
    NoCrBefore = 0;
    LineStartSeen = false;
    MessagesScanned = 0;
    Message = UnfinishedLineMessage::None;
}

void InputScanState::Leave(qsizetype length)
{
    // The buffer was emptied on the way (a calibration upload's reply, the end
    // of an XMODEM transfer): nothing searched before is in it any more.
    if (length != BufferLength)
        *this = InputScanState{};
    BufferLength = length;
}
