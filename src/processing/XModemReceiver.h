#pragma once
// The receiving side of XMODEM with CRC-16, by which a Corvo sends its
// 128-byte calibration image. One small state machine per window, advanced
// once per 50 ms tick with the text received in that tick; it answers the
// sensor with "C", ACK and NAK. Characters are bytes (Latin-1).
//
// Whatever happens, the receiver ends in XmIdle: after the end of the
// transfer, and also when the sensor never starts, stops half-way, keeps
// sending bad blocks or the caller cancels. While it is not idle it takes the
// window's whole input, so a stuck transfer must never keep it busy.
//
// The receiver works on its state only; instrument/link/WindowXModem.h connects it
// to a window's serial port and input.

#include <QByteArrayView>
#include <QString>
#include <cstdint>

enum XModemStateCode : int32_t {
    XmIdle = 0,
    XmStart = 1,
    XmWaitSoh = 2,
    XmReceiving = 3,
    XmBetweenBlocks = 4,
};

constexpr char XmSoh = 1;
constexpr char XmEot = 4;
constexpr char XmAck = 6;
constexpr char XmNak = 21;
constexpr char XmCrcRequest = 'C';

constexpr int XModemDataSize = 128;
constexpr int XModemFrameSize = 133;        // SOH, number, complement, data, CRC high, CRC low
constexpr int16_t XModemTimeoutTicks = 100; // 5 s of 50 ms ticks
// Failed attempts at one block (time-outs or bad CRCs) after which the
// transfer is given up.
constexpr int16_t XModemMaxRetries = 10;

struct XModemState {
    int16_t BlockNum = 0; // block being received, from 1
    XModemStateCode State = XmIdle;
    QString Buffer;          // characters received for the current block
    QString Block;           // data of the last block with a good CRC; "" after a bad one
    int16_t Ticks = 0;       // ticks left before the current wait times out
    bool BlockReady = false; // a good block is in Block; cleared by its consumer
    int16_t Retries = 0;     // failed attempts at the current block
};

// One step of the CRC-16/XMODEM (polynomial 0x1021, start 0, no reflection).
int32_t UpdateCrc16(uint8_t byte, int32_t crc);
// The CRC of a run of bytes.
int32_t XModemCrc16(QByteArrayView bytes);

// Advances the receiver by one tick with the text received in it; returns the
// answer for the sensor ("" when none).
QString XModemReceiveStep(XModemState& xm, const QString& received);

// Gives up a transfer: the receiver is idle and holds no block.
void XModemCancel(XModemState& xm);