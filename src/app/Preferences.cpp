/*
 * Moves the preferences between a PreferenceValues, the settings store and the globals
 * MaxGraphPoints and TuroEnabled. Loading takes the two globals from memory and the other values
 * from the store; storing parses and limits the typed sample count before it reaches either place.
 * Number texts go through PreferenceNumber, which rebuilds the leading number as plain ASCII for
 * std::from_chars and settles out-of-range results itself, so neither the locale nor trailing text
 * affects the value.
 */
#include "app/Preferences.h"

#include "app/AppGlobals.h"
#include "chart/MaxGraphPoints.h"
#include "optics/TuroSettings.h"
#include "util/ConversionUtils.h"
#include "util/SettingInteger.h"
#include "util/SettingsStore.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

const QString ConnectKey = QStringLiteral("ConnectOnStartup");
const QString RecallKey = QStringLiteral("RecallLastCal");
const QString NameFilesKey = QStringLiteral("NameFilesOnOpen");
const QString MaxPointsKey = QStringLiteral("MaxGraphPoints");
const QString UserHeaderKey = QStringLiteral("UserHeader");

// ASCII digits only, where QChar::isDigit would also take digits of other scripts; the narrowing
// to char and the subtraction of '0' in PreferenceNumber rely on this.
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The stored connect choice; a hand-edited value that names no choice
// reads as "Do not connect".
int StoredConnectChoice()
{
    const QString text = GetSetting(AppSection, ConnectKey, QStringLiteral("0"));
    // Rounded before the range check, halves to even: "1.5" gives 2 and "2.5" still passes as 2,
    // but "2.6" becomes 3 and falls back to ConnectNever.
    return SettingInteger(std::nearbyint(PreferenceNumber(text)), ConnectNever, ConnectBySearching)
        .value_or(ConnectNever);
}

QString CheckText(bool ticked)
{
    return ticked ? QStringLiteral("1") : QStringLiteral("0");
}

// The size of a number whose digits overflowed or underflowed a double:
// the power of ten of its first significant digit, from the digits before
// and after the point and the exponent.
bool OverflowsUpward(const std::string& mantissa, long long exponent)
{
    const std::size_t point = mantissa.find('.');
    const std::string whole = mantissa.substr(0, point);
    const std::size_t firstWhole = whole.find_first_not_of("-0");
    long long magnitude = 0;
    if (firstWhole != std::string::npos) {
        // Digits from the first significant one up to the point: "12.5" gives 2, "-007" gives 1.
        magnitude = static_cast<long long>(whole.size() - firstWhole);
    } else if (point != std::string::npos) {
        const std::size_t firstFraction = mantissa.find_first_not_of('0', point + 1);
        if (firstFraction == std::string::npos)
            return false; // zero
        // Minus the zeros between the point and the first significant digit: "0.05" gives -1.
        magnitude = -static_cast<long long>(firstFraction - point - 1);
    }
    // The sign is enough because the number is already known to be out of range: "1e400" gives 1 +
    // 400, upward, and "0.05e-400" gives -1 - 400, downward.
    return magnitude + exponent > 0;
}

} // namespace

double PreferenceNumber(QStringView text)
{
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size && (text[pos] == u' ' || text[pos] == u'\t'))
        ++pos;
    std::string mantissa;
    if (pos < size && (text[pos] == u'+' || text[pos] == u'-')) {
        // Only a minus is kept, since std::from_chars accepts no leading plus.
        if (text[pos] == u'-')
            mantissa.push_back('-');
        ++pos;
    }
    // Shared by both digit runs, so "5." and ".5" each count as a number while "-" or "." alone
    // reads as 0.
    bool anyDigit = false;
    auto readDigits = [&] {
        for (; pos < size && IsDigit(text[pos]); ++pos, anyDigit = true)
            mantissa.push_back(char(text[pos].unicode()));
    };
    readDigits();
    if (pos < size && text[pos] == u'.') {
        mantissa.push_back('.');
        ++pos;
        readDigits();
    }
    if (!anyDigit)
        return 0;
    if (mantissa.back() == '.')
        mantissa.pop_back();

    // The exponent, saturated far beyond any double's range.
    long long exponent = 0;
    // An exponent mark without digits is ignored: "5e" and "5e+" both read as 5.
    if (pos + 1 < size && (text[pos] == u'e' || text[pos] == u'E')) {
        qsizetype next = pos + 1;
        const bool negative = text[next] == u'-';
        if (text[next] == u'+' || text[next] == u'-')
            ++next;
        if (next < size && IsDigit(text[next])) {
            // The cap is applied at each digit, so the next multiplication by ten cannot overflow
            // however long the exponent is.
            for (; next < size && IsDigit(text[next]); ++next)
                exponent = std::min(exponent * 10 + (text[next].unicode() - u'0'), 1000000LL);
            if (negative)
                exponent = -exponent;
        }
    }

    std::string number = mantissa;
    // Puts a zero before a bare point, behind any sign: ".5" becomes "0.5" and "-.5" becomes
    // "-0.5".
    if (number.front() == '.' || (number.size() > 1 && number[0] == '-' && number[1] == '.'))
        number.insert(number.front() == '-' ? 1 : 0, 1, '0');
    number += 'e' + std::to_string(exponent);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    // std::from_chars reports overflow and underflow with the same error and leaves value
    // untouched, so the direction is worked out from the text. An underflow keeps its sign as a
    // negative zero.
    if (error == std::errc::result_out_of_range) {
        const double sign = mantissa.front() == '-' ? -1.0 : 1.0;
        return OverflowsUpward(mantissa, exponent) ? sign * std::numeric_limits<double>::infinity()
                                                   : 0.0 * sign;
    }
    return error == std::errc() ? value : 0.0;
}

int32_t MaxGraphPointsFromText(QStringView text)
{
    return ClampMaxGraphPoints(PreferenceNumber(text));
}

bool PreferenceFlag(const QString& key, bool defaultValue)
{
    // Blanks around the digit are tolerated, but the rest must match exactly: "01" gives the
    // default.
    const QString text = GetSetting(AppSection, key).trimmed();
    if (text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("0"))
        return false;
    return defaultValue;
}

PreferenceValues LoadPreferenceValues()
{
    PreferenceValues values;
    values.connectOnStartup = StoredConnectChoice();
    values.recallLastCal = PreferenceFlag(RecallKey, true);
    values.nameFilesOnOpen = PreferenceFlag(NameFilesKey, false);
    values.userHeader = GetSetting(AppSection, UserHeaderKey);
    values.maxGraphPointsText = QString::number(MaxGraphPoints);
    values.turoEnabled = TuroEnabled;
    return values;
}

void StorePreferenceValues(const PreferenceValues& values)
{
    SaveSetting(AppSection, NameFilesKey, CheckText(values.nameFilesOnOpen));
    SaveSetting(AppSection, UserHeaderKey, values.userHeader);
    SaveSetting(AppSection, RecallKey, CheckText(values.recallLastCal));
    // The global is set first so that the limited number is what gets saved: a typed "50" is
    // stored as 1000.
    MaxGraphPoints = MaxGraphPointsFromText(values.maxGraphPointsText);
    SaveSetting(AppSection, MaxPointsKey, LeadingBlankNumberText(MaxGraphPoints));
    // Written without a range check; StoredConnectChoice applies it when the value is read back.
    SaveSetting(AppSection, ConnectKey, LeadingBlankNumberText(values.connectOnStartup));
    TuroEnabled = values.turoEnabled;
}
