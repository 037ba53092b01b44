/*
 * Reads and writes numbers at byte offsets in a QByteArray, converting between the image's byte
 * order and the host's. The writers change the array in place without growing it, so the caller
 * must pass an offset whose full width lies inside the image. The decimal pair goes through a
 * 16-bit encoding, and its writer checks the range before storing.
 */
#pragma once
// Byte access for the Corvo calibration image: little-endian words and
// floats, the big-endian configuration word, the decimal-float words.

#include "util/ConversionUtils.h"

#include <QByteArray>
#include <QtEndian>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace CorvoImageBytes {

inline uint8_t Byte(const QByteArray& image, int offset)
{
    return static_cast<uint8_t>(image.at(offset));
}

inline uint16_t Word(const QByteArray& image, int offset)
{
    return qFromLittleEndian<uint16_t>(image.constData() + offset);
}

inline int16_t SignedWord(const QByteArray& image, int offset)
{
    return static_cast<int16_t>(Word(image, offset));
}

inline int32_t Long(const QByteArray& image, int offset)
{
    return qFromLittleEndian<int32_t>(image.constData() + offset);
}

inline float Single(const QByteArray& image, int offset)
{
    // The byte order is settled on the integer pattern first; only then is it reinterpreted as a
    // float, bit for bit.
    return std::bit_cast<float>(qFromLittleEndian<uint32_t>(image.constData() + offset));
}

inline float Decimal(const QByteArray& image, int offset)
{
    return DecodeDecimalFloat16(SignedWord(image, offset));
}

inline void PutByte(QByteArray& image, int offset, int value)
{
    // Keeps the low 8 bits only: 256 stores 0, -1 stores 255.
    image[offset] = static_cast<char>(static_cast<uint8_t>(value));
}

inline void PutWord(QByteArray& image, int offset, uint16_t value)
{
    qToLittleEndian<uint16_t>(value, image.data() + offset);
}

inline void PutLong(QByteArray& image, int offset, int32_t value)
{
    qToLittleEndian<int32_t>(value, image.data() + offset);
}

inline void PutSingle(QByteArray& image, int offset, float value)
{
    qToLittleEndian<uint32_t>(std::bit_cast<uint32_t>(value), image.data() + offset);
}

// Throws ConversionError for a value that no single-precision float holds.
inline float CheckedSingle(double value)
{
    // The negated comparison also catches NaN, which fails every <= test.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        throw ConversionError(ConversionError::Overflow, "overflow");
    return static_cast<float>(value);
}

// Throws ConversionError for a value outside 0..4095000.
inline void PutDecimal(QByteArray& image, int offset, double value)
{
    PutWord(image, offset, static_cast<uint16_t>(EncodeDecimalFloat16(CheckedSingle(value))));
}

// A 24-bit two's-complement number.
inline int32_t Signed24(uint32_t value)
{
    // Expects value below 2^24; 0xFFFFFF gives 16777215 - 16777216 = -1.
    return value >= (1u << 23) ? static_cast<int32_t>(value) - (1 << 24) : static_cast<int32_t>(value);
}

} // namespace CorvoImageBytes
