/*
 * Moves the processing parameters between the settings store and their records, one key at a time,
 * with a default for an absent key. Flags and strictly read numbers keep the field's former value
 * when the text is unreadable; the other numbers take whatever LeadingNumber makes of it. Two
 * sigma keys hold either a number or a table file name in a single text: loading splits it into a
 * value/file pair, saving joins the pair again. Tables that cannot be found are counted during the
 * load and end in one failed result.
 */
#include "optics/ProcessingSettings.h"

#include "optics/PureWater.h"
#include "util/ConversionUtils.h"
#include "util/ProgramFolders.h"
#include "util/SettingsStore.h"

#include <QFileInfo>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

const QString SigmaSection = QStringLiteral("Sigma");
const QString BbSection = QStringLiteral("bbPrefs");

// No separator is inserted, so the path from GetAppPath() has to end with one already.
QString ShippedTable(const QString& name)
{
    return GetAppPath() + name;
}

// FlagFromText accepts both words, so a saved flag reads back as the same value.
QString FlagText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// "True"/"False" in any letter case, or a number (non-zero is true); any other
// text gives nothing and the field keeps its value.
std::optional<bool> FlagFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // A flag given as a number, such as the default "1" of IncludeBetaInDatFiles, is read here.
    // The C locale keeps the result independent of the user's regional settings.
    const double number = QLocale::c().toDouble(trimmed, &ok);
    if (ok)
        return number != 0;
    return std::nullopt;
}

void ReadFlag(const QString& section, const QString& key, const QString& defaultText, bool& field)
{
    // An unreadable stored text leaves the field as it was; it does not bring in defaultText,
    // which serves only as the value handed to GetSetting.
    if (const std::optional<bool> flag = FlagFromText(GetSetting(section, key, defaultText)))
        field = *flag;
}

// Unlike ReadStrictSingle, this cannot tell the caller that a text was unreadable: the caller's
// field is overwritten with the result in any case.
double ReadNumber(const QString& section, const QString& key, const QString& defaultText)
{
    return LeadingNumber(GetSetting(section, key, defaultText));
}

// Single-precision fields whose defaults are computed, not texts.
float ReadSingle(const QString& section, const QString& key, float defaultValue)
{
    // Presence is tested separately so that a computed default is returned as it is, without a
    // detour through text that could round it.
    if (!HasSetting(section, key))
        return defaultValue;
    return float(LeadingNumber(GetSetting(section, key)));
}

// The shortest decimal form that reads back as the same single, so that a
// saved value does not drift in its last digit from run to run.
QString SingleToText(float value)
{
    char digits[32];
    // The overload for float picks the digits: 0.1f gives "0.1", whereas widening it to double
    // first would give 0.10000000149011612. No terminating null is written, so the length has to
    // come from result.ptr.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return DoubleToInvariantText(QByteArray(digits, int(result.ptr - digits)).toDouble());
}

// A stored number, "." as decimal point; a text that is not one number gives
// nothing and the field keeps its value.
void ReadStrictSingle(const QString& section, const QString& key, const QString& defaultText, float& field)
{
    QLocale invariant = QLocale::c();
    // Without this option the comma would pass as a group separator and "1,234" would read as
    // 1234; with it the text is refused.
    invariant.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = invariant.toDouble(GetSetting(section, key, defaultText).trimmed(), &ok);
    // Finiteness is tested after narrowing, because 1e39 is a finite double but overflows to
    // infinity as a single. The texts "inf" and "nan" are stopped here too.
    if (ok && std::isfinite(float(value)))
        field = float(value);
}

// Outcome of ResolveTableKey: after Found the pair stands for a table, after Number it holds the
// value itself, and after Missing neither half has been touched, so the caller must supply a
// fallback.
enum class TableKey { Found, Number, Missing };

// A key that holds either a number or the name of a table file.
TableKey ResolveTableKey(const QString& text, double& value, QString& file)
{
    // Numbers are tried first, so a file whose name reads as a number cannot be selected. The file
    // name has to be cleared because PairText prefers it to the value when saving.
    if (IsNumericText(text)) {
        value = LeadingNumber(text);
        file.clear();
        return TableKey::Number;
    }
    // Both halves must be set together: UsesTableFile looks only at the value, while the lookup
    // needs the name.
    if (QFileInfo(text).isFile()) {
        file = text;
        value = ValueFromTableFile;
        return TableKey::Found;
    }
    return TableKey::Missing;
}

// The value, or the file name when the value stands for a table.
QString PairText(double value, const QString& file)
{
    // The file name decides here, not the value, so a number is stored only when the name is
    // empty.
    return file.isEmpty() ? DoubleToInvariantText(value) : file;
}

