/*
 * Stores the connect dialog's choices as text in one settings section and turns them back into a
 * struct, with loading and saving sharing the same keys.
 */
#include "instrument/connection/ConnectionSettings.h"

#include "util/ConversionUtils.h"
#include "util/SettingsStore.h"

namespace {

const QString Section = QStringLiteral("Connection");

} // namespace

ConnectionSettings LoadConnectionSettings()
{
    ConnectionSettings settings;
    settings.Port = GetSetting(Section, QStringLiteral("Port"), QString());
    // This fallback repeats the struct's initial value, so the two must change together.
    settings.Baud = GetSetting(Section, QStringLiteral("Baud"), QStringLiteral("9600"));
    // The test is for nonzero, so a stored "2" would also count as ticked.
    settings.LoadCal =
        LeadingNumber(GetSetting(Section, QStringLiteral("LoadCal"), QStringLiteral("1"))) != 0;
    return settings;
}

void SaveConnectionSettings(const ConnectionSettings& settings)
{
    SaveSetting(Section, QStringLiteral("Baud"), settings.Baud);
    SaveSetting(Section, QStringLiteral("Port"), settings.Port);
    SaveSetting(Section, QStringLiteral("LoadCal"),
                settings.LoadCal ? QStringLiteral("1") : QStringLiteral("0"));
}
