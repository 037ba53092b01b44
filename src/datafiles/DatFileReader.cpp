#include "datafiles/DatFileReader.h"

namespace {

bool ReadNumber(QStringView text, double& number)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    number = text.toDouble(&ok);
    return ok;
}

} // namespace

bool ReadDatLineValues(QStringView line, DatLineValues& values)
{
    values.count = 0;
    qsizetype start = 0;
    while (values.count < DatLineValues::MaxColumns) {
        const qsizetype comma = line.indexOf(u',', start);
        const QStringView field = line.mid(start, comma < 0 ? line.size() - start : comma - start);
        const auto column = std::size_t(values.count++);
        values.present[column] = ReadNumber(field, values.value[column]);
        if (comma < 0)
            break;
        start = comma + 1;
    }
    return values.Has(0) && values.Has(1);
}

QStringList SplitQuotedFields(QStringView line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    for (const QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
            wasQuoted = true;
        } else if (c == u',' && !quoted) {
            fields << (wasQuoted ? field : field.trimmed());
            field.clear();
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    fields << (wasQuoted ? field : field.trimmed());
    return fields;
}
