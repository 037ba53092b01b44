#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

QString Latin1Text(const uint8_t* data, size_t size)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void PrepareFuzzEnvironment()
{
    static QTemporaryDir sandbox;
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(sandbox.path()));
    qputenv("TMPDIR", QFile::encodeName(sandbox.path()));
    QCoreApplication::setApplicationName(QStringLiteral("Keldavine"));
    QCoreApplication::setOrganizationName(QStringLiteral("Keldavine"));
}