// Returns how many of the two keys named a table that could not be found, 0 when both pairs were
// resolved.
int LoadTableKeys(SigmaParams& params)
{
    int missing = 0;
    const QString aStar =
        GetSetting(SigmaSection, QStringLiteral("aStar"), ShippedTable(QStringLiteral("aStar.csv")));
    if (ResolveTableKey(aStar, params.aStarValue, params.aStarFile) == TableKey::Missing) {
        // A stored table that has gone falls back on the one shipped with the
        // program.
        const QString shipped = ShippedTable(QStringLiteral("aStar.csv"));
        // When the shipped table is found, the call has already put its path into the pair and
        // nothing counts as missing.
        if (ResolveTableKey(shipped, params.aStarValue, params.aStarFile) != TableKey::Found) {
            // With both tables gone the stored name is kept, so the next save writes that name
            // back instead of a number. aStarValue stays as it was.
            params.aStarFile = aStar;
            ++missing;
        }
    }
    const QString bTilde = GetSetting(SigmaSection, QStringLiteral("bTilde"), QStringLiteral("0.015"));
    if (ResolveTableKey(bTilde, params.bbTildeValue, params.bbTildeFile) == TableKey::Missing) {
        // The number equals the default text above. It gives the correction a value to work with,
        // but the key still counts as missing and the load reports a failure.
        params.bbTildeValue = 0.015;
        ++missing;
    }
    return missing;
}

} // namespace

// Fills params as far as it can even when it fails: the missing tables are counted early, but the
// failure is returned only after the remaining keys have been read. awValue and awFile are left
// alone.
OperationResult LoadSigmaParams(SigmaParams& params)
{
    params.ad400 = ReadNumber(SigmaSection, QStringLiteral("ad400"), QStringLiteral("0.01"));
    const int missing = LoadTableKeys(params);
    ReadFlag(SigmaSection, QStringLiteral("includePurewater"), QStringLiteral("FALSE"),
             params.includePurewater);
    params.C = ReadNumber(SigmaSection, QStringLiteral("C"), QStringLiteral("0.1"));
    params.gammad = ReadNumber(SigmaSection, QStringLiteral("gammad"), QStringLiteral("0.011"));
    params.gammay = ReadNumber(SigmaSection, QStringLiteral("gammay"), QStringLiteral("0.014"));
    params.p = ReadNumber(SigmaSection, QStringLiteral("p"), QStringLiteral("0.6"));
    ReadFlag(SigmaSection, QStringLiteral("cUseLV"), QStringLiteral("FALSE"), params.cUseLV);
    if (missing == 0)
        return {};
    return OperationResult::Failed(QStringLiteral("Files needed for sigma correction were not found.  "
                                                  "Please check the parameter settings."));
}

void SaveSigmaParams(const SigmaParams& params)
{
    SaveSetting(SigmaSection, QStringLiteral("ad400"), DoubleToInvariantText(params.ad400));
    // While a table is in use its file name is set, so this stores the name and not the marker
    // number 1E+308.
    SaveSetting(SigmaSection, QStringLiteral("aStar"), PairText(params.aStarValue, params.aStarFile));
    SaveSetting(SigmaSection, QStringLiteral("bTilde"), PairText(params.bbTildeValue, params.bbTildeFile));
    SaveSetting(SigmaSection, QStringLiteral("C"), DoubleToInvariantText(params.C));
    SaveSetting(SigmaSection, QStringLiteral("gammad"), DoubleToInvariantText(params.gammad));
    SaveSetting(SigmaSection, QStringLiteral("gammay"), DoubleToInvariantText(params.gammay));
    SaveSetting(SigmaSection, QStringLiteral("p"), DoubleToInvariantText(params.p));
    SaveSetting(SigmaSection, QStringLiteral("cUseLV"), FlagText(params.cUseLV));
}

