#pragma once
// The baud dialog: the rates a window's sensor can be switched to, with the
// one it talks at now selected, and for a Lumivane the choice to make the new
// rate its start-up rate. OK changes the rate and closes the dialog; Cancel
// closes it and sends nothing. Only the window's own sensor when the dialog
// opened is changed (CompanionSensor.h): once it is no longer the window's
// own, OK says so and sends nothing.

#include "instrument/CompanionSensor.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;
class QRadioButton;
class WindowContext;

class BaudRateForm : public QDialog {
    Q_OBJECT
public:
    // window: the main window whose sensor and port the dialog changes.
    explicit BaudRateForm(WindowContext& window, QWidget* parent = nullptr);

    WindowContext& Window() const { return m_window; }
    int Slot() const;
    // The rate of the selected option; 0 when none is selected (the window's
    // rate is none of the options and the user chose none).
    int32_t SelectedRate() const;

private:
    void ChangeRate();

    WindowContext& m_window;
    const CompanionSensor m_sensor;
    std::array<QRadioButton*, 6> m_options{};
    QCheckBox* m_permanent;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
