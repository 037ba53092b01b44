#pragma once
// XMODEM-CRC blocks as a sensor sends them, for the tests of the receiver and
// of a window's transfer.

#include <QByteArray>

// 128 data bytes that fill a block and are all distinct from their
// neighbours.
QByteArray XModemImageBytes();

// Block 1 on the wire: SOH, the block number and its complement, the data
// and its CRC, high byte first; with wrongCrc the CRC does not match.
QByteArray XModemFrame(const QByteArray& data, bool wrongCrc = false);
