/*
 * Sorts directory lines by the words they hold, and reads a cast's two numbers back out of its
 * list item text, with 0 standing for an unusable number.
 */
#include "instrument/commands/DirectoryListing.h"

#include "util/ConversionUtils.h"

#include <cmath>
#include <limits>

DirectoryLineKind ClassifyDirectoryLine(const QString& line, bool headerSeen)
{
    const QString lower = line.toLower();
    // Tested first, so a heading that also mentions memory does not end the listing.
    if (lower.contains(QLatin1String("duration")))
        return DirectoryLineKind::Header;
    if (lower.contains(QLatin1String("free")) || lower.contains(QLatin1String("memory")))
        return DirectoryLineKind::Memory;
    return headerSeen ? DirectoryLineKind::Cast : DirectoryLineKind::Dropped;
}

QString ShownDirectoryLine(const QString& line)
{
    return line.startsWith(u'\'') ? line.mid(1) : line;
}

QString CastItemText(const QString& line)
{
    return u' ' + ShownDirectoryLine(line);
}

int16_t CastNumberOf(const QString& itemText)
{
    const double number = FirstNumberInText(itemText);
    // The range is checked before the narrowing cast: 40000, 2.5 and 0 all give 0, while 12 gives
    // 12.
    if (!std::isfinite(number) || number < 1 || number > std::numeric_limits<int16_t>::max() ||
        number != std::floor(number))
        return 0;
    return static_cast<int16_t>(number);
}

int32_t ExpectedLinesOf(const QString& itemText)
{
    const double count = NumberAfterLastSpace(itemText);
    if (!std::isfinite(count) || count < 0 || count > std::numeric_limits<int32_t>::max())
        return 0;
    return RoundToInt32(count);
}
