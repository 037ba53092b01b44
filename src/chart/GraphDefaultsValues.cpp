/*
 * Turns stored text into typed values in two layers. The Read functions parse a text and know
 * nothing of keys; the Defaults functions look a key up and put the caller's default in place of a
 * missing key or, except for plain text, a refused value. Integers go through the number reader
 * and then a range check, while colours and flags have readers of their own that use the regional
 * number format. The only state is the settings store, and only the migration changes it, so it
 * has to run before the second axis's keys are read for the older names to count.
 */
#include "chart/GraphDefaultsValues.h"

#include "chart/ChannelColors.h"
#include "util/ConversionUtils.h"
#include "util/SettingInteger.h"
#include "util/SettingsStore.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

const QString GraphDefaultsSection = QStringLiteral("GraphDefaults");

QString ChannelKey(const char* word, int channel)
{
    return QString::fromLatin1(word) + LeadingBlankNumberText(channel);
}

namespace {

// Only ASCII digits count: QChar's own isDigit also takes digits of other scripts, which the
// narrowing to char in the callers would garble.
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<double> ReadLeadingNumber(const QString& text)
{
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size && (text[pos] == u' ' || text[pos] == u'\t'))
        ++pos;
    std::string number;
    // A plus sign is skipped, not copied, because from_chars takes no leading plus.
    if (pos < size && (text[pos] == u'+' || text[pos] == u'-')) {
        if (text[pos] == u'-')
            number.push_back('-');
        ++pos;
    }
    bool anyDigit = false;
    // Shared by the whole and the decimal part, so one digit on either side of the point is enough
    // for a number.
    auto digits = [&] {
        for (; pos < size && IsDigit(text[pos]); ++pos) {
            number.push_back(char(text[pos].unicode()));
            anyDigit = true;
        }
    };
    number.push_back('0'); // so "-.5" and ".5" read
    digits();
    if (pos < size && text[pos] == u'.') {
        number.push_back('.');
        ++pos;
        digits();
    }
    if (!anyDigit)
        return 0.0;
    bool negativeExponent = false;
    if (pos < size && (text[pos] == u'E' || text[pos] == u'e')) {
        std::string exponent = "e";
        qsizetype at = pos + 1;
        if (at < size && (text[at] == u'+' || text[at] == u'-')) {
            negativeExponent = text[at] == u'-';
            exponent.push_back(char(text[at].unicode()));
            ++at;
        }
        const qsizetype firstDigit = at;
        for (; at < size && IsDigit(text[at]); ++at)
            exponent.push_back(char(text[at].unicode()));
        // "5e" and "5e+" therefore both read 5.
        if (at > firstDigit) // a bare exponent letter ends the number
            number += exponent;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    // The same error reports a number too large and one too small, so the exponent's sign tells
    // them apart: "1e-400" reads 0, "1e400" gives none.
    if (error == std::errc::result_out_of_range)
        return negativeExponent ? std::optional<double>(0.0) : std::nullopt;
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int32_t> ReadColorNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        const QString digits = trimmed.mid(2);
        bool ok = false;
        const uint value = digits.toUInt(&ok, 16);
        // toUInt has looser rules than this format, so signs and the length are checked here; the
        // length limit also refuses extra leading zeros.
        if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(u'+') ||
            digits.startsWith(u'-'))
            return std::nullopt;
        // For example, &H8000000F is 2147483663 unsigned and becomes -2147483633.
        return int32_t(value); // eight digits with the top bit set are negative
    }
    double value = 0;
    if (!ReadRegionalNumber(trimmed, value))
        return std::nullopt;
    // RoundToInt32 throws for a number it cannot convert; that becomes "none", so callers see one
    // kind of failure.
    try {
        return RoundToInt32(value);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

std::optional<bool> ReadFlag(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    double value = 0;
    if (ReadRegionalNumber(trimmed, value))
        return value != 0;
    return std::nullopt;
}

namespace {

// Keeps a missing key apart from a stored blank text: the first gives the default, the second goes
// on to the reader, where a number reads 0.
std::optional<QString> Stored(const QString& key)
{
    if (!HasSetting(GraphDefaultsSection, key))
        return std::nullopt;
    return GetSetting(GraphDefaultsSection, key);
}

int32_t DefaultsInteger(const QString& key, int32_t defaultValue, int32_t lowest, int32_t highest)
{
    return SettingInteger(std::nearbyint(DefaultsNumber(key, defaultValue)), lowest, highest)
        .value_or(defaultValue);
}

} // namespace

double DefaultsNumber(const QString& key, double defaultValue)
{
    const std::optional<QString> text = Stored(key);
    if (!text)
        return defaultValue;
    // The default stands in only for a number too large for a double; a text such as "abc" reads 0
    // and is returned as 0.
    return ReadLeadingNumber(*text).value_or(defaultValue);
}

int32_t DefaultsInt16(const QString& key, int32_t defaultValue)
{
    return DefaultsInteger(key, defaultValue, INT16_MIN, INT16_MAX);
}

int32_t DefaultsInt32(const QString& key, int32_t defaultValue)
{
    return DefaultsInteger(key, defaultValue, INT32_MIN, INT32_MAX);
}

int32_t DefaultsColor(const QString& key, int32_t defaultValue, bool allowMarker)
{
    const std::optional<QString> text = Stored(key);
    if (!text)
        return defaultValue;
    const std::optional<int32_t> color = ReadColorNumber(*text);
    if (!color)
        return defaultValue;
    // Tested before the range, which would refuse the marker because it is negative.
    if (*color == AutoColorMarker)
        return allowMarker ? *color : defaultValue;
    return *color >= 0 && *color <= 0xFFFFFF ? *color : defaultValue;
}

bool DefaultsFlag(const QString& key, bool defaultValue)
{
    const std::optional<QString> text = Stored(key);
    if (!text)
        return defaultValue;
    return ReadFlag(*text).value_or(defaultValue);
}

QString DefaultsText(const QString& key, const QString& defaultValue)
{
    return GetSetting(GraphDefaultsSection, key, defaultValue);
}

void MigrateSecondAxisDefaults()
{
    static const std::pair<const char*, const char*> Renamed[] = {
        {"AutoData2Min", "AutoDataMin2"},
        {"AutoData2Max", "AutoDataMax2"},
        {"Data2Min", "DataMin2"},
        {"Data2Max", "DataMax2"},
    };
    for (const auto& [oldName, newName] : Renamed) {
        const QString oldKey = QString::fromLatin1(oldName);
        if (!HasSetting(GraphDefaultsSection, oldKey))
            continue;
        const QString newKey = QString::fromLatin1(newName);
        // A value already under the new name wins. The copy is made before the old key is deleted,
        // and once the old keys are gone a further call changes nothing.
        if (!HasSetting(GraphDefaultsSection, newKey))
            SaveSetting(GraphDefaultsSection, newKey, GetSetting(GraphDefaultsSection, oldKey));
        DeleteSetting(GraphDefaultsSection, oldKey);
    }
}
