#include "optics/WavelengthTable.h"

#include "util/ConversionUtils.h"
#include "util/SteadyClock.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <limits>
#include <mutex>
#include <vector>

namespace {

// A file changed on disk is noticed after at most this long (on the steady
// clock, SteadyClock.h); until then a lookup touches no file.
constexpr int64_t RecheckIntervalMs = 250;
// Spectral tables hold a few hundred lines; these bounds only keep a wrong
// file (a log, a binary) from filling the memory.
constexpr qint64 MaxTableBytes = 4 * 1024 * 1024;
constexpr int MaxCachedTables = 16;

struct Pair {
    double x;
    double y;
};

// What identifies one version of a file on disk.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    QDateTime changed;
    bool operator==(const FileStamp&) const = default;
};

struct Table {
    FileStamp stamp;
    std::vector<Pair> pairs; // fewer than two: the table cannot be used
    uint64_t load = 0;
    int64_t checkedMs = 0;
};

FileStamp StampOf(const QString& path)
{
    const QFileInfo info(path);
    FileStamp stamp;
    stamp.exists = info.isFile();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modified = info.fileTime(QFileDevice::FileModificationTime);
        stamp.changed = info.fileTime(QFileDevice::FileMetadataChangeTime);
    }
    return stamp;
}

// Splits at CR, LF or CR LF, the line ends of every system a table may come
// from.
std::vector<QByteArrayView> SplitLines(QByteArrayView bytes)
{
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.push_back(bytes.sliced(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.sliced(start));
    return lines;
}

QByteArray ReadHead(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = file.read(MaxTableBytes + 1);
    if (bytes.size() > MaxTableBytes) {
        // Keep whole lines only: a number cut in two would read as another.
        const qsizetype end = bytes.left(MaxTableBytes).lastIndexOf('\n');
        bytes.truncate(end < 0 ? 0 : end);
    }
    return bytes;
}

// Reads the pairs up to the first line that is not one. The first two lines
// must be pairs, or the table cannot be used at all.
std::vector<Pair> ReadPairs(const QString& path)
{
    const QByteArray bytes = ReadHead(path);
    std::vector<Pair> pairs;
    for (const QByteArrayView line : SplitLines(bytes)) {
        Pair pair;
        if (!ParseNumberPair(QString::fromLatin1(line), pair.x, pair.y))
            break;
        pairs.push_back(pair);
    }
    if (pairs.size() < 2)
        pairs.clear();
    return pairs;
}

// Walks the lines as a reader of the file would: forward while the current
// pair lies below x, then interpolates with the pair before it.
float Interpolate(const std::vector<Pair>& pairs, double x)
{
    size_t i = 1;
    while (i + 1 < pairs.size() && pairs[i].x < x)
        ++i;
    const Pair& lo = pairs[i - 1];
    const Pair& hi = pairs[i];
    if (x > hi.x)
        return float(hi.y);
    if (x < lo.x)
        return float(lo.y);
    if (hi.x > x)
        return float(lo.y + (x - lo.x) / (hi.x - lo.x) * (hi.y - lo.y));
    return float(hi.y);
}

class TableCache {
public:
    WavelengthLookup LookUp(const QString& path, double x)
    {
        const std::lock_guard lock(m_mutex);
        const Table& table = Current(path);
        if (table.pairs.empty())
            return {std::numeric_limits<float>::infinity(), table.load};
        return {Interpolate(table.pairs, x), table.load};
    }

private:
    const Table& Current(const QString& path)
    {
        const int64_t now = SteadyClockMs();
        auto it = m_tables.find(path);
        if (it != m_tables.end() && RecentlyChecked(*it, now))
            return *it;
        const FileStamp stamp = StampOf(path);
        if (it != m_tables.end() && it->stamp == stamp) {
            it->checkedMs = now;
            return *it;
        }
        if (it == m_tables.end() && m_tables.size() >= MaxCachedTables)
            m_tables.clear();
        Table& table = m_tables[path];
        table.stamp = stamp;
        table.pairs = stamp.exists ? ReadPairs(path) : std::vector<Pair>();
        table.load = ++m_loads;
        table.checkedMs = now;
        return table;
    }

    // A check "in the future" was made on another clock (a test's manual
    // clock, since replaced): it counts as long ago.
    static bool RecentlyChecked(const Table& table, int64_t now)
    {
        return now >= table.checkedMs && now - table.checkedMs < RecheckIntervalMs;
    }

    std::mutex m_mutex;
    QHash<QString, Table> m_tables;
    uint64_t m_loads = 0;
};

TableCache& Cache()
{
    static TableCache cache;
    return cache;
}

bool IsNumberPart(QStringView part)
{
    return IsNumericText(part.toString());
}

} // namespace

WavelengthLookup LookUpWavelengthTable(const QString& path, double x)
{
    return Cache().LookUp(path, x);
}

float InterpolateFromFile(const QString& path, double x)
{
    return LookUpWavelengthTable(path, x).value;
}

bool ParseNumberPair(QStringView text, double& x, double& y)
{
    const qsizetype comma = text.indexOf(u',');
    if (comma < 1 || comma >= text.size() - 1)
        return false;
    const QStringView before = text.left(comma);
    const QStringView after = text.mid(comma + 1);
    if (!IsNumberPart(before) || !IsNumberPart(after))
        return false;
    x = LeadingNumber(before);
    y = LeadingNumber(after);
    return true;
}
