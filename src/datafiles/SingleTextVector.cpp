#include "datafiles/SingleTextVector.h"

#include "datafiles/DataLineText.h"
#include "util/PlainForms.h"

#include <bit>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KELDAVINE_VECTOR_SINGLES 1
#include <immintrin.h>
#endif

#ifdef KELDAVINE_VECTOR_SINGLES

// GCC 12 warns of an uninitialised variable inside its own intrinsic headers
// (the "undefined" source operand of the unmasked forms), once for each use:
// as "maybe" unoptimised, for certain at -O2.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

namespace {

#define VECTOR_TARGET __attribute__((target("avx512f,avx512dq,avx512bw,avx512cd,avx512vl,avx512vbmi2")))

// The work, number by number, is that of the scalar text in DataLineText.cpp,
// done in the eight 64-bit lanes of a register, its few tables held in
// registers: a single m x 2^(e-23) (m with its leading 1, in [2^23, 2^24))
// gets its seven digits as m x 10^s x 2^(e-23) rounded to an integer, halves
// to even, with 10^s = 5^s x 2^s: the product m x 2 x 5^s shifted right. s
// comes from the decimal exponent k of the single, floor(log10(2^e)) or one
// more when the single reaches the next power of ten.

// Lanes worked out: the singles from 2^-33 (about 1.16E-10) to below 1E+7.
// Their binary exponents e run from -33 to 23, so s runs from 0 to 16 and the
// product stays below 2^63.
constexpr int LowestExponent = -33;
constexpr uint32_t LowestBits = uint32_t(127 + LowestExponent) << 23;
constexpr uint32_t EndBits = std::bit_cast<uint32_t>(1e7f); // exactly 1E+7

constexpr uint64_t Power(uint64_t base, int n)
{
    uint64_t value = 1;
    for (int i = 0; i < n; ++i)
        value *= base;
    return value;
}

constexpr uint64_t TwiceFivePower(int s)
{
    return 2 * Power(5, s);
}

// floor(e x log10(2)) as (e x 1233) >> 12, checked over the lanes' exponents.
constexpr int DecimalExponentOf(int e)
{
    return (e * 1233) >> 12;
}
// 10^k <= 2^e < 10^(k+1) for every exponent of the lanes, in integers.
constexpr bool DecimalExponentsHold()
{
    for (int e = LowestExponent; e <= 23; ++e) {
        const int k = DecimalExponentOf(e);
        const bool holds = e >= 0 ? Power(10, k) <= Power(2, e) && Power(2, e) < Power(10, k + 1)
                                  : Power(2, -e) <= Power(10, -k) && Power(10, -k - 1) < Power(2, -e);
        if (!holds)
            return false;
    }
    return true;
}
static_assert(DecimalExponentsHold());

VECTOR_TARGET inline __m512i Set(uint64_t value)
{
    return _mm512_set1_epi64(int64_t(value));
}

// The bits of a 64-bit lane from a position counted in bits (0 to 64) up.
VECTOR_TARGET inline __m512i BitsFrom(__m512i position)
{
    return _mm512_sllv_epi64(Set(~uint64_t(0)), position);
}

// The texts of eight numbers, each in a 16-byte unit of which only some bytes
// are its text, and those put together by the processor's byte compression:
// byte 0 a "-" (taken for the negatives), the digits from byte 1 with or
// without a point, after them or in bytes 9 to 12 an exponent, and the "," in
// byte 15; for 0.000ddddddd the "0.000" is in bytes 1 to 5 and the digits
// from byte 6. A 16-bit mask in each lane says which bytes a unit's text is.
struct EightTexts {
    __m512i first;  // the units of numbers 0 to 3
    __m512i second; // 4 to 7
    __m128i masks;  // each unit's 16 bits, number 0 in the lowest
    __mmask8 slow;  // the lanes left to the scalar path
};

VECTOR_TARGET inline EightTexts WorkOutEight(__m512d values)
{
    const __m512i bits = _mm512_cvtepu32_epi64(_mm256_castps_si256(_mm512_cvtpd_ps(values)));
    const __m512i magnitude = _mm512_and_si512(bits, Set(0x7FFFFFFF));
    const __mmask8 inRange =
        _mm512_cmplt_epu64_mask(_mm512_sub_epi64(magnitude, Set(LowestBits)), Set(EndBits - LowestBits));
    const __m512i e = _mm512_sub_epi64(_mm512_srli_epi64(magnitude, 23), Set(127));
    const __m512i mantissa =
        _mm512_ternarylogic_epi64(magnitude, Set(0x7FFFFF), Set(0x800000), 0xEA); // a & b | c

    // The decimal exponent below the single (k0) and the scaling for it and
    // for the one above; the lanes outside the range compute nonsense that
    // no shift or index turns into a fault.
    const __m512i k0 = _mm512_srai_epi64(_mm512_mullo_epi64(e, Set(1233)), 12);
    const __m512i s = _mm512_sub_epi64(Set(6), k0);
    const __m512i powersLow =
        _mm512_setr_epi64(int64_t(TwiceFivePower(0)), int64_t(TwiceFivePower(1)), int64_t(TwiceFivePower(2)),
                          int64_t(TwiceFivePower(3)), int64_t(TwiceFivePower(4)), int64_t(TwiceFivePower(5)),
                          int64_t(TwiceFivePower(6)), int64_t(TwiceFivePower(7)));
    const __m512i powersHigh = _mm512_setr_epi64(int64_t(TwiceFivePower(8)), int64_t(TwiceFivePower(9)),
                                                 int64_t(TwiceFivePower(10)), int64_t(TwiceFivePower(11)),
                                                 int64_t(TwiceFivePower(12)), int64_t(TwiceFivePower(13)),
                                                 int64_t(TwiceFivePower(14)), int64_t(TwiceFivePower(15)));
    __m512i below = _mm512_permutex2var_epi64(powersLow, s, powersHigh);
    below = _mm512_mask_blend_epi64(_mm512_cmpeq_epi64_mask(s, Set(16)), below, Set(TwiceFivePower(16)));
    const __m512i above = _mm512_permutex2var_epi64(powersLow, _mm512_sub_epi64(s, Set(1)), powersHigh);
    const __m512i productBelow = _mm512_mullo_epi64(mantissa, below);
    // The product is doubled: the shift is at least 1 and the half whole.
    const __m512i shiftBelow = _mm512_add_epi64(_mm512_sub_epi64(Set(18), e), k0);
    const __mmask8 reaches =
        _mm512_cmpge_epu64_mask(_mm512_srlv_epi64(productBelow, shiftBelow), Set(10000000));
    const __m512i product = _mm512_mask_mullo_epi64(productBelow, reaches, mantissa, above);
    const __m512i shift = _mm512_mask_add_epi64(shiftBelow, reaches, shiftBelow, Set(1));
    const __m512i k = _mm512_mask_add_epi64(k0, reaches, k0, Set(1));
    // 2^(shift - 1) - 1: all ones shifted right by 65 - shift.
    const __m512i halfLessOne = _mm512_srlv_epi64(Set(~uint64_t(0)), _mm512_sub_epi64(Set(65), shift));
    const __m512i odd = _mm512_and_si512(_mm512_srlv_epi64(product, shift), Set(1));
    const __m512i digits =
        _mm512_srlv_epi64(_mm512_add_epi64(_mm512_add_epi64(product, halfLessOne), odd), shift);

    EightTexts texts;
    // 9.9999999 that rounds up to the next decade is left to the scalar path.
    texts.slow = __mmask8(~(inRange & _mm512_cmpneq_epu64_mask(digits, Set(10000000))));

    // The seven digit characters, the first in the lowest byte, the eighth
    // byte 0: the first three and the last four digits in the two halves of
    // the lane, each split into two pairs of digits in 16-bit lanes, and each
    // pair into its tens and ones.
    const __m512i first = _mm512_srli_epi64(_mm512_mul_epu32(digits, Set(109951163)), 40); // / 10000
    const __m512i last = _mm512_sub_epi64(digits, _mm512_mul_epu32(first, Set(10000)));
    const __m512i fours = _mm512_or_si512(first, _mm512_slli_epi64(last, 32));
    const __m512i hundreds = _mm512_srli_epi32(_mm512_mullo_epi32(fours, _mm512_set1_epi32(5243)), 19);
    const __m512i pairs = _mm512_or_si512(
        hundreds,
        _mm512_slli_epi32(_mm512_sub_epi32(fours, _mm512_mullo_epi32(hundreds, _mm512_set1_epi32(100))), 16));
    const __m512i tens = _mm512_mulhi_epu16(pairs, _mm512_set1_epi16(6554));
    const __m512i ones = _mm512_sub_epi16(pairs, _mm512_mullo_epi16(tens, _mm512_set1_epi16(10)));
    const __m512i text = _mm512_srli_epi64(
        _mm512_add_epi64(_mm512_or_si512(tens, _mm512_slli_epi16(ones, 8)), Set(0x3030303030303030)), 8);
    // The digits left once the trailing zeros are dropped (at least one).
    const __m512i count = _mm512_sub_epi64(
        Set(8), _mm512_srli_epi64(_mm512_lzcnt_epi64(_mm512_xor_si512(text, Set(0x0030303030303030))), 3));

    // ddd.dddd (k 0 to 6) and d.dddddde-XX (k -5 to -10) take the digits with
    // a point after the first `whole` of them; without a fraction the point is
    // left out of the text.
    const __m512i whole = _mm512_max_epi64(_mm512_add_epi64(k, Set(1)), Set(1));
    const __m512i pointAt = _mm512_slli_epi64(whole, 3);
    const __m512i after = BitsFrom(pointAt);
    const __m512i pointed = _mm512_ternarylogic_epi64(
        _mm512_andnot_si512(after, text), _mm512_slli_epi64(_mm512_and_si512(after, text), 8),
        _mm512_sllv_epi64(Set('.'), pointAt), 0xFE); // a | b | c
    const __m512i length = _mm512_mask_blend_epi64(_mm512_cmpgt_epi64_mask(count, whole), whole,
                                                   _mm512_add_epi64(count, Set(1)));
    // By the low three bits of k: -8 to -5 are 0 to 3, -10 and -9 are 6 and 7.
    const __m512i exponents = _mm512_permutexvar_epi64(
        k, _mm512_setr_epi64(int64_t(NegativeExponentText(-8)), int64_t(NegativeExponentText(-7)),
                             int64_t(NegativeExponentText(-6)), int64_t(NegativeExponentText(-5)), 0, 0,
                             int64_t(NegativeExponentText(-10)), int64_t(NegativeExponentText(-9))));
    const __m512i comma = Set(uint64_t(',') << 56);
    __m512i low = _mm512_or_si512(_mm512_slli_epi64(pointed, 8), Set('-'));
    __m512i high = _mm512_ternarylogic_epi64(_mm512_srli_epi64(pointed, 56), _mm512_slli_epi64(exponents, 8),
                                             comma, 0xFE);

    // 0.000ddddddd (k -1 to -4): 1 - k characters of "0.000" and the digits.
    const __mmask8 small = _mm512_cmplt_epu64_mask(_mm512_add_epi64(k, Set(4)), Set(4)); // -4 <= k < 0
    low = _mm512_mask_or_epi64(low, small, _mm512_slli_epi64(text, 48),
                               Set(uint64_t('-') | uint64_t(0x3030302E30) << 8));
    high = _mm512_mask_or_epi64(high, small, _mm512_srli_epi64(text, 16), comma);

    // Which bytes of each unit are its text: the sign, the first part from
    // byte 1, the second part (exponent or digits), the ",".
    const __m512i firstLength = _mm512_mask_sub_epi64(length, small, Set(1), k);
    // Bits 1 to firstLength, and bit 15 for the "," (the sum is the union).
    const __m512i firstPart = _mm512_add_epi64(_mm512_sllv_epi64(Set(2), firstLength), Set(0x8000 - 2));
    // Bits 6 on for the digits of 0.000ddddddd, bits 9 to 12 for an exponent.
    __m512i secondPart = _mm512_maskz_sub_epi64(small, _mm512_sllv_epi64(Set(0x40), count), Set(0x40));
    secondPart = _mm512_mask_mov_epi64(secondPart, _mm512_cmplt_epi64_mask(k, Set(-4)), Set(0x1E00));
    const __m512i sign = _mm512_srli_epi64(bits, 31);
    const __m512i masks = _mm512_ternarylogic_epi64(firstPart, secondPart, sign, 0xFE); // a | b | c

    texts.first = _mm512_permutex2var_epi64(low, _mm512_setr_epi64(0, 8, 1, 9, 2, 10, 3, 11), high);
    texts.second = _mm512_permutex2var_epi64(low, _mm512_setr_epi64(4, 12, 5, 13, 6, 14, 7, 15), high);
    texts.masks = _mm512_cvtepi64_epi16(masks);
    return texts;
}

// The numbers of a block one by one: those the vector form worked out are
// each their unit's bytes, the others go through the scalar path.
VECTOR_TARGET char* WriteOneByOne(char* out, const double* values, unsigned count, const EightTexts& texts)
{
    alignas(64) char units[128];
    alignas(16) uint16_t masks[8];
    _mm512_store_si512(units, texts.first);
    _mm512_store_si512(units + 64, texts.second);
    _mm_store_si128(reinterpret_cast<__m128i*>(masks), texts.masks);
    for (unsigned i = 0; i < count; ++i) {
        if (texts.slow >> i & 1) {
            out = WriteSingle(out, values[i]);
            *out++ = ',';
            continue;
        }
        const __m128i unit = _mm_load_si128(reinterpret_cast<const __m128i*>(units + 16 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_maskz_compress_epi8(masks[i], unit));
        out += __builtin_popcount(masks[i]);
    }
    return out;
}

// The first `count` numbers of a block: their units' bytes put together, or
// one by one when the scalar path has one of them.
VECTOR_TARGET inline char* WriteBlock(char* out, const double* values, unsigned count,
                                      const EightTexts& texts)
{
    const auto present = __mmask8((1u << count) - 1);
    if ((texts.slow & present) != 0)
        return WriteOneByOne(out, values, count, texts);
    const __m128i masks = _mm_maskz_mov_epi16(present, texts.masks);
    const auto firstMask = uint64_t(_mm_cvtsi128_si64(masks));
    const auto secondMask = uint64_t(_mm_extract_epi64(masks, 1));
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(firstMask, texts.first));
    out += __builtin_popcountll(firstMask);
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(secondMask, texts.second));
    return out + __builtin_popcountll(secondMask);
}

