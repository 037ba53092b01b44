#pragma once
// What every procedure tab shows the same way: its message label, the cells
// of its grid and the busy pointer. A tab derives from ProcedureTab of its
// procedure's view, makes m_message and m_grid in its constructor and adds
// what only its procedure shows.

#include "calprocedures/forms/ProcedureWidgets.h"

#include <QLabel>
#include <QWidget>

class QTableWidget;

template <class View> class ProcedureTab : public QWidget, public View {
public:
    explicit ProcedureTab(QWidget* parent) : QWidget(parent) {}

    void SetMessage(const QString& text, MessageTone tone) override
    {
        ShowProcedureMessage(m_message, text, tone);
    }
    QString Message() const override { return m_message->text(); }
    void SetCell(int row, int column, const QString& text) override
    {
        SetGridText(m_grid, row, column, text);
    }
    void SetCellTone(int row, int column, CellTone tone) override { SetGridTone(m_grid, row, column, tone); }
    void SetBusy(bool busy) override
    {
        if (busy)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    }

protected:
    QLabel* m_message = nullptr;
    QTableWidget* m_grid = nullptr;
};
