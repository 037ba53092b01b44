#pragma once
// The " Dark Offsets " tab: the offset run's message, its grid of every
// channel at gains 1 to 5 and the buttons Start, Undo and Quit. The run
// itself is OffsetProcedure.

#include "calprocedures/offset/OffsetProcedure.h"

#include <QWidget>

class CalSession;
class QLabel;
class QPushButton;
class QTableWidget;

class OffsetTabForm : public QWidget, public OffsetProcedureView {
    Q_OBJECT
public:
    OffsetTabForm(CalSession& session, QWidget* parent = nullptr);

    QTableWidget* OffsetGrid() const { return m_grid; }

    void SetMessage(const QString& text, MessageTone tone) override;
    QString Message() const override;
    void SetCell(int row, int column, const QString& text) override;
    void SetCellTone(int row, int column, CellTone tone) override;
    void SetBusy(bool busy) override;
    void SetRunning(bool running) override;

private:
    CalSession& m_session;
    OffsetProcedure m_procedure;
    QLabel* m_message = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_quit = nullptr;
};
