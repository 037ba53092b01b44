#include "support/TestEnvironment.h"

#include <QFile>
#include <QSettings>

void ClearAllSettings()
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Keldavine"),
                    QStringLiteral("Keldavine"));
    // The sync that follows writes the emptied store out at once.
    store.clear();
    store.sync();
}

QLocale DecimalCommaLocale()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

QString TestDataPath(const QString& name)
{
    return QStringLiteral(KELDAVINE_TEST_DATA) + u'/' + name;
}

// An empty file gives an empty array, so it stays distinct from one that cannot be opened.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
