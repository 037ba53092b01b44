#include "instrument/commands/IdReply.h"

#include "instrument/InstrumentRecord.h"
#include "util/ConversionUtils.h"
#include "util/InstUtils.h"

#include <array>

namespace {

// The value of a "Key: value" line: from two characters after the first
// ":", or from the second character when there is none.
QString ValueOf(const QString& line)
{
    return line.mid(line.indexOf(u':') + 2);
}

QString CutAtControlCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() < 13)
            return text.left(i);
    }
    return text;
}

struct ModelReply {
    const char* text; // the model line's value
    bool anyCase;
    const char* model;    // the model name the program uses; nullptr: as read
    int linesAfterHeader; // lines from the "Identification:" line on that make the reply complete
};

// The sensors' own model texts. A Lumivane's reply is complete only with more
// lines than the others'. The Nerio-8 ("NERIO-8") and the x-Corvo
// ("X-Corvo") are recognised in any letter case.
const std::array<ModelReply, 11> ModelReplies{{
    {"LV2", false, "Lumivane-2", 8},
    {"LV4", false, "Lumivane-4", 8},
    {"LV6", false, "Lumivane-6", 8},
    {"a-Corvo", false, nullptr, 6},
    {"c-Corvo", false, nullptr, 6},
    {"x-Corvo", true, "x-Corvo", 6},
    {"NERIO-2", false, "Nerio-2", 6},
    {"FATHRA-2", false, "Fathra-2", 6},
    {"NERIO-4", false, "Nerio-4", 6},
    {"NERIO-6", false, "Nerio-6", 6},
    {"NERIO-8", true, "Nerio-8", 6},
}};

const ModelReply* FindModelReply(const QString& model)
{
    for (const ModelReply& reply : ModelReplies) {
        const Qt::CaseSensitivity cs = reply.anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (model.compare(QLatin1String(reply.text), cs) == 0)
            return &reply;
    }
    return nullptr;
}

void Complete(InstrumentRecord& record)
{
    record.IDReceived = true;
    record.PendingCommand.clear();
}

} // namespace

bool IsBareCorvoSerial(const QString& line)
{
    return line.size() >= 3 && (line[0] == u'A' || line[0] == u'C') && line[1] == u'V' &&
           IsDigitChar(line.mid(2, 1));
}

void ParseIdReply(InstrumentRecord& record)
{
    const int count = StoredReplyCount(record);
    int header = -1;
    for (int i = 0; i < count && header < 0; ++i) {
        const QString& line = record.ReplyLines[i];
        if (line.contains(QLatin1String("Identification:")) || IsBareCorvoSerial(line))
            header = i;
    }
    if (header < 0)
        return;
    InstrumentIdentity& identity = record.Instrument;
    const QString& first = record.ReplyLines[header];
    if (IsBareCorvoSerial(first)) {
        identity.Model = first.startsWith(u'A') ? QStringLiteral("a-Corvo") : QStringLiteral("c-Corvo");
        identity.Serial = first;
        identity.Config.clear();
        identity.ID.clear();
        Complete(record);
        return;
    }
    if (count < header + 5 || record.IDReceived)
        return;

    QString model = ValueOf(record.ReplyLines[header + 1]);
    if (model == QLatin1String("A-Corvo"))
        model = QStringLiteral("a-Corvo");
    else if (model == QLatin1String("C-Corvo"))
        model = QStringLiteral("c-Corvo");
    identity.Model = model;
    identity.Serial = ValueOf(record.ReplyLines[header + 2]);
    identity.Config = ValueOf(record.ReplyLines[header + 3]);
    identity.ID = CutAtControlCharacter(ValueOf(record.ReplyLines[header + 4]));

    const ModelReply* reply = FindModelReply(model);
    if (!reply || count < header + reply->linesAfterHeader)
        return;
    if (reply->model)
        identity.Model = QString::fromLatin1(reply->model);
    Complete(record);
}
