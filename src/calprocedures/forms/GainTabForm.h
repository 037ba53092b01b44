#pragma once
// The " Gains " tab: the gain run's message and target pictures, its grid of
// backscattering channels (signal, uncertainty, and the four ratios) and the
// buttons Start, OK, Undo and Quit. The run itself is GainProcedure.

#include "calprocedures/forms/ProcedureTab.h"
#include "calprocedures/gain/GainProcedure.h"

#include <QWidget>
#include <array>

class CalSession;
class QLabel;
class QPushButton;
class QTableWidget;

class GainTabForm : public ProcedureTab<GainProcedureView> {
    Q_OBJECT
public:
    GainTabForm(CalSession& session, QWidget* parent = nullptr);

    QTableWidget* GainGrid() const { return m_grid; }

    void ShowTargetPicture(TargetPicture picture) override;
    void SetRunning(bool running) override;
    void SetUndoEnabled(bool enabled) override;
    void SetOkEnabled(bool enabled) override;

private:
    // The new data's channel names, which follow the baseline.
    void ShowChannelNames();

    CalSession& m_session;
    GainProcedure m_procedure;
    std::array<QLabel*, 3> m_pictures{};
    QPushButton* m_start = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_quit = nullptr;
};
