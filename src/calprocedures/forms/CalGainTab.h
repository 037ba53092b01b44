#pragma once
// " Gains ": the gain procedure with a target held in front of the sensor.
// The grid shows one row per backscattering channel.

#include <QWidget>

class CalMasterForm;
class QTableWidget;

class CalGainTab : public QWidget {
    Q_OBJECT
public:
    CalGainTab(CalMasterForm& dialog, QWidget* parent = nullptr);

    QTableWidget* GainGrid() const { return m_grid; }
    void Arrive() {}

private:
    CalMasterForm& m_dialog;
    QTableWidget* m_grid = nullptr;
};
