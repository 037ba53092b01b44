#pragma once
// The " Mu " tab: the mu run's message, its grid of backscattering channels
// (gain and rho edited in place), the distance and temperature boxes and the
// buttons of the three stages. The run itself is MuProcedure.

#include "calprocedures/forms/ProcedureTab.h"
#include "calprocedures/mu/MuProcedure.h"

#include <QWidget>
#include <map>

class CalSession;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class MuTabForm : public ProcedureTab<MuProcedureView> {
    Q_OBJECT
public:
    MuTabForm(CalSession& session, QWidget* parent = nullptr);

    QTableWidget* MuGrid() const { return m_grid; }
    MuProcedure& Procedure() { return m_procedure; }

    void SetHeading(int column, const QString& text) override;
    void ShowControl(MuControl control, bool visible) override;
    void EnableControl(MuControl control, bool enabled) override;
    void FocusControl(MuControl control) override;
    QString BoxText(MuBox box) const override;
    void SetBoxText(MuBox box, const QString& text) override;
    void HideEditor() override;

private:
    QPushButton* AddButton(MuControl control, const QString& objectName, const QString& caption);
    QLineEdit* AddBox(MuBox box, const QString& objectName);

    CalSession& m_session;
    MuProcedure m_procedure;
    std::map<MuControl, QPushButton*> m_buttons;
    std::map<MuBox, QLineEdit*> m_boxes;
};
