#pragma once
// The serial number as the Corvo calibration image holds it: a model nibble
// and a 12-bit unit number in bytes 0 and 1, and the calibration month in
// byte 3 as a count of months from December 1998 (0) to March 2020 (255).
// The text form is P "V" YYMM NN: the model nibble as a hexadecimal digit,
// year and month, and the unit number with at least two digits.

#include <QString>
#include <cstdint>
#include <optional>

// The YYMM number of a month count: 0 gives 9812, 1 gives 9901, 13 gives 1.
int YymmOfMonthCount(int monthCount);

// The serial number formed from image bytes 0, 1 and 3.
QString CorvoImageSerial(uint8_t byte0, uint8_t byte1, uint8_t byte3);

struct CorvoSerialFields {
    int unitNumber = 0; // 0..4095
    int monthCount = 0; // 0..255
};

// The fields the image stores for a serial number: year and month from the
// 3rd to 6th characters, the unit number from the 7th on. Empty when the
// serial number cannot be stored (no year and month digits there, a month
// outside 1..12, a date outside December 1998..March 2020, a unit number
// outside 0..4095).
std::optional<CorvoSerialFields> CorvoSerialToImageFields(const QString& serial);
