#include "processing/XModemReceiver.h"

namespace {

uint8_t ByteAt(const QString& text, qsizetype index)
{
    return static_cast<uint8_t>(text[index].unicode() & 0xFF);
}

QString Answer(char code)
{
    return QString(QChar(static_cast<char16_t>(code)));
}

bool StartsWith(const QString& text, char code)
{
    return !text.isEmpty() && text[0].unicode() == static_cast<char16_t>(code);
}

// Leaves the transfer without a usable block: the sender stopped, never
// started or kept failing. The consumer sees XmIdle without BlockReady.
void GiveUp(XModemState& xm)
{
    xm.State = XmIdle;
    xm.Buffer.clear();
    xm.Block.clear();
    xm.BlockReady = false;
    xm.Retries = 0;
}

bool FrameCrcIsRight(const QString& frame)
{
    int32_t crc = 0;
    for (qsizetype i = 3; i < 3 + XModemDataSize; ++i)
        crc = UpdateCrc16(ByteAt(frame, i), crc);
    const int32_t sent = ByteAt(frame, XModemFrameSize - 2) * 256 + ByteAt(frame, XModemFrameSize - 1);
    return crc == sent;
}

QString StepStart(XModemState& xm)
{
    xm.BlockNum = 1;
    xm.State = XmWaitSoh;
    xm.Ticks = XModemTimeoutTicks;
    xm.Retries = 0;
    return Answer(XmCrcRequest);
}

// Waits for the first block. Bytes before its SOH are dropped; a sensor that
// never sends one ends the transfer after the time-out.
QString StepWaitSoh(XModemState& xm)
{
    if (xm.Buffer.isEmpty()) {
        if (--xm.Ticks <= 0)
            GiveUp(xm);
        return {};
    }
    for (;;) {
        --xm.Ticks;
        if (StartsWith(xm.Buffer, XmSoh)) {
            xm.Ticks = XModemTimeoutTicks;
            break;
        }
        xm.Buffer.remove(0, 1);
        if (xm.Buffer.isEmpty())
            break;
    }
    xm.State = XmReceiving;
    return {};
}

// A block is complete at exactly 133 characters: the sender waits for our
// answer before it sends more, so anything longer is noise and is only
// dropped when the block times out.
QString StepReceiving(XModemState& xm)
{
    --xm.Ticks;
    if (xm.Buffer.size() == XModemFrameSize) {
        const bool good = FrameCrcIsRight(xm.Buffer);
        if (good) {
            xm.Block = xm.Buffer.mid(3, XModemDataSize);
            xm.BlockReady = true;
            xm.Retries = 0;
        } else {
            xm.Block.clear();
            ++xm.Retries;
        }
        xm.Buffer.clear();
        if (!good && xm.Retries >= XModemMaxRetries) {
            GiveUp(xm);
            return {};
        }
        xm.State = XmBetweenBlocks;
        xm.Ticks = XModemTimeoutTicks;
        return Answer(good ? XmAck : XmNak);
    }
    if (xm.Ticks > 0)
        return {};
    if (++xm.Retries >= XModemMaxRetries) {
        GiveUp(xm);
        return {};
    }
    xm.Buffer.clear();
    xm.Ticks = XModemTimeoutTicks;
    return Answer(XmNak);
}

// After an answer the sender starts the next (or repeated) block with SOH or
// ends with EOT. Other bytes are line noise and are dropped; silence ends the
// transfer after the time-out.
QString StepBetweenBlocks(XModemState& xm)
{
    --xm.Ticks;
    while (!xm.Buffer.isEmpty()) {
        if (StartsWith(xm.Buffer, XmSoh)) {
            ++xm.BlockNum;
            xm.State = XmReceiving;
            xm.Ticks = XModemTimeoutTicks;
            return {};
        }
        if (StartsWith(xm.Buffer, XmEot)) {
            xm.State = XmIdle;
            xm.Buffer.clear();
            xm.Retries = 0;
            return Answer(XmAck);
        }
        xm.Buffer.remove(0, 1);
    }
    if (xm.Ticks <= 0)
        GiveUp(xm);
    return {};
}

} // namespace

int32_t UpdateCrc16(uint8_t byte, int32_t crc)
{
    crc ^= static_cast<int32_t>(byte) << 8;
    for (int bit = 0; bit < 8; ++bit) {
        const bool top = (crc & 0x8000) != 0;
        crc = (crc << 1) & 0xFFFF;
        if (top)
            crc ^= 0x1021;
    }
    return crc & 0xFFFF;
}

int32_t XModemCrc16(QByteArrayView bytes)
{
    int32_t crc = 0;
    for (const char byte : bytes)
        crc = UpdateCrc16(static_cast<uint8_t>(byte), crc);
    return crc;
}

QString XModemReceiveStep(XModemState& xm, const QString& received)
{
    if (xm.State == XmIdle)
        return {};
    xm.Buffer += received;
    switch (xm.State) {
    case XmStart:
        return StepStart(xm);
    case XmWaitSoh:
        return StepWaitSoh(xm);
    case XmReceiving:
        return StepReceiving(xm);
    case XmBetweenBlocks:
        return StepBetweenBlocks(xm);
    case XmIdle:
        break;
    }
    // A state value from outside the enumeration: nothing sane to continue.
    GiveUp(xm);
    return {};
}

void XModemCancel(XModemState& xm)
{
    GiveUp(xm);
}
