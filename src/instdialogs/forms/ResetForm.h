#pragma once
// The reset dialog: holds a long break on a serial port to wake a sensor that
// does not answer. It works on the port of the window it is opened for: an
// open port takes the break as it is, otherwise the port chosen in the list
// is opened for it. After a full reset it offers to connect.

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WindowContext;

class ResetForm : public QDialog {
    Q_OBJECT
public:
    // window: the main window whose port and sensor the reset is for.
    // showConnect shows the connect dialog modally, when the user asks to
    // connect after the reset.
    ResetForm(WindowContext& window, std::function<void()> showConnect, QWidget* parent = nullptr);

    WindowContext& Window() const { return m_window; }
    int Slot() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadPorts();
    void Reset();

    WindowContext& m_window;
    std::function<void()> m_showConnect;
    QLabel* m_portLabel;
    QComboBox* m_ports;
    QLineEdit* m_time;
    QPushButton* m_reset;
    QPushButton* m_cancel;
};
