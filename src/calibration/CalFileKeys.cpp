/*
 * Maps each key of a calibration file to the change it makes in a calibration. The Add functions
 * fill one table, built on first use, with a small function per key; ApplyCalFileKey looks a key
 * up, works out the record from the section heading and runs that function on a KeyLine. The
 * helpers Number, Single, Int16 and Int32 turn the text into the width a field takes. Nothing is
 * remembered between lines except the calibration itself, so a few keys depend on lines applied
 * earlier.
 */
#include "calibration/CalFileKeys.h"

#include "calibration/CalFileReader.h"
#include "calibration/CalibrationDataClass.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"

#include <QHash>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>

namespace {

// What one line of the file gives a key's function. It holds references, so it is valid only
// during the call and must not be kept.
struct KeyLine {
    CalibrationDataClass& cal;
    const QString& value;
    const QString& heading;
    int c; // record of the current section
    // True in an attenuation section, where c counts attenuation records; otherwise c is an
    // optical channel.
    bool attenuation;
};

using KeyEffect = std::function<void(const KeyLine&)>;

double Number(const QString& value)
{
    return LeadingNumber(value);
}

// Rounded to single precision; a number beyond its range does not fit.
float Single(const QString& value)
{
    const double number = LeadingNumber(value);
    // Written as a negated comparison so that a NaN fails as well as a number such as 1e39, which
    // lies above the single-precision limit of about 3.4e38.
    if (!(std::fabs(number) <= std::numeric_limits<float>::max()))
        throw ConversionError(ConversionError::Overflow, "overflow");
    return static_cast<float>(number);
}

int16_t Int16(const QString& value)
{
    return RoundToInt16(LeadingNumber(value));
}

int32_t Int32(const QString& value)
{
    return RoundToInt32(LeadingNumber(value));
}

void AddIdentificationKeys(QHash<QString, KeyEffect>& keys)
{
    keys.insert("Label", [](const KeyLine& k) { k.cal.Label = k.value; });
    // Replaces whatever model the calibration had, even one worked out from an earlier Serial
    // line.
    keys.insert("DeviceType", [](const KeyLine& k) { k.cal.DeviceType = DeviceTypeFromName(k.value); });
    keys.insert("Serial", [](const KeyLine& k) {
        k.cal.SerialNum = k.value;
        // The model known so far goes in along with the serial number, so a DeviceType line
        // standing before this one can influence the result, while one standing after it overrides
        // it.
        k.cal.DeviceType = DeviceTypeFromSerialCodes(k.value, k.cal.DeviceType);
    });
    keys.insert("Config", [](const KeyLine& k) { k.cal.ConfigStr = k.value; });
    keys.insert("MaxDepth", [](const KeyLine& k) { k.cal.MaxDepth = Single(k.value); });
    keys.insert("DepthCal", [](const KeyLine& k) { k.cal.DepthCal = Single(k.value); });
    keys.insert("DepthOff", [](const KeyLine& k) { k.cal.DepthOff = Single(k.value); });
    // The date is read in the manner of the model known at this point, so the lines that set the
    // model have to be applied before this one.
    keys.insert("CalTime",
                [](const KeyLine& k) { k.cal.CalTime = ParseInstrumentDateTime(k.value, k.cal.DeviceType); });
    // Recognised but without effect: IsCalFileKey accepts it, and the calibration keeps nothing
    // from it.
    keys.insert("ModificationTime", [](const KeyLine&) {});
    keys.insert("kp1", [](const KeyLine& k) { k.cal.kp1 = Single(k.value); });
    keys.insert("kp2", [](const KeyLine& k) { k.cal.kp2 = Single(k.value); });
    keys.insert("P0", [](const KeyLine& k) { k.cal.P0 = Single(k.value); });
    keys.insert("TP0", [](const KeyLine& k) { k.cal.TP0 = Int32(k.value); });
    keys.insert("kD1", [](const KeyLine& k) { k.cal.kD1 = Single(k.value); });
    keys.insert("kD2", [](const KeyLine& k) { k.cal.kD2 = Single(k.value); });
}

// Keys whose meaning depends on the kind of section they stand in.
void AddSectionDependentKeys(QHash<QString, KeyEffect>& keys)
{
    keys.insert("Lambda", [](const KeyLine& k) {
        // Converted before any setter runs, so a number that does not fit leaves the record and
        // the channels alike unchanged.
        const int16_t wavelength = Int16(k.value);
        if (!k.attenuation) {
            k.cal.Setlambda(k.c, wavelength);
            return;
        }
        k.cal.SetKLambda(k.c, wavelength);
        // Only the bare heading does this. Other attenuation sections set the wavelength of their
        // own record and leave the optical channels alone.
        if (k.heading == QLatin1String("Attenuation")) { // a Corvo: its a/c and k channels
            k.cal.Setlambda(1, wavelength);
            k.cal.Setlambda(2, wavelength);
        }
    });
    keys.insert("DeltaLambda", [](const KeyLine& k) {
        if (k.attenuation)
            k.cal.SetKDeltaLambda(k.c, Int16(k.value));
        else
            k.cal.SetbDeltaLambda(k.c, Int16(k.value));
    });
    // The heading decides, not the kind of section: the attenuation temperature goes to record 0,
    // the scattering one to the single bCalTemp. Under any other heading the line is ignored.
    keys.insert("CalTemp", [](const KeyLine& k) {
        if (k.heading == QLatin1String("Attenuation"))
            k.cal.SetKCalTemp(0, Single(k.value));
        else if (k.heading == QLatin1String("Scattering") || k.heading == QLatin1String("General"))
            k.cal.bCalTemp = Single(k.value);
    });
}

void AddOpticalKeys(QHash<QString, KeyEffect>& keys)
{
    keys.insert("Name", [](const KeyLine& k) { k.cal.Setname(k.c, k.value); });
    // Gains count from 1 in the keys and in the setters alike, so Gain3 sets gain 3.
    for (int g = 1; g <= 5; ++g) {
        const QString n = QString::number(g);
        // The gain is captured by value because the function outlives the loop; a reference would
        // dangle by the time a line is applied.
        keys.insert("Gain" + n, [g](const KeyLine& k) { k.cal.Setgain(k.c, g, Number(k.value)); });
        keys.insert("Offset" + n, [g](const KeyLine& k) { k.cal.SetDarkOffset(k.c, g, Int16(k.value)); });
        keys.insert("NomOffset" + n, [g](const KeyLine& k) { k.cal.SetNomOffset(k.c, g, Int16(k.value)); });
        keys.insert("FlOffset" + n, [g](const KeyLine& k) { k.cal.SetFlOffset(k.c, g, Int16(k.value)); });
    }
    // Mu as stored: calibration gain 0 rescales no gains.
    keys.insert("Mu", [](const KeyLine& k) { k.cal.SetMu(k.c, 0, Number(k.value)); });
    keys.insert("MuRho", [](const KeyLine& k) { k.cal.SetMuRho(k.c, Number(k.value)); });
    // The keys count from 1 and the setter from 0: Sigma1 is coefficient 0, Sigma3 coefficient 2.
    for (int i = 0; i < 3; ++i) {
        keys.insert("Sigma" + QString::number(i + 1),
                    [i](const KeyLine& k) { k.cal.SetSigma(k.c, i, Number(k.value)); });
    }
    keys.insert("SigmaExp", [](const KeyLine& k) { k.cal.SetSigmaExp(k.c, Number(k.value)); });
    keys.insert("ROutOff", [](const KeyLine& k) { k.cal.SetROutOff(k.c, Number(k.value)); });
    keys.insert("RNominal", [](const KeyLine& k) { k.cal.SetRNominal(k.c, Number(k.value)); });
    // ChiBb and Beta2Bb set the same value; if a file has both, the later line wins.
    keys.insert("ChiBb", [](const KeyLine& k) { k.cal.Setbeta2bb(k.c, Number(k.value)); });
    keys.insert("Beta2Bb", [](const KeyLine& k) { k.cal.Setbeta2bb(k.c, Number(k.value)); });
    keys.insert("Bb2c", [](const KeyLine& k) { k.cal.Setbb2c(k.c, Number(k.value)); });
    // Without a digit this is the scattering temperature coefficient. TempCoeff0 to TempCoeff5 are
    // separate keys for the attenuation polynomial, and the table matches whole names, so they do
    // not collide.
    keys.insert("TempCoeff", [](const KeyLine& k) { k.cal.SetbTempCoeff(k.c, Number(k.value)); });
}

// The values go in through the calibration's setters, not straight into the record, because those
// keep the derived norms, such as the temperature polynomial at KCalTemp, up to date.
void AddCorvoAttenuationKeys(QHash<QString, KeyEffect>& keys)
{
    for (int i = 0; i <= 5; ++i) {
        keys.insert("TempCoeff" + QString::number(i),
                    [i](const KeyLine& k) { k.cal.SetKTempCoeff(k.c, i, Single(k.value)); });
    }
    keys.insert("TrNought", [](const KeyLine& k) { k.cal.SetTrNought(k.c, Int32(k.value)); });
    keys.insert("TrPure", [](const KeyLine& k) { k.cal.SetTrPure(k.c, Int32(k.value)); });
    keys.insert("TrAir", [](const KeyLine& k) { k.cal.SetTrAir(k.c, Int32(k.value)); });
    keys.insert("Path", [](const KeyLine& k) { k.cal.SetKPath(k.c, Single(k.value)); });
    keys.insert("aPure", [](const KeyLine& k) { k.cal.SetaPure(k.c, Single(k.value)); });
    keys.insert("BetaPure", [](const KeyLine& k) { k.cal.SetbetaPure(k.c, Single(k.value)); });
    // Here the digit is the index itself, Chi0 to Chi3; the record's fifth coefficient has no key.
    for (int j = 0; j <= 3; ++j) {
        keys.insert("Chi" + QString::number(j),
                    [j](const KeyLine& k) { k.cal.SetKChi(k.c, j, Single(k.value)); });
    }
    for (int i = 0; i <= 1; ++i) {
        keys.insert("KDepthCoeff" + QString::number(i),
                    [i](const KeyLine& k) { k.cal.SetKDepthCoeff(k.c, i, Single(k.value)); });
    }
    // Always the first threshold; the others in the record have no key here.
    keys.insert("KDepthThreshold", [](const KeyLine& k) { k.cal.SetKDepthThresh(k.c, 0, Int32(k.value)); });
}

void AddNerioAttenuationKeys(QHash<QString, KeyEffect>& keys)
{
    keys.insert("L", [](const KeyLine& k) { k.cal.SetKL(k.c, Single(k.value)); });
    keys.insert("S0", [](const KeyLine& k) { k.cal.SetKS0(k.c, Int32(k.value)); });
    keys.insert("R0", [](const KeyLine& k) { k.cal.SetKR0(k.c, Int32(k.value)); });
    for (int i = 0; i <= 5; ++i) {
        const QString n = QString::number(i);
        // Read in double precision, as the record stores both polynomials, while most values
        // around them pass through single precision.
        keys.insert("kT" + n, [i](const KeyLine& k) { k.cal.SetKkT(k.c, i, Number(k.value)); });
        keys.insert("kTauP" + n, [i](const KeyLine& k) { k.cal.SetKkTauP(k.c, i, Number(k.value)); });
    }
    // The setter takes 1 or 2 as the name does, unlike the setters that count from 0.
    keys.insert("P1", [](const KeyLine& k) { k.cal.SetKP(k.c, 1, Single(k.value)); });
    keys.insert("P2", [](const KeyLine& k) { k.cal.SetKP(k.c, 2, Single(k.value)); });
    keys.insert("kTauPX", [](const KeyLine& k) { k.cal.SetKkTauPX(k.c, Single(k.value)); });
    keys.insert("Tau0", [](const KeyLine& k) { k.cal.SetKTau0(k.c, Number(k.value)); });
    keys.insert("TPW", [](const KeyLine& k) { k.cal.SetKTPW(k.c, Single(k.value)); });
    // The number in the key is the source channel plus one: XS1 is the cross-talk from channel 0,
    // XR8 that from channel 7. The record receiving it comes from the section heading.
    for (int j = 0; j < 8; ++j) {
        const QString n = QString::number(j + 1);
        keys.insert("XS" + n, [j](const KeyLine& k) { k.cal.SetKXS(k.c, j, Single(k.value)); });
        keys.insert("XR" + n, [j](const KeyLine& k) { k.cal.SetKXR(k.c, j, Single(k.value)); });
    }
}

const QHash<QString, KeyEffect>& KeyTable()
{
    // Filled once, on the first call, and constant from then on, so the lookups below can hold an
    // iterator into it.
    static const QHash<QString, KeyEffect> keys = [] {
        // A second insert under the same name would replace the first without notice. A new key
        // therefore needs a name no group uses yet; one that means different things by section
        // belongs in AddSectionDependentKeys.
        QHash<QString, KeyEffect> table;
        AddIdentificationKeys(table);
        AddSectionDependentKeys(table);
        AddOpticalKeys(table);
        AddCorvoAttenuationKeys(table);
        AddNerioAttenuationKeys(table);
        return table;
    }();
    return keys;
}

} // namespace

// Tells only whether the name is known, not whether it has an effect under a given heading. The
// comparison is case-sensitive.
bool IsCalFileKey(const QString& key)
{
    return KeyTable().contains(key);
}

void ApplyCalFileKey(CalibrationDataClass& cal, const QString& key, const QString& value,
                     const QString& heading)
{
    const auto effect = KeyTable().constFind(key);
    // An unknown key is passed over in silence; a caller that wants to notice it asks
    // IsCalFileKey.
    if (effect == KeyTable().constEnd())
        return;
    // Worked out anew for every line, so the caller must pass the heading the line stands under,
    // not just the first line of a section.
    const CalSection section = SectionOfHeading(heading);
    try {
        (*effect)(KeyLine{cal, value, heading, section.record, section.attenuation});
    } catch (const std::exception&) {
        // A value the calibration cannot hold leaves its field as it was.
    }
}
