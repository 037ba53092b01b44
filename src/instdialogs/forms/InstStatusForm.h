#pragma once
// "Instrument Status": which sensor, port and calibration a window uses.
// Modeless and made once; "Close" hides it, and every showing fills the boxes
// again from the window that dialogs act on (CurrentWindowIndex). Its status
// box follows the status of the window it shows: it follows every window's
// state display (InstrumentStateChanged) and shows that of its own window. A
// connection completed meanwhile (SensorIdentified) fills its boxes anew
// with that sensor, even while it is hidden. It asks no sensor anything:
// it shows whichever sensor the window has.

#include <QDialog>

class QLineEdit;
class WindowContext;
struct InstrumentIdentity;
struct InstStatusTexts;

class InstStatusForm : public QDialog {
    Q_OBJECT
public:
    explicit InstStatusForm(QWidget* parent = nullptr);

    // The slot of the window whose boxes it shows; NoWindowSlot before it
    // shows one.
    int WindowIndex() const;
    // Fills every box from the window and shows it.
    void ShowFor(WindowContext& window);
    // The window's status box shows a connection's text: shown here when it
    // is this dialog's window.
    void StatusChanged(WindowContext& window, const QString& status);

protected:
    void changeEvent(QEvent* event) override;

private:
    // A sensor was just identified on the window.
    void ShowIdentity(WindowContext& window, const InstrumentIdentity& sensor);
    void Fill();
    void SetTexts(const InstStatusTexts& texts);
    QLineEdit* Box(const char* name) const;

    WindowContext* m_window = nullptr;
};

// The one status dialog, made hidden on first use (owned by the program
// until it ends).
InstStatusForm& InstrumentStatusDialog();
// The dialog when it exists; nullptr before its first use.
InstStatusForm* InstrumentStatusDialogIfMade();
