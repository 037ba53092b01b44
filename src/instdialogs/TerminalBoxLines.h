#pragma once
// What one refresh adds to the terminal's data box, in arrival order: lines
// shown as received, and decimal rows kept as the samples they show. A row's
// text is written only when the box needs it, for the text the box shows or
// for its length while the box can still grow: of a full queue the box
// shows the last fifty rows or so, and writing the numbers of every row was
// most of a refresh's work.

#include "instdialogs/TerminalDataBox.h"
#include "processing/RawSample.h"

#include <QString>
#include <vector>

enum class DecimalRow { Lumivane, Corvo };

class TerminalBoxLines {
public:
    // Each line, row or received, goes in with CR LF after it.
    void AddLine(const QString& line);
    void AddRow(DecimalRow kind, const RawSample& sample);
    bool IsEmpty() const { return m_entries.empty(); }
    // Adds the lines to the box as box.Add of each in turn would, and
    // forgets them.
    void MoveTo(TerminalDataBox& box);

private:
    struct Entry {
        QString text;
        DecimalRow kind = DecimalRow::Lumivane;
        int sample = -1; // in m_samples; -1 for a received line
        bool written = false;
    };
    const QString& TextOf(Entry& entry);

    std::vector<Entry> m_entries;
    std::vector<RawSample> m_samples;
};