void LoadBbPrefs(bbPrefs& prefs)
{
    // Without stored settings the reference values are half the Morel
    // fresh-water ones.
    prefs.beta0 = ReadSingle(BbSection, QStringLiteral("beta0"), PureWater.beta(525, 140, false) / 2);
    // At 525 nm the spectral power in PurewaterClass::beta is 1, so this default is 8.03 x
    // 0.000112 / 2, about 0.00045 per metre.
    prefs.bb0 = ReadSingle(BbSection, QStringLiteral("bb0"), PureWater.bb(525, false) / 2);
    prefs.chi = float(ReadNumber(BbSection, QStringLiteral("chi"), QStringLiteral("1.08")));
    ReadFlag(BbSection, QStringLiteral("CustomPure"), QStringLiteral("FALSE"), prefs.CustomPure);
    // This exponent and the 525 nm below are the ones PurewaterClass::beta uses, so default
    // reference values keep the Morel spectral shape at other wavelengths.
    prefs.gammaLambda = ReadSingle(BbSection, QStringLiteral("gammaLambda"), 4.32f);
    prefs.lambda0 = ReadSingle(BbSection, QStringLiteral("lambda0"), 525);
    ReadFlag(BbSection, QStringLiteral("MorelFresh"), QStringLiteral("TRUE"), prefs.MorelFresh);
    ReadFlag(BbSection, QStringLiteral("MorelSalt"), QStringLiteral("FALSE"), prefs.MorelSalt);
    ReadFlag(BbSection, QStringLiteral("VarkonRecommended"), QStringLiteral("FALSE"),
             prefs.VarkonRecommended);
    ReadFlag(BbSection, QStringLiteral("NoPure"), QStringLiteral("FALSE"), prefs.NoPure);
    ReadFlag(BbSection, QStringLiteral("useCalFileChi"), QStringLiteral("FALSE"), prefs.useCalFileChi);
    // The recommended model is half the fresh-water values, which are stored as
    // they are; they stay in force as custom values.
    if (prefs.VarkonRecommended) {
        // This has to follow the reads of both flags, or the stored CustomPure would overwrite the
        // change. The next save then stores the model as custom.
        prefs.VarkonRecommended = false;
        prefs.CustomPure = true;
    }
    ReadFlag(BbSection, QStringLiteral("IncludeBetaInDatFiles"), QStringLiteral("1"),
             prefs.IncludeBetaInDatFiles);
}

// The key names must match those in LoadBbPrefs; a key renamed on one side only makes the next
// load fall back on its default.
void SaveBbPrefs(const bbPrefs& prefs)
{
    SaveSetting(BbSection, QStringLiteral("beta0"), SingleToText(prefs.beta0));
    SaveSetting(BbSection, QStringLiteral("bb0"), SingleToText(prefs.bb0));
    SaveSetting(BbSection, QStringLiteral("chi"), SingleToText(prefs.chi));
    SaveSetting(BbSection, QStringLiteral("CustomPure"), FlagText(prefs.CustomPure));
    SaveSetting(BbSection, QStringLiteral("gammaLambda"), SingleToText(prefs.gammaLambda));
    SaveSetting(BbSection, QStringLiteral("lambda0"), SingleToText(prefs.lambda0));
    SaveSetting(BbSection, QStringLiteral("MorelFresh"), FlagText(prefs.MorelFresh));
    SaveSetting(BbSection, QStringLiteral("MorelSalt"), FlagText(prefs.MorelSalt));
    SaveSetting(BbSection, QStringLiteral("VarkonRecommended"), FlagText(prefs.VarkonRecommended));
    SaveSetting(BbSection, QStringLiteral("useCalFileChi"), FlagText(prefs.useCalFileChi));
    SaveSetting(BbSection, QStringLiteral("IncludeBetaInDatFiles"), FlagText(prefs.IncludeBetaInDatFiles));
    SaveSetting(BbSection, QStringLiteral("NoPure"), FlagText(prefs.NoPure));
}

void LoadTuroSettings(TuroSettings& settings, bool& turoEnabled)
{
    ReadFlag(AppSection, QStringLiteral("TURO"), QStringLiteral("False"), turoEnabled);
    // The defaults pass through the same strict parser, so absent keys give 2.7, 0.02 and 0.2. An
    // unreadable text leaves the caller's value instead; an X still at its initial 0 makes
    // ComputeTuroVisibility return VisibilityNotComputed.
    ReadStrictSingle(AppSection, QStringLiteral("TuroX"), QStringLiteral("2.7"), settings.X);
    ReadStrictSingle(AppSection, QStringLiteral("TuroCThreshold"), QStringLiteral(".02"),
                     settings.CThreshold);
    ReadStrictSingle(AppSection, QStringLiteral("TuroInherentC"), QStringLiteral(".2"), settings.InherentC);
    ReadFlag(AppSection, QStringLiteral("TuroVertical"), QStringLiteral("False"), settings.Vertical);
}

void SaveTuroSettings(const TuroSettings& settings, bool turoEnabled)
{
    SaveSetting(AppSection, QStringLiteral("TURO"), FlagText(turoEnabled));
    // ReadStrictSingle reads these numbers back and refuses group separators, so they must be
    // written without any.
    SaveSetting(AppSection, QStringLiteral("TuroX"), SingleToText(settings.X));
    SaveSetting(AppSection, QStringLiteral("TuroCThreshold"), SingleToText(settings.CThreshold));
    SaveSetting(AppSection, QStringLiteral("TuroInherentC"), SingleToText(settings.InherentC));
    SaveSetting(AppSection, QStringLiteral("TuroVertical"), FlagText(settings.Vertical));
}
