#pragma once
// " Gains ": the gain procedure with a target held in front of the sensor.
// Its form is GainTabForm.

#include <QWidget>

class CalMasterForm;
class GainTabForm;
class QTableWidget;

class CalGainTab : public QWidget {
    Q_OBJECT
public:
    CalGainTab(CalMasterForm& dialog, QWidget* parent = nullptr);

    GainTabForm* Form() const { return m_form; }
    QTableWidget* GainGrid() const;
    void Arrive() {}

private:
    GainTabForm* m_form = nullptr;
};
