#pragma once
// " Dark Offsets ": the dark-offset procedure with the sensor covered.
// Its form is OffsetTabForm.

#include <QWidget>

class CalMasterForm;
class OffsetTabForm;
class QTableWidget;

class CalOffsetTab : public QWidget {
    Q_OBJECT
public:
    CalOffsetTab(CalMasterForm& dialog, QWidget* parent = nullptr);

    OffsetTabForm* Form() const { return m_form; }
    QTableWidget* OffsetGrid() const;
    void Arrive() {}

private:
    OffsetTabForm* m_form = nullptr;
};
