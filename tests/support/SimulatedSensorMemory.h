#pragma once
// The casts a simulated sensor keeps in its memory and how it answers for
// them: the directory listing, a cast's download, deleting a cast (a
// Lumivane asks first) and erasing the whole memory, with the prompts that
// wait for the answer. Part of what SensorConversation answers; a Corvo
// deletes nothing.

#include "util/InstUtils.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct SimulatedCast {
    int number = 0;
    int lines = 0;

    bool operator==(const SimulatedCast&) const = default;
};

// The data line number `sequence` of a cast, stamped `unixMs`.
using CastLineMaker = std::function<QString(int sequence, qint64 unixMs)>;

class SimulatedMemory {
public:
    // Starts with cast 1 of 5 lines and cast 2 of 3.
    explicit SimulatedMemory(::DeviceType deviceType);

    QList<SimulatedCast> Casts() const { return m_casts; }
    // Without its end marker a cast just stops after its last line.
    void SetEndMarker(bool sent) { m_endMarker = sent; }
    void SetCasts(const QList<SimulatedCast>& casts) { m_casts = casts; }

    // What "DOWNLOAD,<number>" sends: the cast's data lines, one second
    // apart, and its end marker; empty for no such cast.
    QStringList CastLines(int number, const CastLineMaker& dataLine) const;

    // The answers, as the bytes the sensor sends.
    QByteArray Directory() const;
    QByteArray Download(int number, const CastLineMaker& dataLine) const;
    QByteArray DeleteCast(int number);
    QByteArray ClearLog();
    bool Prompting() const { return m_prompt != Prompt::None; }
    QByteArray AnswerPrompt(const QString& answer);

private:
    const SimulatedCast* Find(int number) const;

    const ::DeviceType m_deviceType;
    QList<SimulatedCast> m_casts{{1, 5}, {2, 3}};
    enum class Prompt { None, DeleteCast, Erase } m_prompt = Prompt::None;
    int m_castToDelete = 0;
    bool m_endMarker = true;
};
