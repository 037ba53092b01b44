#pragma once
// " Mu ": the mu and sigma procedure with a target moved away from the
// sensor step by step. The grid shows one row per backscattering channel
// with its rho as stored for the channel's name.

#include <QWidget>

class CalMasterForm;
class QTableWidget;

class CalMuTab : public QWidget {
    Q_OBJECT
public:
    CalMuTab(CalMasterForm& dialog, QWidget* parent = nullptr);

    QTableWidget* MuGrid() const { return m_grid; }
    // The tab has become the current one.
    void Arrive();

private:
    CalMasterForm& m_dialog;
    QTableWidget* m_grid = nullptr;
};
