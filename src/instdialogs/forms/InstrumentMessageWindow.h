#pragma once
// The instrument message window as the sink of every main window's sensor
// messages (instrument/link/InstrumentMessages.h). The program makes one at
// start-up and installs it:
//
//     InstrumentMessageWindow instrumentMessages;
//     InstallInstrumentMessageSink(&instrumentMessages);
//
// A message never waits for the user. The window comes up without blocking;
// while a modal dialog is open, which would keep the user from it, the
// message goes into the window's text and the window comes up once the last
// modal dialog has closed, together with every message that arrived
// meanwhile.

#include "instrument/link/InstrumentMessages.h"

#include <QObject>
#include <QPointer>
#include <memory>

class InstErrorForm;
class QWidget;

class InstrumentMessageWindow final : public QObject, public InstrumentMessageSink {
    Q_OBJECT
public:
    InstrumentMessageWindow();
    ~InstrumentMessageWindow() override;

    bool MessageWindowShowing() const override;
    bool TerminalInFront(WindowContext& window) const override;
    void ShowInstrumentMessage(const QString& message) override;

    // The window, once a message has made it; nullptr before.
    InstErrorForm* Form() const { return m_form.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowOnceNoModalDialog();
    void WaitFor(QWidget* modal);

    std::unique_ptr<InstErrorForm> m_form;
    bool m_showPending = false;
    QPointer<QWidget> m_waitingFor;
};
