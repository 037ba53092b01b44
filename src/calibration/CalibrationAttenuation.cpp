// The attenuation channel properties of CalibrationDataClass and the three
// norms that the sample calibration divides by.

#include "calibration/CalibrationDataClass.h"

#include "calibration/CalibrationIndex.h"

namespace {

// c0 + c1 x + ... + c5 x^5, with x^0 = 1 also for x = 0.
template <typename Coefficients> double Polynomial(const Coefficients& coefficients, double x)
{
    // Only coefficients 0 to 5 enter the sum; KTempCoeff has a further element, index 6, that does
    // not. Coefficients 2 and 1 with the rest 0 give 4 at x = 2.
    double sum = coefficients[0];
    double power = 1;
    for (int i = 1; i <= 5; ++i) {
        power *= x;
        sum += coefficients[i] * power;
    }
    return sum;
}

// The coefficients a sensor's calibration holds need not be normalised: the
// reads divide by the polynomial's value at its evaluation point, so that a
// set written into another calibration arrives with a norm of 1.
double Normalised(double stored, double norm)
{
    // A norm of zero or below, or one that is not a number, leaves the stored value undivided, so
    // a record whose coefficients are all 0 reads as 0 instead of failing on a division.
    return norm > 0 ? stored / norm : stored;
}

} // namespace

// Runs over all records, so the setters that call it need not pass their channel. KTempCoeff and
// KCalTemp are its two inputs, and a change to either must be followed by this call.
void CalibrationDataClass::UpdateKTempNormCoeff()
{
    for (AttenuationCal& record : m_attenuationCals)
        record.KTempNormCoeff = Polynomial(record.KTempCoeff, record.KCalTemp);
}

// Must follow each change of KkT or of KTPW, the evaluation point; SetKkT and SetKTPW both call
// it. A missed call would make KkT divide by a norm that belongs to other values.
void CalibrationDataClass::UpdateKkTNorm(int chan)
{
    AttenuationCal& record = Attenuation(chan);
    record.KkTNorm = Polynomial(record.KkT, record.KTPW);
}

// The evaluation point KP[1] is the second element, which the KP property addresses as index 2.
// SetKkTauP and SetKP keep this norm current.
void CalibrationDataClass::UpdateKkTauPNorm(int chan)
{
    AttenuationCal& record = Attenuation(chan);
    record.KkTauPNorm = Polynomial(record.KkTauP, record.KP[1]);
}

int16_t CalibrationDataClass::KLambda(int chan) const
{
    // Attenuation checks chan before it hands out the record, so the accessors here leave that
    // check to it and test only their own second index.
    return Attenuation(chan).KLambda;
}

void CalibrationDataClass::SetKLambda(int chan, int16_t value)
{
    Attenuation(chan).KLambda = value;
}

int16_t CalibrationDataClass::KDeltaLambda(int chan) const
{
    return Attenuation(chan).KDeltaLambda;
}

void CalibrationDataClass::SetKDeltaLambda(int chan, int16_t value)
{
    Attenuation(chan).KDeltaLambda = value;
}

float CalibrationDataClass::KPath(int chan) const
{
    return Attenuation(chan).KPath;
}

void CalibrationDataClass::SetKPath(int chan, float value)
{
    Attenuation(chan).KPath = value;
}

int32_t CalibrationDataClass::TrNought(int chan) const
{
    return Attenuation(chan).TrNought;
}

void CalibrationDataClass::SetTrNought(int chan, int32_t value)
{
    Attenuation(chan).TrNought = value;
}

int32_t CalibrationDataClass::TrPure(int chan) const
{
    return Attenuation(chan).TrPure;
}

void CalibrationDataClass::SetTrPure(int chan, int32_t value)
{
    Attenuation(chan).TrPure = value;
}

int32_t CalibrationDataClass::TrAir(int chan) const
{
    return Attenuation(chan).TrAir;
}

