/*
 * Three stateless text tests, one for each phase of an image load: the request, the answer to a
 * block and the word on saving.
 */
#include "instrument/caltransfer/CorvoLoadAnswers.h"

#include "processing/XModemReceiver.h"

#include <algorithm>

bool CrcRequested(const QString& received)
{
    const qsizetype lineEnd = std::max(received.lastIndexOf(u'\r'), received.lastIndexOf(u'\n'));
    QStringView rest = QStringView(received).mid(lineEnd + 1);
    // Handles an echo with no line end after it: "LOADCFGC" leaves "C" and counts as a request,
    // while a half-arrived "LOADC" is not all C and does not.
    if (rest.startsWith(QLatin1String("LOADCFG"), Qt::CaseInsensitive))
        rest = rest.mid(7);
    return !rest.isEmpty() && std::all_of(rest.begin(), rest.end(), [](QChar c) { return c == u'C'; });
}

BlockAnswer AnswerToBlock(const QString& received)
{
    if (received.contains(QChar(XmAck)))
        return BlockAnswer::Accepted;
    if (received.contains(QChar(XmNak)) || received.contains(QChar(XmCan)))
        return BlockAnswer::Refused;
    return BlockAnswer::None;
}

SaveAnswer AnswerToSave(const QString& received)
{
    if (received.contains(QLatin1String("Data saved")))
        return SaveAnswer::Saved;
    if (received.contains(QLatin1String("not saved")))
        return SaveAnswer::NotSaved;
    return SaveAnswer::None;
}
