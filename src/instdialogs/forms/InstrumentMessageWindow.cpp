#include "instdialogs/forms/InstrumentMessageWindow.h"

#include "instdialogs/forms/InstErrorForm.h"
#include "instdialogs/forms/TermulatorForm.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

InstrumentMessageWindow::InstrumentMessageWindow() = default;

InstrumentMessageWindow::~InstrumentMessageWindow()
{
    if (&CurrentInstrumentMessageSink() == this)
        InstallInstrumentMessageSink(nullptr);
}

bool InstrumentMessageWindow::MessageWindowShowing() const
{
    return m_form && (m_form->isVisible() || m_showPending);
}

// The user works in the window's terminal: a message there only beeps.
bool InstrumentMessageWindow::TerminalInFront(WindowContext& window) const
{
    const TermulatorForm* terminal = TerminalOf(window);
    return terminal && terminal->isActiveWindow();
}

void InstrumentMessageWindow::ShowInstrumentMessage(const QString& message)
{
    if (!m_form)
        m_form = std::make_unique<InstErrorForm>();
    if (MessageWindowShowing())
        m_form->AddMessage(message);
    else
        m_form->StartMessages(message);
    if (!m_form->isVisible()) {
        m_showPending = true;
        ShowOnceNoModalDialog();
    }
}

void InstrumentMessageWindow::ShowOnceNoModalDialog()
{
    if (!m_showPending || !m_form)
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_form.get()) {
        WaitFor(modal);
        return;
    }
    m_showPending = false;
    m_form->show();
    m_form->raise();
}

void InstrumentMessageWindow::WaitFor(QWidget* modal)
{
    if (m_waitingFor == modal)
        return;
    if (m_waitingFor)
        m_waitingFor->removeEventFilter(this);
    m_waitingFor = modal;
    modal->installEventFilter(this);
    // A dialog deleted without being hidden first ends the wait as well.
    connect(modal, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &InstrumentMessageWindow::ShowOnceNoModalDialog); });
}

bool InstrumentMessageWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_waitingFor && event->type() == QEvent::Hide) {
        // The dialog leaves the modal stack after its hide event: look again
        // once it has.
        m_waitingFor->removeEventFilter(this);
        disconnect(m_waitingFor, nullptr, this, nullptr);
        m_waitingFor = nullptr;
        QTimer::singleShot(0, this, &InstrumentMessageWindow::ShowOnceNoModalDialog);
    }
    return QObject::eventFilter(watched, event);
}
