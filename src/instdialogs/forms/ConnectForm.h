#pragma once
// The connect dialog: the user chooses a port, a baud rate and a model, and
// connects to that port, searches every port, or opens a port without
// identifying the sensor; the dialog shows the connection state of the
// window it acts on. While an attempt runs its lists and buttons are off and
// Close reads Stop, which ends the attempt at its next look.

#include "instrument/connection/ConnectAttempt.h"
#include "instrument/connection/ConnectView.h"
#include "util/UserServices.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class WindowContext;

class ConnectForm : public QDialog, public ConnectView {
    Q_OBJECT
public:
    // window: the main window the dialog connects.
    explicit ConnectForm(WindowContext& window, QWidget* parent = nullptr);

    WindowContext& Window() const { return m_window; }
    // What the last attempt came to; Stopped when none ran.
    ConnectOutcome LastOutcome() const { return m_outcome; }
    // AnswerCancel when the user pressed Close or Stop (or Escape, or the
    // close box) since the last attempt began, else AnswerYes. The choices
    // shown are kept for the next dialog unless it closes cancelled.
    int Answer() const { return m_answer; }

    // Ticks or clears "Load Calibration From Instrument", as the commands that
    // connect for a calibration want it.
    void SetLoadCalibration(bool checked);

    // The buttons.
    void ConnectClicked();
    void SearchClicked();
    void CloseClicked();

    // ConnectView.
    QString PortText() const override;
    QString BaudText() const override;
    QString ModelText() const override;
    bool LoadCalibrationChecked() const override;
    QStringList ListedPorts() const override;
    bool IsShown() const override { return isVisible(); }
    void SetStatusText(const QString& text) override;
    void ShowPort(const QString& name) override;
    void ShowBaud(int32_t baud) override;
    void ShowModel(DeviceType deviceType) override;
    void ClearLoadCalibration() override;
    void UpdateStatus() override;
    void FocusConnect() override;
    void CloseDialog() override;
    bool TryReadOutAgain() override;
    SerialMismatchChoice ChooseOnSerialMismatch(const QString& sensorSerial,
                                                const QString& calibrationSerial) override;
    bool ChooseCalibrationFile(const QString& reason) override;

    void reject() override;

signals:
    // Every text the status line is given, as it is given.
    void StatusTextShown(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Load();
    void EnableChoices(bool enabled);
    void ShowStatus(const QString& text);

    WindowContext& m_window;
    ConnectOutcome m_outcome;
    int m_answer = AnswerYes;
    QLabel* m_status;
    QComboBox* m_ports;
    QComboBox* m_bauds;
    QComboBox* m_models;
    QCheckBox* m_loadCal;
    QCheckBox* m_noQuery;
    QPushButton* m_connect;
    QPushButton* m_search;
    QPushButton* m_close;
};

// Shows a status text on the window's connect dialogs that are open (a
// calibration read-out tells its progress there).
void ShowStatusOnConnectDialogs(WindowContext& window, const QString& text);

// Shows the connect dialog for the window, modally, and returns its answer:
// AnswerCancel when the user closed or stopped it, else AnswerYes.
int ShowConnectDialog(WindowContext& window, QWidget* owner);
