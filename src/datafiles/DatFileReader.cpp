#include "datafiles/DatFileReader.h"

#include "datafiles/ShortDecimalReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// A number as the converter writes it ("-12.5", "1E+308"), read without the
// locale machinery, which costs most of a long file's load. False for any
// other text, which QStringView::toDouble then reads as before.
bool ReadPlainNumber(QStringView text, double& number)
{
    char digits[64];
    if (text.size() > qsizetype(sizeof digits))
        return false;
    qsizetype length = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'e' || u == u'E'))
            return false;
        digits[length++] = char(u);
    }
    const char* begin = digits;
    const char* const end = digits + length;
    // from_chars takes no leading "+"; a sign after it stays unreadable.
    if (length > 1 && *begin == '+' && begin[1] != '-' && begin[1] != '+')
        ++begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end)
        return false;
    number = value;
    return true;
}

bool ReadNumber(QStringView text, double& number)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    if (ReadPlainNumber(text, number))
        return true;
    bool ok = false;
    number = text.toDouble(&ok);
    return ok;
}

const char16_t* SkipSpaces(const char16_t* at, const char16_t* end)
{
    while (at < end && (*at == u' ' || *at == u'\t'))
        ++at;
    return at;
}

// A field that holds a short decimal between blanks, as the files hold their
// numbers: read in one pass, the same value that ReadNumber gives. Returns
// the comma that ends the field, or end; nullptr for any other field, which
// ReadNumber then reads.
const char16_t* ReadShortDecimalField(const char16_t* start, const char16_t* end, double& number)
{
    const char16_t* at = ReadShortDecimal(SkipSpaces(start, end), end, number);
    if (!at)
        return nullptr;
    at = SkipSpaces(at, end);
    return at == end || *at == u',' ? at : nullptr;
}

// Reads the columns of one line in the order the writer wrote them.
class ColumnCursor {
public:
    explicit ColumnCursor(const DatLineValues& line) : m_line(line) {}

    double Next() { return Column(m_next++); }
    float NextSingle() { return float(Next()); }

private:
    double Column(int column) const
    {
        return m_line.Has(column) ? m_line.At(column) : std::numeric_limits<double>::quiet_NaN();
    }

    const DatLineValues& m_line;
    int m_next = 2; // behind Time and Depth
};

void ReadLumivaneColumns(ColumnCursor& columns, CalibratedSample& sample, DeviceType deviceType)
{
    const auto count = std::size_t(std::max(NumChannels(deviceType), 0));
    for (auto* values : {&sample.bbSigma, &sample.bb, &sample.betaSigma, &sample.beta}) {
        for (std::size_t i = 0; i < count; ++i)
            (*values)[i] = columns.Next();
    }
}

void ReadCorvoColumns(ColumnCursor& columns, CalibratedSample& sample, DatForm form)
{
    sample.bbSigma[0] = columns.Next();
    sample.bb[0] = columns.Next();
    if (form == DatForm::CorvoAbsorption) {
        sample.K = columns.NextSingle();
        sample.Attenuation[13] = columns.NextSingle();
    } else {
        sample.Attenuation[0] = columns.NextSingle();
    }
    sample.betaSigma[0] = columns.Next();
    sample.beta[0] = columns.Next();
}

void ReadNerioColumns(ColumnCursor& columns, CalibratedSample& sample, DeviceType deviceType)
{
    for (int i = 0; i < NumNerioChannels(deviceType); ++i)
        sample.Attenuation[std::size_t(i)] = columns.NextSingle();
    sample.Temp = columns.NextSingle();
}

qsizetype SkipBlanks(QStringView line, qsizetype at)
{
    while (at < line.size() && line[at].isSpace())
        ++at;
    return at;
}

// The quote that ends a name opened by the quote at `open`: the first one
// that only blanks separate from the next comma or the line's end, so that a
// name may hold commas and quotes of its own. -1 when there is none: then
// the field is plain text.
qsizetype ClosingQuote(QStringView line, qsizetype open)
{
    for (qsizetype at = line.indexOf(u'"', open + 1); at >= 0; at = line.indexOf(u'"', at + 1)) {
        const qsizetype next = SkipBlanks(line, at + 1);
        if (next == line.size() || line[next] == u',')
            return at;
    }
    return -1;
}

} // namespace

bool ReadDatLineValues(QStringView line, DatLineValues& values, int columns)
{
    values.count = 0;
    const char16_t* start = line.utf16();
    const char16_t* const end = start + line.size();
    const int last = std::min(columns, int(DatLineValues::MaxColumns));
    while (values.count < last) {
        const auto column = std::size_t(values.count++);
        const char16_t* stop = ReadShortDecimalField(start, end, values.value[column]);
        if (stop) {
            values.present[column] = true;
        } else {
            stop = std::find(start, end, u',');
            values.present[column] = ReadNumber(QStringView(start, stop), values.value[column]);
        }
        if (stop == end)
            break;
        start = stop + 1;
    }
    return values.Has(0) && values.Has(1);
}

QStringList SplitQuotedFields(QStringView line)
{
    QStringList fields;
    // Once no quote closes a name, none later on the line can either.
    bool unclosed = false;
    qsizetype start = 0;
    while (true) {
        const qsizetype first = SkipBlanks(line, start);
        if (!unclosed && first < line.size() && line[first] == u'"') {
            const qsizetype close = ClosingQuote(line, first);
            unclosed = close < 0;
            if (!unclosed) {
                fields << line.mid(first + 1, close - first - 1).toString();
                const qsizetype comma = line.indexOf(u',', close);
                if (comma < 0)
                    return fields;
                start = comma + 1;
                continue;
            }
        }
        const qsizetype comma = line.indexOf(u',', start);
        fields << line.mid(start, (comma < 0 ? line.size() : comma) - start).trimmed().toString();
        if (comma < 0)
            return fields;
        start = comma + 1;
    }
}

CalibratedSample DatLineSample(const DatLineValues& line, DeviceType deviceType)
{
    CalibratedSample sample;
    sample.ChannelValid.fill(true);
    sample.Time = line.Has(0) ? line.At(0) : std::numeric_limits<double>::quiet_NaN();
    sample.Depth = line.Has(1) ? float(line.At(1)) : std::numeric_limits<float>::quiet_NaN();
    ColumnCursor columns(line);
    const DatForm form = DeviceModelOf(deviceType).datForm;
    switch (form) {
    case DatForm::Lumivane:
        ReadLumivaneColumns(columns, sample, deviceType);
        break;
    case DatForm::CorvoAbsorption:
    case DatForm::CorvoAttenuation:
        ReadCorvoColumns(columns, sample, form);
        break;
    case DatForm::Attenuation:
        ReadNerioColumns(columns, sample, deviceType);
        break;
    case DatForm::None:
        break;
    }
    return sample;
}

int DatColumnsBeforeBeta(DeviceType deviceType)
{
    constexpr int TimeAndDepth = 2;
    switch (DeviceModelOf(deviceType).datForm) {
    case DatForm::Lumivane:
        return TimeAndDepth + 2 * std::max(NumChannels(deviceType), 0); // bbSigma and bb
    case DatForm::CorvoAbsorption:
        return TimeAndDepth + 4; // bbSigma, bb, K, absorption
    case DatForm::CorvoAttenuation:
        return TimeAndDepth + 3; // bbSigma, bb, c
    case DatForm::Attenuation:
        return TimeAndDepth + std::max(NumNerioChannels(deviceType), 0) + 1; // and the temperature
    case DatForm::None:
        return TimeAndDepth;
    }
    return DatLineValues::MaxColumns;
}