void CalibrationDataClass::SetTrAir(int chan, int32_t value)
{
    Attenuation(chan).TrAir = value;
}

float CalibrationDataClass::KCalTemp(int chan) const
{
    return Attenuation(chan).KCalTemp;
}

// The norm is the temperature polynomial at this temperature: an edit of the
// temperature alone must not leave the sample calibration a stale norm.
void CalibrationDataClass::SetKCalTemp(int chan, float value)
{
    // Stored first, because the update reads the temperature from the record.
    Attenuation(chan).KCalTemp = value;
    UpdateKTempNormCoeff();
}

float CalibrationDataClass::KChi(int chan, int j) const
{
    // Both bounds are inclusive: KChi has the indices 0 to 4.
    CheckCalIndex(j, 0, 4);
    return Attenuation(chan).KChi[j];
}

void CalibrationDataClass::SetKChi(int chan, int j, float value)
{
    CheckCalIndex(j, 0, 4);
    Attenuation(chan).KChi[j] = value;
}

float CalibrationDataClass::KTempCoeff(int chan, int i) const
{
    CheckCalIndex(i, 0, 6);
    // Returned as stored, not divided by the norm as KkT and KkTauP are. A caller that needs the
    // normalised value takes the divisor from KTempNormCoeff.
    return Attenuation(chan).KTempCoeff[i];
}

void CalibrationDataClass::SetKTempCoeff(int chan, int i, float value)
{
    CheckCalIndex(i, 0, 6);
    // While a set is written one coefficient at a time, the norm follows each step and fits the
    // whole set only after the last one.
    Attenuation(chan).KTempCoeff[i] = value;
    UpdateKTempNormCoeff();
}

double CalibrationDataClass::KTempNormCoeff(int chan) const
{
    return Attenuation(chan).KTempNormCoeff;
}

int32_t CalibrationDataClass::KDepthThresh(int chan, int i) const
{
    // Eleven thresholds, 0 to 10; the comparison of two calibrations looks at the first alone.
    CheckCalIndex(i, 0, 10);
    return Attenuation(chan).KDepthThresh[i];
}

void CalibrationDataClass::SetKDepthThresh(int chan, int i, int32_t value)
{
    CheckCalIndex(i, 0, 10);
    Attenuation(chan).KDepthThresh[i] = value;
}

float CalibrationDataClass::KDepthCoeff(int chan, int i) const
{
    CheckCalIndex(i, 0, 6);
    return Attenuation(chan).KDepthCoeff[i];
}

void CalibrationDataClass::SetKDepthCoeff(int chan, int i, float value)
{
    CheckCalIndex(i, 0, 6);
    Attenuation(chan).KDepthCoeff[i] = value;
}

float CalibrationDataClass::aPure(int chan) const
{
    return Attenuation(chan).aPure;
}

void CalibrationDataClass::SetaPure(int chan, float value)
{
    Attenuation(chan).aPure = value;
}

float CalibrationDataClass::betaPure(int chan) const
{
    return Attenuation(chan).betaPure;
}

void CalibrationDataClass::SetbetaPure(int chan, float value)
{
    Attenuation(chan).betaPure = value;
}

float CalibrationDataClass::KXS(int chan, int sourceChan) const
{
    CheckCalIndex(sourceChan, 0, 7);
    // The setter takes a float too, so a value written through it reads back unchanged.
    return static_cast<float>(Attenuation(chan).KXS[sourceChan]);
}

void CalibrationDataClass::SetKXS(int chan, int sourceChan, float value)
{
    CheckCalIndex(sourceChan, 0, 7);
    Attenuation(chan).KXS[sourceChan] = value;
}

float CalibrationDataClass::KXR(int chan, int sourceChan) const
{
    CheckCalIndex(sourceChan, 0, 7);
    return static_cast<float>(Attenuation(chan).KXR[sourceChan]);
}

