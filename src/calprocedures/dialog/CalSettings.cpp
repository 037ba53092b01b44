#include "calprocedures/dialog/CalSettings.h"

#include "util/SettingsStore.h"

#include <QLocale>
#include <charconv>
#include <utility>

namespace {

const QString CalSection = QStringLiteral("Cal");

// The keys in the order the settings list them, each with its threshold.
using ThresholdField = float CalThresholds::*;
const std::pair<const char*, ThresholdField> ThresholdKeys[] = {
    {"MuFirstValidRange", &CalThresholds::MuFirstValidRange},
    {"MuMinTotalRange", &CalThresholds::MuMinTotalRange},
    {"MuMaxTailSlope", &CalThresholds::MuMaxTailSlope},
    {"GainSaturationThreshold", &CalThresholds::GainSaturationThreshold},
    {"GainOptSignal", &CalThresholds::GainOptSignal},
    {"GainMinHighSignal", &CalThresholds::GainMinHighSignal},
    {"GainMinHighSignal2", &CalThresholds::GainMinHighSignal2},
    {"GainMaxUncertainty", &CalThresholds::GainMaxUncertainty},
    {"OffsetMaxUncertainty", &CalThresholds::OffsetMaxUncertainty},
};

// Stored numbers always use "." (the C locale), never the regional format.
bool ReadStoredNumber(const QString& text, double& value)
{
    bool ok = false;
    value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace

QString SingleToSettingText(float value)
{
    // Seven significant digits at most: a single carries no more, and the
    // shortest round-trip text of some singles would need nine.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

CalThresholds RecallCalSettings()
{
    CalThresholds thresholds;
    for (const auto& [key, field] : ThresholdKeys) {
        const QString text =
            GetSetting(CalSection, QLatin1String(key), SingleToSettingText(thresholds.*field));
        double value = 0;
        if (ReadStoredNumber(text, value))
            thresholds.*field = float(value);
    }
    return thresholds;
}

void SaveCalSettings(const CalThresholds& thresholds)
{
    QList<std::pair<QString, QString>> values;
    for (const auto& [key, field] : ThresholdKeys)
        values.append({QLatin1String(key), SingleToSettingText(thresholds.*field)});
    SaveSettings(CalSection, values);
}

double RecallRho(const QString& channelName)
{
    double rho = 1.1;
    ReadStoredNumber(GetSetting(QStringLiteral("Rho"), channelName, QStringLiteral("1.10")), rho);
    return rho;
}
