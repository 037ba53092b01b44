#pragma once
// "Calibration Settings": the nine thresholds of the calibration procedures,
// in frames "Mu", "Gain" and "Offset". "OK" takes the boxes and stores them
// (section "Cal"); "Restore Defaults" only fills the boxes; "Cancel" and
// Escape change nothing.

#include <QDialog>

struct CalThresholds;
class QLineEdit;

class CalSettingsForm : public QDialog {
    Q_OBJECT
public:
    // The thresholds the dialog shows and, on "OK", changes.
    explicit CalSettingsForm(CalThresholds& thresholds, QWidget* owner = nullptr);

private:
    QWidget* BuildFrame(const QString& caption, int firstRow, int lastRow);
    void ShowThresholds(const CalThresholds& thresholds);
    void OnOk();

    CalThresholds& m_thresholds;
    QList<QLineEdit*> m_boxes; // in the order of the rows
};
