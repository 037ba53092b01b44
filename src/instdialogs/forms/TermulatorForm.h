#pragma once
// A main window's terminal: the operator talks to the window's sensor
// directly. Every character typed anywhere in the window goes to the sensor
// at once (Enter makes the typed line the pending command and sends its CR
// with the next tick); the sensor's answers show in the response box and its
// data lines in the data box, as received ("Raw Hex") or as decimal rows
// ("Raw Decimal"). It repeats most of its main window's File and Instrument
// commands, which the main window hands it (WireCommand), and has its own
// Window menu.
//
// The main window makes it hidden when it loads; it goes as the window
// closes (Closing). The terminal sets itself as the window's companion
// meanwhile, and shows the window's instrument state as the main window does
// (InstrumentStateChanged, and InstrumentStatusRefreshed for its Save item).
// Its refresh (Refresh, as the window's tick has handled its input) runs
// whether it is shown or not; while hidden it touches no control, and it
// shows what it kept when it is shown.
// Closing it hides it and starts it afresh: empty boxes and queue, "Raw Hex".

#include "instdialogs/TerminalRefresh.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QGroupBox;
class WindowContext;

class TermulatorForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TermulatorForm(WindowContext& window, QWidget* parent = nullptr);
    ~TermulatorForm() override;

    WindowContext& Window() const { return m_window; }

    // Connects the menu item or button of that name to a command of the main
    // window; an item without a command stays disabled.
    void WireCommand(const QString& name, const std::function<void()>& command);
    void SetCommandEnabled(const QString& name, bool enabled);
    QAction* MenuItem(const QString& name) const;

    // The refresh that follows the tick's handled input (TerminalRefresh.h),
    // as the window emits InputHandled; the window hands the panels' texts
    // to its main window (SensorPanelsChanged) whether the terminal is shown
    // or not.
    void Refresh();
    const TerminalDisplay& Display() const { return m_display; }

    // Shows the terminal and brings it forward.
    void ShowTerminal();
    // Panel 1 ("Status"): a connection's or the probe's text.
    void ShowStatusText(const QString& text);
    // Panel 2 ("Elapsed Time").
    void SetElapsedTime(const QString& text);
    // The caption the window titles give the terminal.
    void ShowTitle();
    // The Window menu: every main window with its companions, this terminal
    // checked.
    void BuildWindowMenu();
    // Whether the terminal's connect button has the connect dialog open.
    bool Detecting() const { return m_detecting; }

    // Until the window's outgoing text has left and its port has written
    // everything; false when the port closed or the time ran out.
    bool WaitForOutput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The Instrument menu's name ("&Instrument", or "&" and the connected
    // model) and the Calibrate item, as the window's connection gives them.
    void ShowConnectionMenus();
    void BuildControls();
    void BuildMenus();
    QWidget* BuildTopStrip();
    QWidget* BuildCommandArea();
    void WireOwnCommands();
    void TypeCharacter(QChar typed);
    // What the refresh changed: shown at once while the terminal is shown,
    // else kept until it is.
    void ShowChanges();
    void ShowDisplay();
    void StartAfresh();
    // The window's instrument state (its StatusControls), as the main window
    // shows it; redrawn false: only the Save item.
    void ShowInstrumentStatus(bool redrawn);
    void Activated();
    void ConnectClicked();
    void SelectWindowEntry(int index);

    WindowContext& m_window;
    TerminalDisplay m_display;
    QHash<QString, bool> m_wired;
    bool m_detecting = false;
    bool m_panelsStale = false; // the terminal's own panels lag the texts
    QLineEdit* m_command = nullptr;
    QPlainTextEdit* m_response = nullptr;
    QPlainTextEdit* m_data = nullptr;
    QGroupBox* m_dataDisplay = nullptr;
    QRadioButton* m_hex = nullptr;
    QRadioButton* m_decimal = nullptr;
    QMenu* m_instrumentMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
};

// The terminal of a window; nullptr while it has none.
TermulatorForm* TerminalOf(WindowContext& window);
