#pragma once
// " Dark Offsets ": the dark-offset procedure with the sensor covered. The
// grid has five rows per channel, one per gain.

#include <QWidget>

class CalMasterForm;
class QTableWidget;

class CalOffsetTab : public QWidget {
    Q_OBJECT
public:
    CalOffsetTab(CalMasterForm& dialog, QWidget* parent = nullptr);

    QTableWidget* OffsetGrid() const { return m_grid; }
    void Arrive() {}

private:
    CalMasterForm& m_dialog;
    QTableWidget* m_grid = nullptr;
};
