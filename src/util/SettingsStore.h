#pragma once
// The per-user settings store: text values by section and key, in the INI file
// "Keldavine/Keldavine.ini" of the user's configuration folder.
//
// Every value is stored as text so that leading blanks survive. Sections and
// keys may come from outside (a sensor's serial number): they are escaped, so
// no name can reach another section or make a group path.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// The program's own section. A constant, not a QString made at start-up, so
// that it is ready whatever runs first.
inline constexpr QLatin1String AppSection("App");

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
void SaveSetting(const QString& section, const QString& key, const QString& value);
// Several keys of one section with one read and one write of the store, for
// a caller that saves a value per channel whenever the user types.
void SaveSettings(const QString& section, const QList<std::pair<QString, QString>>& keyValues);
// Removes one key, or the whole section when key is empty.
void DeleteSetting(const QString& section, const QString& key = QString());
bool HasSetting(const QString& section, const QString& key);
QStringList GetSettingKeys(const QString& section);

// The escaped form used inside the store; exposed for tests.
QString EscapeSettingName(const QString& name);
