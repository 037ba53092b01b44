#include "util/InstUtils.h"

#include "util/ConversionUtils.h"

#include <array>
#include <cmath>

namespace {

struct ModelEntry {
    const char* name;
    int32_t channels;
    int32_t primaryChannels;
    int32_t nerioChannels;
    float muCalConstant;
};

// Indexed by device type code 0..11; code 12 and anything else behave like 11.
constexpr std::array<ModelEntry, 12> Catalogue{{
    {"Lumivane-6", 8, 6, 0, 4.81f},
    {"Lumivane-4", 4, 4, 0, 3.64f},
    {"Lumivane-2", 3, 2, 0, 4.81f},
    {"a-Corvo", 1, 1, 1, 4.83f},
    {"c-Corvo", 1, 1, 1, 4.83f},
    {"x-Corvo", 1, 1, 1, 4.83f},
    {"Fathra-2", 0, 0, 2, -1.0f},
    {"Nerio-2", 0, 0, 2, -1.0f},
    {"Nerio-4", 0, 0, 4, -1.0f},
    {"Nerio-6", 0, 0, 6, -1.0f},
    {"Nerio-8", 0, 0, 8, -1.0f},
    {"unknown", -1, -1, 0, -1.0f},
}};

const ModelEntry& Entry(int32_t code)
{
    if (code < 0 || code >= static_cast<int32_t>(Catalogue.size()))
        return Catalogue[DeviceUnknown];
    return Catalogue[code];
}

// The unit number of a serial: from the 7th character of a long serial (the
// 3rd to 6th are a year and month part), else from the 3rd. Returned as the
// leading number's text without sign noise, so numbers of any length compare.
QString UnitNumberText(const QString& serial)
{
    const QString part = serial.mid(serial.size() >= 7 ? 6 : 2);
    QString digits;
    bool integral = true;
    qsizetype pos = 0;
    auto blank = [&](qsizetype p) {
        return part[p] == u' ' || part[p] == u'\t' || part[p] == u'\n';
    };
    while (pos < part.size() && blank(pos))
        ++pos;
    QString sign;
    if (pos < part.size() && (part[pos] == u'+' || part[pos] == u'-')) {
        if (part[pos] == u'-')
            sign = QStringLiteral("-");
        ++pos;
    }
    for (; pos < part.size(); ++pos) {
        if (blank(pos))
            continue;
        if (part[pos] >= u'0' && part[pos] <= u'9') {
            digits += part[pos];
            continue;
        }
        if (part[pos] == u'.' || part[pos] == u'e' || part[pos] == u'E' || part[pos] == u'd' ||
            part[pos] == u'D' || part[pos] == u'&')
            integral = false;
        break;
    }
    if (!integral) {
        // Fractions, exponents and radix prefixes are rare in serials: compare
        // their rounded values.
        return QString::number(std::nearbyint(LeadingNumber(part)), 'f', 0);
    }
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.isEmpty() || digits == QLatin1String("0"))
        return QStringLiteral("0");
    return sign + digits;
}

} // namespace

QString DeviceTypeName(int32_t code)
{
    return QString::fromLatin1(Entry(code).name);
}

int32_t DeviceTypeFromName(const QString& name)
{
    for (int32_t code = 0; code < static_cast<int32_t>(Catalogue.size()); ++code) {
        if (name.compare(QLatin1String(Catalogue[code].name), Qt::CaseInsensitive) == 0)
            return code;
    }
    return DeviceUnmatched;
}

bool IsLumivane(int32_t code)
{
    return code >= DeviceLumivane6 && code <= DeviceLumivane2;
}

bool IsCorvo(int32_t code)
{
    return code >= DeviceACorvo && code <= DeviceXCorvo;
}

bool IsFathraOrNerio(int32_t code)
{
    return code >= DeviceFathra2 && code <= DeviceNerio8;
}

int32_t NumChannels(int32_t code)
{
    return Entry(code).channels;
}

int32_t NumPrimaryChannels(int32_t code)
{
    return Entry(code).primaryChannels;
}

int32_t NumNerioChannels(int32_t code)
{
    return Entry(code).nerioChannels;
}

float MuCalConstant(int32_t code)
{
    return Entry(code).muCalConstant;
}

bool HasShutter(const InstrumentIdentity& identity)
{
    return IsLumivane(identity.DeviceType) && identity.Config.contains(u'T') &&
           !identity.Config.contains(QLatin1String("T0"));
}

bool CanDeleteCasts(const InstrumentIdentity& identity)
{
    if (IsFathraOrNerio(identity.DeviceType))
        return true;
    return IsLumivane(identity.DeviceType) && identity.Config.contains(u'F');
}

int OutputCharsPerTick(const InstrumentIdentity& identity)
{
    if (IsLumivane(identity.DeviceType))
        return 10;
    // Older Fathra/Nerio firmware loses characters sent faster than one a tick.
    // The version is written with "." whatever the locale; a firmware text that
    // is empty or no number (a port opened without identification) reads as 0.
    if (IsFathraOrNerio(identity.DeviceType) && LeadingNumber(identity.Firmware) > 1.01)
        return 20;
    return 1;
}

bool SerialNumbersMatch(const QString& first, const QString& second)
{
    const QLatin1String unknown("unknown");
    if (first.isEmpty() || second.isEmpty() || first == unknown || second == unknown)
        return true;
    if (first.left(2).compare(second.left(2), Qt::CaseInsensitive) != 0)
        return false;
    return UnitNumberText(first) == UnitNumberText(second);
}
