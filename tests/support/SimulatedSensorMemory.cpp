/*
 * Answers a simulated sensor's memory commands from a list of casts, each held as just a number
 * and a line count; start times and data lines are derived from these on request. Directory and
 * Download read the list and return finished wire bytes. Deleting and erasing may instead leave a
 * prompt pending, and the list then stays as it is until AnswerPrompt gets a yes. A Corvo gets an
 * empty reply to both requests, so it never has a prompt pending.
 */
#include "support/SimulatedSensorMemory.h"

#include "support/SimulatedSensorLines.h"

#include <QDateTime>
#include <algorithm>
#include <utility>

namespace {

constexpr qint64 SomeCastStartMs = 1561986000000; // 2019-07-01 13:00 UTC

// Starts lie one hour apart by cast number, so cast 1 starts at 14:00 and cast 2 at 15:00. They
// depend on the number alone, which keeps the directory and the downloaded lines in agreement.
qint64 CastStartMs(int number)
{
    return SomeCastStartMs + number * 3600000LL;
}

QByteArray WireLine(const QString& line)
{
    return SensorLines::WireLines({line});
}

} // namespace

SimulatedMemory::SimulatedMemory(::DeviceType deviceType) : m_deviceType(deviceType) {}

const SimulatedCast* SimulatedMemory::Find(int number) const
{
    const auto found = std::find_if(m_casts.begin(), m_casts.end(),
                                    [number](const SimulatedCast& cast) { return cast.number == number; });
    return found != m_casts.end() ? &*found : nullptr;
}

QStringList SimulatedMemory::CastLines(int number, const CastLineMaker& dataLine) const
{
    const SimulatedCast* cast = Find(number);
    if (!cast)
        return {};
    QStringList lines;
    for (int i = 0; i < cast->lines; ++i)
        lines << dataLine(i, CastStartMs(number) + i * 1000LL);
    if (m_endMarker)
        lines << QStringLiteral("End of cast");
    return lines;
}

// The memory directory: a heading, one line per cast (number, start,
// duration in seconds, data lines), and the free memory.
QByteArray SimulatedMemory::Directory() const
{
    QStringList lines{QStringLiteral("Cast  Start             Duration  Lines")};
    for (const SimulatedCast& cast : m_casts) {
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(CastStartMs(cast.number), Qt::UTC);
        // The line count serves as the duration too, because CastLines stamps its lines one second
        // apart.
        lines << QStringLiteral("%1  %2  %3  %4")
                     .arg(cast.number, 4)
                     .arg(start.toString(QStringLiteral("MM/dd/yy HH:mm:ss")))
                     .arg(cast.lines, 8)
                     .arg(cast.lines, 5);
    }
    lines << QStringLiteral("Free memory: %1 bytes").arg(8000000 - 100 * m_casts.size());
    return SensorLines::WireLines(lines);
}

QByteArray SimulatedMemory::Download(int number, const CastLineMaker& dataLine) const
{
    // CastLines gives an empty list for an unknown number, so the refusal has to be made here.
    if (!Find(number))
        return WireLine(QStringLiteral("No cast %1").arg(number));
    return SensorLines::WireLines(CastLines(number, dataLine));
}

// A Lumivane asks before it deletes a cast; a Fathra/Nerio deletes at once; a
// Corvo cannot delete single casts.
QByteArray SimulatedMemory::DeleteCast(int number)
{
    if (IsCorvo(m_deviceType))
        return QByteArray();
    if (!Find(number))
        return WireLine(QStringLiteral("No cast %1").arg(number));
    if (IsLumivane(m_deviceType)) {
        m_prompt = Prompt::DeleteCast;
        m_castToDelete = number;
        return WireLine(QStringLiteral("Type yes to delete cast %1").arg(number));
    }
    m_casts.removeIf([number](const SimulatedCast& c) { return c.number == number; });
    return WireLine(QStringLiteral("Cast %1 deleted").arg(number));
}

// The erase prompt waits on its line for the answer, without a line end.
QByteArray SimulatedMemory::ClearLog()
{
    if (IsCorvo(m_deviceType))
        return QByteArray();
    m_prompt = Prompt::Erase;
    return IsLumivane(m_deviceType) ? QByteArray("Type yes to erase all data: ")
                                    : QByteArray("Erase all data (Y/N)? ");
}

QByteArray SimulatedMemory::AnswerPrompt(const QString& answer)
{
    // The prompt is cleared before the answer is looked at, so a single answer ends it, whether
    // yes or no. A bare "y" counts as yes except on a Lumivane.
    const Prompt prompt = std::exchange(m_prompt, Prompt::None);
    const QString upper = answer.toUpper();
    const bool yes =
        upper == QLatin1String("YES") || (upper == QLatin1String("Y") && !IsLumivane(m_deviceType));
    if (!yes)
        return WireLine(QStringLiteral("Cancelled"));
    if (prompt == Prompt::Erase) {
        m_casts.clear();
        return WireLine(QStringLiteral("All data erased"));
    }
    // Erasing has returned by now, so this takes a deletion as pending: call AnswerPrompt only
    // while Prompting() holds.
    m_casts.removeIf([this](const SimulatedCast& cast) { return cast.number == m_castToDelete; });
    return WireLine(QStringLiteral("Cast %1 deleted").arg(m_castToDelete));
}
