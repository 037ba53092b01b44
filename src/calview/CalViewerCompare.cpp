/*
 * Joins Compare's result with the differences Compare passes over, found by going through the own
 * model's channels and the transmission counts.
 */
#include "calview/CalViewerCompare.h"

#include "calibration/CalibrationDataClass.h"
#include "util/ConversionUtils.h"
#include "util/InstUtils.h"

namespace {

bool DifferTo6Digits(double first, double second)
{
    // Rounding comes before comparing, so 1.2345671 and 1.2345674 count as equal, both being
    // 1.23457.
    return RoundToSignificant(first, 6) != RoundToSignificant(second, 6);
}

// The channels follow the own model, as Compare's do; attenuation record 0
// is the one the viewer shows.
int32_t LeftOutParts(const CalibrationDataClass& own, const CalibrationDataClass& other)
{
    int32_t result = 0;
    for (int chan = 0; chan < NumChannels(own.DeviceType); ++chan) {
        if (DifferTo6Digits(own.beta2bb(chan), other.beta2bb(chan)))
            result |= CalPartAttenuation;
        if (DifferTo6Digits(own.Sigma(chan, 2), other.Sigma(chan, 2)))
            result |= CalPartPolySigma;
    }
    if (own.TrNought(0) != other.TrNought(0) || own.TrPure(0) != other.TrPure(0) ||
        own.TrAir(0) != other.TrAir(0))
        result |= CalPartAttenuation;
    return result;
}

} // namespace

int32_t CompareViewerValues(const CalibrationDataClass& own, const CalibrationDataClass& other, int32_t parts)
{
    // LeftOutParts looks at its values whatever was asked for, so the mask drops parts the caller
    // did not request.
    return own.Compare(other, parts) | (LeftOutParts(own, other) & parts);
}
