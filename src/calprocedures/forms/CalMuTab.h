#pragma once
// " Mu ": the mu and sigma procedure with a target moved away from the
// sensor step by step. Its form is MuTabForm.

#include <QWidget>

class CalMasterForm;
class MuTabForm;
class QTableWidget;

class CalMuTab : public QWidget {
    Q_OBJECT
public:
    CalMuTab(CalMasterForm& dialog, QWidget* parent = nullptr);

    MuTabForm* Form() const { return m_form; }
    QTableWidget* MuGrid() const;
    // The tab has become the current one.
    void Arrive();

private:
    MuTabForm* m_form = nullptr;
};