VECTOR_TARGET char* WriteFieldsWithVectors(char* out, const double* values, std::size_t count)
{
    std::size_t i = 0;
    // Two blocks worked out before either is written: the processor finds
    // more independent work in the two than in one long chain.
    for (; i + 16 <= count; i += 16) {
        const EightTexts first = WorkOutEight(_mm512_loadu_pd(values + i));
        const EightTexts second = WorkOutEight(_mm512_loadu_pd(values + i + 8));
        out = WriteBlock(out, values + i, 8, first);
        out = WriteBlock(out, values + i + 8, 8, second);
    }
    for (; i < count; i += 8) {
        const auto left = unsigned(count - i < 8 ? count - i : 8);
        const auto present = __mmask8((1u << left) - 1);
        out = WriteBlock(out, values + i, left, WorkOutEight(_mm512_maskz_loadu_pd(present, values + i)));
    }
    return out;
}

} // namespace

#endif

namespace {

char* WriteOneAfterTheOther(char* out, const double* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        out = WriteSingle(out, values[i]);
        *out++ = ',';
    }
    return out;
}

} // namespace

bool VectorSingleFieldsAvailable()
{
#ifdef KELDAVINE_VECTOR_SINGLES
    // VECTOR_TARGET's features are those of WideVectorFormsChosen().
    return WideVectorFormsChosen();
#else
    return false;
#endif
}

// The vector form is reached only through the processor check: run on an
// older processor, it stops on an illegal instruction.
char* WriteSingleFields(char* out, const double* values, std::size_t count)
{
#ifdef KELDAVINE_VECTOR_SINGLES
    if (VectorSingleFieldsAvailable())
        return WriteFieldsWithVectors(out, values, count);
#endif
    return WriteOneAfterTheOther(out, values, count);
}
