/*
 * Frames at most 128 data bytes for sending; the padding goes in before the CRC is taken, because
 * the CRC covers it too.
 */
#include "processing/XModemSender.h"

#include "processing/XModemReceiver.h"

XModemBlock MakeXModemBlock(QByteArrayView data, int blockNumber)
{
    XModemBlock block;
    // The number wraps at 256: block 257 goes out as 1.
    const auto number = static_cast<uint8_t>(blockNumber & 0xFF);
    block.header.append(XmSoh).append(static_cast<char>(number)).append(static_cast<char>(255 - number));
    block.data = data.first(std::min<qsizetype>(data.size(), XModemDataSize)).toByteArray();
    block.data.append(QByteArray(XModemDataSize - block.data.size(), '\0'));
    const int32_t crc = XModemCrc16(block.data);
    block.crc.append(static_cast<char>((crc >> 8) & 0xFF)).append(static_cast<char>(crc & 0xFF));
    return block;
}
