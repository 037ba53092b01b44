#pragma once
// The terminal's data box as text: lines are appended, and once the box
// would reach its limit each new line pushes as many characters out of its
// start as it brings, so the box stops growing at the length it had reached.
// It never holds more than DataBoxMaxLength characters, even after a single
// line longer than that (the line's end is kept).
//
// The box always holds the end of everything appended, so a tick's lines are
// joined first and the text is cut once, when it is read.

#include <QString>

constexpr qsizetype DataBoxMaxLength = 5000;

class TerminalDataBox {
public:
    void Add(const QString& line);
    // A line that lines added after it push out of the box before its text
    // is read: the box's length changes as Add would change it, the text is
    // not kept. The lines after it must bring DataBoxMaxLength characters or
    // more before Text is called.
    void AddUnseen(qsizetype lineLength);
    // No line of shortest to longest characters would change the box's length.
    bool KeepsLengthFor(qsizetype shortest, qsizetype longest) const;
    // The box's text (cut to its length on the first read after Add).
    const QString& Text();
    qsizetype Length() const { return m_length; }
    void Clear();

private:
    QString m_text; // ends with the box's text; may hold more before it
    qsizetype m_length = 0;
};
