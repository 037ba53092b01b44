#pragma once
// The general preferences dialog: the connection at start-up, recalling the
// last calibration, naming log files when they are created, the most points
// a graph holds, and the header every data file starts with. Modal, without
// a close box: OK stores every value, Cancel (or Esc) nothing.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class PreferencesForm : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesForm(QWidget* owner = nullptr);

    void accept() override;

private:
    QWidget* BuildConnectFrame();
    QWidget* BuildButtons();
    void ShowStoredValues();
    void LimitHeaderLength();

    QRadioButton* m_connectOption[3] = {};
    QCheckBox* m_recallLastCal = nullptr;
    QCheckBox* m_nameFiles = nullptr;
    QLineEdit* m_maxGraphPoints = nullptr;
    QPlainTextEdit* m_header = nullptr;
    QCheckBox* m_turo = nullptr;
};

// Opens the preferences modally over the owner.
void ShowPreferences(QWidget* owner);
