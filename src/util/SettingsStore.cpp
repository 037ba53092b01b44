/*
 * Keeps text values in a per-user INI file through QSettings, under a path made of the escaped
 * section, "/" and the escaped key. Each store operation opens its own QSettings object, whose
 * destruction at the end of the call writes out pending changes. Names are escaped on the way in,
 * and listing the keys reverses that.
 */
#include "util/SettingsStore.h"

#include <QSettings>

namespace {

QSettings OpenStore()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Keldavine"),
                     QStringLiteral("Keldavine"));
}

QString UnescapeSettingName(const QString& name)
{
    QString result;
    result.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        // The bound makes sure two characters follow the "%". If they do not read as a hexadecimal
        // number, the "%" is copied as it stands.
        if (name[i] == u'%' && i + 2 < name.size()) {
            bool ok = false;
            const int code = name.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                result += QChar(code);
                i += 2;
                continue;
            }
        }
        result += name[i];
    }
    return result;
}

QString Path(const QString& section, const QString& key)
{
    return EscapeSettingName(section) + u'/' + EscapeSettingName(key);
}

} // namespace

QString EscapeSettingName(const QString& name)
{
    // "/" and "\" separate groups in QSettings; "%" is our escape character.
    QString result;
    result.reserve(name.size());
    for (const QChar c : name) {
        // "a/b" becomes "a%2Fb". Escaping "%" too keeps the result reversible: a name that already
        // holds "%2F" is stored as "%252F" and comes back unchanged.
        if (c == u'/' || c == u'\\' || c == u'%' || c.unicode() < 0x20)
            result += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
        else
            result += c;
    }
    return result;
}

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    const QSettings store = OpenStore();
    const QVariant value = store.value(Path(section, key));
    // Only a missing key takes the default; a value stored as empty text is returned empty.
    if (!value.isValid())
        return defaultValue;
    return value.toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value)
{
    QSettings store = OpenStore();
    store.setValue(Path(section, key), value);
}

void SaveSettings(const QString& section, const QList<std::pair<QString, QString>>& keyValues)
{
    QSettings store = OpenStore();
    for (const auto& [key, value] : keyValues)
        store.setValue(Path(section, key), value);
}

void DeleteSetting(const QString& section, const QString& key)
{
    QSettings store = OpenStore();
    if (key.isEmpty())
        store.remove(EscapeSettingName(section));
    else
        store.remove(Path(section, key));
}

bool HasSetting(const QString& section, const QString& key)
{
    const QSettings store = OpenStore();
    return store.contains(Path(section, key));
}

QStringList GetSettingKeys(const QString& section)
{
    QSettings store = OpenStore();
    store.beginGroup(EscapeSettingName(section));
    QStringList keys;
    // childKeys gives the stored, escaped names. They are unescaped because the other functions
    // escape whatever key they are given.
    for (const QString& key : store.childKeys())
        keys << UnescapeSettingName(key);
    return keys;
}
