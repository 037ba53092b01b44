#pragma once
// The " Dark Offsets " tab: the offset run's message, its grid of every
// channel at gains 1 to 5 and the buttons Start, Undo and Quit. The run
// itself is OffsetProcedure.

#include "calprocedures/forms/ProcedureTab.h"
#include "calprocedures/offset/OffsetProcedure.h"

#include <QWidget>

class CalSession;
class QLabel;
class QPushButton;
class QTableWidget;

class OffsetTabForm : public ProcedureTab<OffsetProcedureView> {
    Q_OBJECT
public:
    OffsetTabForm(CalSession& session, QWidget* parent = nullptr);

    QTableWidget* OffsetGrid() const { return m_grid; }

    void SetRunning(bool running) override;

private:
    // The new data's channel names, which follow the baseline.
    void ShowChannelNames();

    CalSession& m_session;
    OffsetProcedure m_procedure;
    QPushButton* m_start = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_quit = nullptr;
};
