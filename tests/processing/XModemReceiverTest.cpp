/*
 * Drives the block receiver by hand, one XModemReceiveStep call at a time: a call hands over the
 * characters that have arrived, or an empty string for a tick with nothing new, and returns the
 * reply to send. The progress of a transfer lives in the XModemState passed along. A step that
 * finds the start of a block moves to XmReceiving without judging the block, even if it came
 * whole; the next step checks it and answers. Characters that complete a block already being
 * received are answered in the same step.
 */
#include "processing/XModemReceiver.h"
#include "support/processing/XModemFrames.h"

#include <gtest/gtest.h>

namespace {

const QString C = QStringLiteral("C");
const QString Ack(QChar(static_cast<char16_t>(XmAck)));
const QString Nak(QChar(static_cast<char16_t>(XmNak)));
const QString Eot(QChar(static_cast<char16_t>(XmEot)));

// Latin-1 turns each byte into the character of the same value, 0 to 255, so binary data survives
// in a QString. Decoding it as UTF-8 would not keep the bytes above 127.
QString Latin1(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

// One block on the wire as the receiver reads it, optionally with a wrong CRC.
QString Frame(const QByteArray& data, bool wrongCrc = false)
{
    return Latin1(XModemFrame(data, wrongCrc));
}

// A receiver already started ("C" sent), as the reply dispatcher leaves it.
XModemState Started()
{
    XModemState xm;
    xm.State = XmStart;
    EXPECT_EQ(XModemReceiveStep(xm, ""), C);
    EXPECT_EQ(xm.State, XmWaitSoh);
    EXPECT_EQ(xm.BlockNum, 1);
    return xm;
}

TEST(XModemCrcTest, CheckValueOfTheDigits)
{
    EXPECT_EQ(XModemCrc16("123456789"), 0x31C3);
    // Feeding the bytes one at a time, starting from 0, must give the same CRC as the single call.
    int32_t crc = 0;
    for (const char digit : QByteArray("123456789"))
        crc = UpdateCrc16(static_cast<uint8_t>(digit), crc);
    EXPECT_EQ(crc, 0x31C3);
    EXPECT_EQ(XModemCrc16(""), 0);
    // Every byte value keeps the result within 16 bits.
    EXPECT_EQ(UpdateCrc16(0xFF, 0xFFFF) & ~0xFFFF, 0);
}

TEST(XModemReceiverTest, AWholeBlockThenEndOfTransfer)
{
    XModemState xm = Started();
    EXPECT_EQ(XModemReceiveStep(xm, Frame(XModemImageBytes())), "");
    EXPECT_EQ(xm.State, XmReceiving);
    EXPECT_EQ(XModemReceiveStep(xm, ""), Ack);
    EXPECT_EQ(xm.State, XmBetweenBlocks);
    // The block is ready before the end of transfer arrives, but a timeout at this point takes it
    // back, as the "no end after a good block" case shows.
    EXPECT_TRUE(xm.BlockReady);
    EXPECT_EQ(xm.Block, Latin1(XModemImageBytes()));
    EXPECT_EQ(XModemReceiveStep(xm, Eot), Ack);
    EXPECT_EQ(xm.State, XmIdle);
    EXPECT_TRUE(xm.BlockReady);
    EXPECT_EQ(xm.Block, Latin1(XModemImageBytes()));
    EXPECT_EQ(xm.Buffer, "");
}

TEST(XModemReceiverTest, ABlockInPiecesAndNoiseBeforeIt)
{
    XModemState xm = Started();
    const QString frame = Frame(XModemImageBytes());
    EXPECT_EQ(XModemReceiveStep(xm, "\n\x7f" + frame.left(1)), "");
    EXPECT_EQ(XModemReceiveStep(xm, frame.mid(1, 60)), "");
    EXPECT_EQ(XModemReceiveStep(xm, ""), "");
    // The start was found earlier, so the piece that completes the block is answered at once,
    // without a further empty step.
    EXPECT_EQ(XModemReceiveStep(xm, frame.mid(61)), Ack);
    EXPECT_EQ(xm.Block, Latin1(XModemImageBytes()));
}

TEST(XModemReceiverTest, ABadBlockIsRefusedAndItsRepetitionAccepted)
{
    XModemState xm = Started();
    XModemReceiveStep(xm, Frame(XModemImageBytes(), true));
    EXPECT_EQ(XModemReceiveStep(xm, ""), Nak);
    EXPECT_EQ(xm.State, XmBetweenBlocks);
    EXPECT_EQ(xm.Block, "");
    EXPECT_FALSE(xm.BlockReady);

    EXPECT_EQ(XModemReceiveStep(xm, Frame(XModemImageBytes())), "");
    // BlockNum has reached 2 although the same data is being repeated and no block has been
    // accepted yet.
    EXPECT_EQ(xm.BlockNum, 2);
    EXPECT_EQ(XModemReceiveStep(xm, ""), Ack);
    EXPECT_EQ(xm.Block, Latin1(XModemImageBytes()));
    EXPECT_EQ(XModemReceiveStep(xm, "\x7f" + Eot), Ack);
    EXPECT_EQ(xm.State, XmIdle);
    EXPECT_TRUE(xm.BlockReady);
}

TEST(XModemReceiverTest, AnIncompleteBlockTimesOutAndIsAskedForAgain)
{
    XModemState xm = Started();
    XModemReceiveStep(xm, Frame(XModemImageBytes()).left(100));
    // Silence up to one tick short of the limit brings no reply. The empty step after the loop is
    // number XModemTimeoutTicks and brings the Nak.
    for (int tick = 1; tick < XModemTimeoutTicks; ++tick)
        ASSERT_EQ(XModemReceiveStep(xm, ""), "") << tick;
    EXPECT_EQ(XModemReceiveStep(xm, ""), Nak);
    EXPECT_EQ(xm.State, XmReceiving);
    EXPECT_EQ(xm.Buffer, "");
    // The state is still XmReceiving and the buffer empty, so the repeated block is answered in
    // one step and does not mix with the 100 characters of the broken one.
    EXPECT_EQ(XModemReceiveStep(xm, Frame(XModemImageBytes())), Ack);
    EXPECT_EQ(xm.Block, Latin1(XModemImageBytes()));
}

TEST(XModemReceiverTest, ASenderThatNeverFinishesLeavesTheReceiverIdle)
{
    struct Case {
        const char* what;
        std::function<void(XModemState&)> lead;
        // A block that stops half-way is asked for again after a timeout, so it may take
        // XModemMaxRetries timeouts. Silence before the first block or after a good one ends the
        // transfer at the first.
        int maxTicks;
    };
    const Case cases[] = {
        {"never starts", [](XModemState&) {}, XModemTimeoutTicks},
        {"stops half-way", [](XModemState& xm) { XModemReceiveStep(xm, Frame(XModemImageBytes()).left(50)); },
         XModemTimeoutTicks * XModemMaxRetries},
        {"no end after a good block",
         [](XModemState& xm) {
             XModemReceiveStep(xm, Frame(XModemImageBytes()));
             XModemReceiveStep(xm, "");
         },
         XModemTimeoutTicks},
    };
    for (const Case& c : cases) {
        XModemState xm = Started();
        c.lead(xm);
        int ticks = 0;
        // The loop may go one tick past the limit, so a receiver that never becomes idle fails the
        // checks below and does not hang the test.
        while (xm.State != XmIdle && ticks <= c.maxTicks) {
            XModemReceiveStep(xm, "");
            ++ticks;
        }
        EXPECT_EQ(xm.State, XmIdle) << c.what;
        EXPECT_LE(ticks, c.maxTicks) << c.what;
        // An unfinished transfer hands no block to the calibration reader.
        EXPECT_FALSE(xm.BlockReady) << c.what;
        EXPECT_EQ(xm.Buffer, "") << c.what;
    }
}

TEST(XModemReceiverTest, EndlessBadBlocksEndTheTransfer)
{
    XModemState xm = Started();
    int naks = 0;
    for (int attempt = 0; attempt < 2 * XModemMaxRetries && xm.State != XmIdle; ++attempt) {
        XModemReceiveStep(xm, Frame(XModemImageBytes(), true));
        naks += XModemReceiveStep(xm, "") == Nak ? 1 : 0;
    }
    EXPECT_EQ(xm.State, XmIdle);
    // Each bad block is answered with a Nak except the last, which ends the transfer.
    EXPECT_EQ(naks, XModemMaxRetries - 1);
    EXPECT_FALSE(xm.BlockReady);
}

TEST(XModemReceiverTest, CancelAndIdleSteps)
{
    XModemState xm = Started();
    XModemReceiveStep(xm, Frame(XModemImageBytes()).left(10));
    XModemCancel(xm);
    EXPECT_EQ(xm.State, XmIdle);
    EXPECT_EQ(xm.Buffer, "");
    // An idle receiver neither answers nor collects.
    EXPECT_EQ(XModemReceiveStep(xm, Frame(XModemImageBytes())), "");
    EXPECT_EQ(xm.Buffer, "");
}

} // namespace
