#include "datafiles/DataLineText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

void AppendGeneral(QByteArray& line, double value, int digits)
{
    char buffer[32];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    if (ec != std::errc()) {
        line.append(DatNotComputedText);
        return;
    }
    line.append(buffer, end - buffer);
}

} // namespace

void AppendDouble(QByteArray& line, double value)
{
    if (!std::isfinite(value)) {
        line.append(DatNotComputedText);
        return;
    }
    AppendGeneral(line, value, 15);
}

void AppendSingle(QByteArray& line, double value)
{
    // The column holds the value rounded to single precision; a value that
    // does not fit becomes the marker instead of an "inf" that no reader takes.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        line.append(DatNotComputedText);
        return;
    }
    AppendGeneral(line, static_cast<float>(value), 7);
}

void AppendInteger(QByteArray& line, int64_t value)
{
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    line.append(buffer, ec == std::errc() ? end - buffer : 0);
}

void AppendDoubleField(QByteArray& line, double value)
{
    AppendDouble(line, value);
    line.append(',');
}

void AppendSingleField(QByteArray& line, double value)
{
    AppendSingle(line, value);
    line.append(',');
}

void AppendIntegerField(QByteArray& line, int64_t value)
{
    AppendInteger(line, value);
    line.append(',');
}
