// Compare: which of the requested parts differ between two calibrations, to
// the precision the calibration files and the sensors keep.

#include "calibration/CalibrationDataClass.h"

#include "util/ConversionUtils.h"

#include <cmath>

namespace {

// Rounding comes before the comparison, so what counts is the rounded value and not the distance:
// 1.234561 and 1.234564 are equal, 1.234564 and 1.234566 are not.
bool DifferTo6Digits(double first, double second)
{
    return RoundToSignificant(first, 6) != RoundToSignificant(second, 6);
}

// A tolerance is a decimal limit: two values exactly that far apart (up to
// the binary noise of their difference) do not differ.
bool DifferBeyond(double first, double second, double tolerance)
{
    // The factor lets 1.330 and 1.332 pass a tolerance of 0.002 even if their binary difference
    // comes out a trace above it.
    return std::abs(first - second) > tolerance * (1 + 1e-9);
}

bool DifferToDecimals(double first, double second, int decimals)
{
    return RoundHalfEven(first, decimals) != RoundHalfEven(second, decimals);
}

} // namespace

// Returns the subset of the requested bits whose values differ. The channel counts come from this
// calibration's device type and are applied to both sides; a different type in the other one is
// reported by Compare under CalPartIdentification.
int32_t CalibrationDataClass::CompareChannels(const CalibrationDataClass& other, int32_t parts) const
{
    const int np = NumPrimaryChannels(DeviceType);
    const int nc = NumChannels(DeviceType);
    const bool flOffsets = DeviceModelOf(DeviceType).fluorescence == FluorescenceLayout::LinkedChannels;
    int32_t result = 0;
    // Bits are only ever added, so one differing channel is enough and later equal channels do not
    // clear it.
    auto mark = [&](int32_t bit, bool differs) {
        if ((parts & bit) && differs)
            result |= bit;
    };
    for (int chan = 0; chan < nc; ++chan) {
        const ChannelCal& own = m_channelCals[chan];
        const ChannelCal& their = other.m_channelCals[chan];
        const bool primary = chan < np;
        const bool muDiffers = DifferTo6Digits(own.Mu, their.Mu);
        // Primary channels report under CalPartMu, the others under CalPartFlMu with a wider
        // limit: a MuRho difference of 0.004 counts for the former only.
        mark(primary ? CalPartMu : CalPartFlMu,
             muDiffers || DifferBeyond(own.MuRho, their.MuRho, primary ? 0.002 : 0.005));
        // Offsets are indexed by the setting itself, so their element 0 is left out; gains are
        // stored from 0, hence g - 1.
        for (int g = 1; g <= 5; ++g) {
            mark(CalPartOffset, own.DarkOffset[g] != their.DarkOffset[g] ||
                                    own.NomOffset[g] != their.NomOffset[g] ||
                                    (flOffsets && own.FlOffset[g] != their.FlOffset[g]));
            mark(CalPartGain, DifferBeyond(own.gain[g - 1], their.gain[g - 1], 0.001));
        }
        mark(CalPartReference, own.RNominal != their.RNominal || own.ROutOff != their.ROutOff);
        mark(CalPartPolySigma,
             DifferTo6Digits(own.Sigma[0], their.Sigma[0]) || DifferTo6Digits(own.Sigma[1], their.Sigma[1]));
        mark(CalPartExpSigma, DifferTo6Digits(own.SigmaExp, their.SigmaExp));
        mark(CalPartConfiguration, own.lambda != their.lambda || own.name != their.name);
        mark(CalPartTempCoeff, DifferTo6Digits(own.bTempCoeff, their.bTempCoeff));
    }
    return result;
}

// Only attenuation channel 0 is compared: the one channel a Corvo uses.
int32_t CalibrationDataClass::CompareAttenuation(const CalibrationDataClass& other, int32_t parts) const
{
    const AttenuationCal& own = m_attenuationCals[0];
    const AttenuationCal& their = other.m_attenuationCals[0];
    int32_t result = 0;
    if ((parts & CalPartConfiguration) &&
        (own.KLambda != their.KLambda || own.KDeltaLambda != their.KDeltaLambda || own.KPath != their.KPath))
        result |= CalPartConfiguration;
    if (parts & CalPartTempCoeff) {
        // The temperature must match exactly, while its coefficients need to agree to 6 digits
        // only.
        bool differs = own.KCalTemp != their.KCalTemp;
        for (int i = 0; i < 7; ++i)
            differs = differs || DifferTo6Digits(own.KTempCoeff[i], their.KTempCoeff[i]);
        if (differs)
            result |= CalPartTempCoeff;
    }
    if (parts & CalPartAttenuation) {
        bool differs = own.KDepthThresh[0] != their.KDepthThresh[0] || own.aPure != their.aPure ||
                       own.betaPure != their.betaPure;
        for (int i = 0; i < 5; ++i)
            differs = differs || DifferTo6Digits(own.KChi[i], their.KChi[i]);
        for (int i = 0; i < 7; ++i)
            differs = differs || DifferTo6Digits(own.KDepthCoeff[i], their.KDepthCoeff[i]);
        if (differs)
            result |= CalPartAttenuation;
    }
    return result;
}

int32_t CalibrationDataClass::Compare(const CalibrationDataClass& other, int32_t parts) const
{
    // CalPartConfiguration and CalPartTempCoeff can be set by either half, so such a bit does not
    // tell whether channel or attenuation values differ.
    int32_t result = CompareChannels(other, parts) | CompareAttenuation(other, parts);
    auto mark = [&](int32_t bit, bool differs) {
        if ((parts & bit) && differs)
            result |= bit;
    };
    mark(CalPartComment, Comment != other.Comment);
    mark(CalPartIdentification, DeviceType != other.DeviceType || Label != other.Label ||
                                    SerialNum != other.SerialNum || ConfigStr != other.ConfigStr);
    // Depth offsets of 0.121 and 0.124 both round to 0.12 and count as equal.
    mark(CalPartDepth,
         DifferTo6Digits(DepthCal, other.DepthCal) || DifferToDecimals(DepthOff, other.DepthOff, 2));
    mark(CalPartTempCoeff, DifferToDecimals(bCalTemp, other.bCalTemp, 1));
    // Zero means that none of the requested parts differ.
    return result;
}
