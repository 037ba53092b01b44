#pragma once
// The calibration reminder: says how old the calibration in the connected
// sensor is and asks when to remind again. However it is closed (OK, Esc or
// the close box), it stores the next reminder date for the sensor's serial
// number, one day ahead unless another choice is made.

#include "instrument/connection/CalReminder.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

class CalReminderForm : public QDialog {
    Q_OBJECT
public:
    // now is the time the reminder counts from.
    CalReminderForm(const QString& serial, const QString& message, double now, QWidget* parent = nullptr);

    // The serial number whose reminder is shown.
    const QString& Serial() const { return m_serial; }
    ReminderInterval ChosenInterval() const;

    void done(int result) override;

private:
    QString m_serial;
    double m_now;
    bool m_stored = false;
    QLabel* m_message;
    std::array<QRadioButton*, 4> m_options{};
    QPushButton* m_close;
};

// Shows the reminder modally over the active window; the main window's view
// shows it (WindowView::ShowCalReminder) when its sensor connects.
void ShowCalReminderForm(const QString& serial, const QString& message, double now);
