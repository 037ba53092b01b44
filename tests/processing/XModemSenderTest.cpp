// The block the program sends a Corvo: its three parts in order, and the
// program's own receiver taking it as sent.

#include "processing/XModemSender.h"
#include "processing/XModemReceiver.h"

#include <gtest/gtest.h>

namespace {

TEST(XModemSenderTest, AReceiverTakesTheBlockAsSent)
{
    QByteArray image(XModemDataSize, '\0');
    // Steps of 7 pass through all 256 byte values before repeating, so a moved or swapped byte
    // shows: i = 36 gives 255, and i = 37 wraps to 6.
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7 + 3);
    const XModemBlock block = MakeXModemBlock(image + "beyond one block");

    // The start byte 1, the block number 1 and its complement, 255 - 1 = 0xFE.
    EXPECT_EQ(block.header, QByteArray("\x01\x01\xFE", 3));
    EXPECT_EQ(block.data, image);
    const int32_t crc = XModemCrc16(image);
    // The high byte of the CRC goes first.
    EXPECT_EQ(block.crc,
              QByteArray(1, static_cast<char>(crc >> 8)) + QByteArray(1, static_cast<char>(crc & 0xFF)));
    EXPECT_EQ(block.Whole(), block.header + block.data + block.crc);

    XModemState receiver;
    receiver.State = XmStart;
    XModemReceiveStep(receiver, QString());
    // This step finds the start of the block; the empty step after it checks the block and
    // answers.
    XModemReceiveStep(receiver, QString::fromLatin1(block.Whole()));
    EXPECT_EQ(XModemReceiveStep(receiver, QString()), QString(QChar(XmAck)));
    EXPECT_TRUE(receiver.BlockReady);
    EXPECT_EQ(receiver.Block.toLatin1(), image);
}

TEST(XModemSenderTest, ShortDataIsPaddedWithNuls)
{
    const XModemBlock block = MakeXModemBlock(QByteArray("123456789"), 1);
    EXPECT_EQ(block.data, QByteArray("123456789").leftJustified(XModemDataSize, '\0'));
    // Padding keeps the block at its full size, however short the data.
    EXPECT_EQ(block.Whole().size(), XModemFrameSize);
}

} // namespace