void CalibrationDataClass::SetKXR(int chan, int sourceChan, float value)
{
    CheckCalIndex(sourceChan, 0, 7);
    Attenuation(chan).KXR[sourceChan] = value;
}

float CalibrationDataClass::KL(int chan) const
{
    return Attenuation(chan).KL;
}

void CalibrationDataClass::SetKL(int chan, float value)
{
    Attenuation(chan).KL = value;
}

int32_t CalibrationDataClass::KS0(int chan) const
{
    return Attenuation(chan).KS0;
}

void CalibrationDataClass::SetKS0(int chan, int32_t value)
{
    Attenuation(chan).KS0 = value;
}

int32_t CalibrationDataClass::KR0(int chan) const
{
    return Attenuation(chan).KR0;
}

void CalibrationDataClass::SetKR0(int chan, int32_t value)
{
    Attenuation(chan).KR0 = value;
}

double CalibrationDataClass::KkT(int chan, int index) const
{
    CheckCalIndex(index, 0, KkTUbound());
    const AttenuationCal& record = Attenuation(chan);
    // Stored coefficients 2 and 1 with the rest 0 and KTPW = 2 have the norm 4 and read as 0.5 and
    // 0.25. The polynomial of the values read is 0.5 + 0.25 * 2 = 1, so they can be copied to a
    // calibration with the same KTPW without changing scale again.
    return Normalised(record.KkT[index], record.KkTNorm);
}

void CalibrationDataClass::SetKkT(int chan, int index, double value)
{
    CheckCalIndex(index, 0, KkTUbound());
    // The raw value is kept and only the reads divide, so a value read straight after this call
    // can differ from the one written. Reading and writing back coefficient by coefficient within
    // one record would mix scales, as each write changes the norm of the next read.
    Attenuation(chan).KkT[index] = value;
    UpdateKkTNorm(chan);
}

float CalibrationDataClass::KP(int chan, int index) const
{
    // The property counts from 1 and the array from 0: index 1 is KP[0], index 2 is KP[1].
    CheckCalIndex(index, 1, 2);
    return static_cast<float>(Attenuation(chan).KP[index - 1]);
}

void CalibrationDataClass::SetKP(int chan, int index, float value)
{
    CheckCalIndex(index, 1, 2);
    Attenuation(chan).KP[index - 1] = value;
    // Only index 2 moves the evaluation point; for index 1 the update arrives at the same norm.
    UpdateKkTauPNorm(chan);
}

float CalibrationDataClass::KkTauPX(int chan) const
{
    return Attenuation(chan).KkTauPX;
}

void CalibrationDataClass::SetKkTauPX(int chan, float value)
{
    Attenuation(chan).KkTauPX = value;
}

double CalibrationDataClass::KkTauP(int chan, int index) const
{
    CheckCalIndex(index, 0, KkTauPUbound());
    const AttenuationCal& record = Attenuation(chan);
    // Scaled like KkT, but with the polynomial taken at KP index 2, so writing that KP value
    // changes what all KkTauP reads return.
    return Normalised(record.KkTauP[index], record.KkTauPNorm);
}

void CalibrationDataClass::SetKkTauP(int chan, int index, double value)
{
    CheckCalIndex(index, 0, KkTauPUbound());
    Attenuation(chan).KkTauP[index] = value;
    UpdateKkTauPNorm(chan);
}

double CalibrationDataClass::KTau0(int chan) const
{
    return Attenuation(chan).KTau0;
}

void CalibrationDataClass::SetKTau0(int chan, double value)
{
    Attenuation(chan).KTau0 = value;
}

float CalibrationDataClass::KTPW(int chan) const
{
    return Attenuation(chan).KTPW;
}

void CalibrationDataClass::SetKTPW(int chan, float value)
{
    Attenuation(chan).KTPW = value;
    // A new KTPW rescales every KkT read of this channel, though the stored coefficients stay as
    // they are.
    UpdateKkTNorm(chan);
}
