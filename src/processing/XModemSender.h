#pragma once
// The sending side of XMODEM with CRC-16, by which the program writes a
// Corvo's 128-byte calibration image: one block of SOH, the block number, its
// complement, the data and the CRC, high byte first. The exchange around it
// (the receiver's "C", ACK or NAK, EOT) belongs to its caller.

#include <QByteArray>
#include <QByteArrayView>

// The three parts of a block in the order they go out. Data shorter than a
// block is padded with NULs; longer data is cut to one block.
struct XModemBlock {
    QByteArray header; // SOH, number, 255 - number
    QByteArray data;   // 128 bytes
    QByteArray crc;    // CRC-16/XMODEM of the data, high byte first

    QByteArray Whole() const { return header + data + crc; }
};

XModemBlock MakeXModemBlock(QByteArrayView data, int blockNumber = 1);
