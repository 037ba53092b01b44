#pragma once
// Helpers that give one test a clean, private environment.

#include <QByteArray>
#include <QLocale>
#include <QString>

// Removes every stored setting, so a test starts from the defaults.
void ClearAllSettings();

// Sets the regional format for the lifetime of the object.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale) : m_previous(QLocale()) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_previous); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale m_previous;
};

// A locale whose decimal separator is "," (German).
QLocale DecimalCommaLocale();
// Path of a file under tests/data.
QString TestDataPath(const QString& name);
// The whole of a file, or "<missing>" when it cannot be read.
QByteArray ReadBytes(const QString& path);
