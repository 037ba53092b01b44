/*
 * Builds the map from port numbers to device paths, either from the text in KELDAVINE_PORTS or
 * from the serial devices the system lists, sorted and numbered from 1. The table is not kept: a
 * lookup by number builds it again. A device plugged in or removed can therefore shift the numbers
 * of those sorted after it between two lookups.
 */
#include "util/SerialPortTable.h"

#include <QSerialPortInfo>
#include <algorithm>

namespace {

constexpr int MaxPortNumber = 32767;

// Compares names so that runs of digits count by value: the order stays the
// same whatever order the system lists its devices in.
bool NaturalLess(const QString& a, const QString& b)
{
    // The two positions can drift apart, since equal numbers may be written with different
    // lengths, as in "tty07a" and "tty7b".
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            QStringView runA = QStringView(a).mid(i, endA - i);
            QStringView runB = QStringView(b).mid(j, endB - j);
            // Without leading zeros the longer run is the larger number, so "2" sorts before "10"
            // by length alone and no run is too long to compare. One digit stays, so "000" becomes
            // "0".
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.mid(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.mid(1);
            if (runA.size() != runB.size())
                return runA.size() < runB.size();
            if (const int order = runA.compare(runB); order != 0)
                return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // One name has ended here, and the one with less left sorts first: "ttyS" before "ttyS1".
    return a.size() - i < b.size() - j;
}

} // namespace

QMap<int, QString> ParsePortTableText(const QString& text)
{
    QMap<int, QString> table;
    const QStringList items = text.split(u',', Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const qsizetype equals = item.indexOf(u'=');
        // Skips an item with no "=" (-1) and one with nothing before it (0).
        if (equals <= 0)
            continue;
        bool ok = false;
        const int number = item.left(equals).trimmed().toInt(&ok);
        const QString path = item.mid(equals + 1).trimmed();
        if (!ok || number < 1 || number > MaxPortNumber || path.isEmpty())
            continue;
        table.insert(number, path);
    }
    return table;
}

QMap<int, QString> NumberDevicesInOrder(QList<QString> devices)
{
    std::sort(devices.begin(), devices.end(), NaturalLess);
    // unique drops only neighbouring duplicates, so it has to follow the sort.
    devices.erase(std::unique(devices.begin(), devices.end()), devices.end());
    QMap<int, QString> table;
    int number = 1;
    for (const QString& device : devices) {
        if (number > MaxPortNumber)
            break;
        table.insert(number++, device);
    }
    return table;
}

QMap<int, QString> SerialPortTable()
{
    // A variable that is set but empty gives an empty table, not the system's list.
    if (qEnvironmentVariableIsSet("KELDAVINE_PORTS"))
        return ParsePortTableText(qEnvironmentVariable("KELDAVINE_PORTS"));
    QList<QString> devices;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports)
        devices.append(info.systemLocation());
    return NumberDevicesInOrder(devices);
}

QString SerialPortDevice(int port)
{
    return SerialPortTable().value(port);
}
