#pragma once
// What a procedure shows on its tab: its message, the cells of its grid and
// its buttons. The tab's form implements it; the defaults show nothing, so a
// run works without a tab.

#include <QString>

// The look of a grid cell.
enum class CellTone {
    Plain,     // white with black text
    Highlight, // the system's selection colours: being collected, or too uncertain
    Face,      // the button-face grey: nothing is measured here
    Yellow,    // gain code "usable"
    Green,     // gain code "in the band"
    Red,       // gain code "out of range"
};

// The look of the message label.
enum class MessageTone {
    Normal, // button face
    Alert,  // red: do not move the target
};

class ProcedureView {
public:
    virtual ~ProcedureView() = default;
    virtual void SetMessage(const QString& /*text*/, MessageTone /*tone*/ = MessageTone::Normal) {}
    virtual QString Message() const { return QString(); }
    // Row 0 is the heading row, column 0 the channel names.
    virtual void SetCell(int /*row*/, int /*column*/, const QString& /*text*/) {}
    virtual void SetCellTone(int /*row*/, int /*column*/, CellTone /*tone*/) {}
    // The dialog's busy pointer.
    virtual void SetBusy(bool /*busy*/) {}
};

// A cell emptied and made plain.
inline void ClearCell(ProcedureView& view, int row, int column)
{
    view.SetCell(row, column, QString());
    view.SetCellTone(row, column, CellTone::Plain);
}
