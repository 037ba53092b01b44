/*
 * Turns a settings text into checked values, and makes links through one program-wide factory
 * slot, falling back to SerialPortControl while that slot is empty.
 */
#include "util/SerialLink.h"

#include "util/SerialPortControl.h"

#include <QStringList>

SerialSettings ParseSerialSettings(const QString& text)
{
    const QStringList parts = text.split(u',');
    const SerialPortError invalid(SerialErrorInvalidValue, QStringLiteral("Invalid property value"));
    if (parts.size() != 4)
        throw invalid;
    SerialSettings settings;
    bool ok = false;
    settings.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || settings.baud <= 0)
        throw invalid;
    const QString parity = parts[1].trimmed().toUpper();
    // The length test is needed because contains is also true for an empty text and for "NE".
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity))
        throw invalid;
    settings.parity = parity[0].toLatin1();
    settings.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || settings.dataBits < 5 || settings.dataBits > 8)
        throw invalid;
    const QString stop = parts[3].trimmed();
    if (stop != QLatin1String("1") && stop != QLatin1String("1.5") && stop != QLatin1String("2"))
        throw invalid;
    // Only the three exact spellings get here, so "2.0" is refused and the value is exactly 1, 1.5
    // or 2, which SerialPortControl compares with ==.
    settings.stopBits = stop.toDouble();
    return settings;
}

namespace {

SerialLinkFactory& InstalledFactory()
{
    // Built on first use, so a factory can be installed even while other statics are being
    // initialised.
    static SerialLinkFactory factory;
    return factory;
}

int generation = 0;

} // namespace

std::unique_ptr<SerialLink> MakeSerialLink()
{
    if (const SerialLinkFactory& factory = InstalledFactory())
        return factory();
    return std::make_unique<SerialPortControl>();
}

SerialLinkFactory InstallSerialLinkFactory(SerialLinkFactory factory)
{
    ++generation;
    return std::exchange(InstalledFactory(), std::move(factory));
}

int SerialLinkFactoryGeneration()
{
    return generation;
}
