#pragma once
// "Set Instrument Time & Date": shows the clock of a window's sensor, kept
// current every second from the offset the sensor's last clock reply gave,
// and sets it to the computer's time or to a date and time the user picks.
// Modal; it asks the sensor for its clock when it opens.
//
// "Set Time" takes the time at the start of the next second: a timer waits
// for it, so every window's tick keeps reading and sending meanwhile. The
// time sent carries the allowance for the text's way to the sensor. Only
// the window's own sensor when the dialog opened is set (CompanionSensor.h):
// once it is no longer the window's own, "Set Time" says so and sends
// nothing.

#include "instrument/CompanionSensor.h"

#include <QDateTime>
#include <QDialog>

class QDateTimeEdit;
class QLineEdit;
class QRadioButton;
class QTimer;
class WindowContext;

class SetTimeDateForm : public QDialog {
    Q_OBJECT
public:
    // For the window that dialogs act on when it opens (ClockWindowIndex);
    // tickIntervalMs is the window's tick, which paces a sensor that takes
    // the text a character at a time.
    SetTimeDateForm(WindowContext& window, int tickIntervalMs, QWidget* parent = nullptr);

    int ClockWindowIndex() const;
    // The display refresh the form's 1 s timer runs.
    void RefreshDisplay();
    // "Set Time".
    void SetTimeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowComputerTime();
    void ChooseManually();
    void SendTimeAtStartOfSecond();
    QDateTime TimeToSet() const;

    WindowContext& m_window;
    const CompanionSensor m_sensor;
    const int m_tickIntervalMs;
    QLineEdit* m_instDate;
    QLineEdit* m_instTime;
    QDateTimeEdit* m_date;
    QDateTimeEdit* m_time;
    QRadioButton* m_computer;
    QRadioButton* m_manual;
    QTimer* m_formTimer;
    QTimer* m_secondTimer;
    qint64 m_waitFromSecond = 0; // the second "Set Time" was pressed in (ms since the epoch / 1000)
    bool m_settingPickers = false;
};
