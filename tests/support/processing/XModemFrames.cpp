#include "support/processing/XModemFrames.h"

#include "processing/XModemReceiver.h"

QByteArray XModemImageBytes()
{
    QByteArray data;
    for (int i = 0; i < XModemDataSize; ++i)
        data.append(static_cast<char>((i * 37 + 11) & 0xFF));
    return data;
}

QByteArray XModemFrame(const QByteArray& data, bool wrongCrc)
{
    // Both bytes change, so no data can make the wrong CRC the right one.
    const int32_t crc = XModemCrc16(data) ^ (wrongCrc ? 0x0101 : 0);
    QByteArray frame;
    frame.append(XmSoh).append(char(1)).append(char(254)).append(data);
    frame.append(static_cast<char>(crc >> 8)).append(static_cast<char>(crc & 0xFF));
    return frame;
}
