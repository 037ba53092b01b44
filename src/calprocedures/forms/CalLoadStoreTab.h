#pragma once
// " Load/Store ": where the baseline calibration comes from, which newly
// measured parts enter the revised calibration, and where the revised
// calibration goes.

#include <QWidget>

class CalMasterForm;
class QCheckBox;
class QLabel;
class QPushButton;

class CalLoadStoreTab : public QWidget {
    Q_OBJECT
public:
    CalLoadStoreTab(CalMasterForm& dialog, QWidget* parent = nullptr);

    void Arrive() {}
    // The boxes and labels as the dialog's model has them.
    void ShowChecks();
    void ShowLabels();

private:
    QWidget* BuildBaselineFrame();
    QWidget* BuildNewDataFrame();
    QWidget* BuildRevisedFrame();
    QPushButton* AddButton(const QString& name, const QString& caption, const QString& toolTip);
    void ConnectCheck(QCheckBox* box, int which);

    CalMasterForm& m_dialog;
    QLabel* m_sourceLabel = nullptr;
    QLabel* m_destLabel = nullptr;
    QCheckBox* m_muCheck = nullptr;
    QCheckBox* m_offsetCheck = nullptr;
    QCheckBox* m_gainCheck = nullptr;
    QLabel* m_gainNote = nullptr;
};
