#include "instdialogs/forms/ResetForm.h"

#include "instrument/WindowContext.h"
#include "instrument/link/SerialPorts.h"
#include "instrument/link/SerialReset.h"
#include "util/SettingsStore.h"
#include "util/UserServices.h"
#include "util/forms/FormMetrics.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The explanation wraps at about 40 average characters.
constexpr double ExplanationChars = 40;

const QString ConnectQuestion =
    QStringLiteral("Would you like to connect to the instrument now?  ") +
    QStringLiteral("Note that after reset the instrument may require up to 2 minutes to scan its ") +
    QStringLiteral("log memory before it will respond to connection attempts.");

} // namespace

ResetForm::ResetForm(WindowContext& window, std::function<void()> showConnect, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_window(window), m_showConnect(std::move(showConnect))
{
    setObjectName(QStringLiteral("ResetForm"));
    setWindowTitle(QStringLiteral("Reset Instrument"));

    auto* explanation = new QLabel(QStringLiteral("Reset sends a long break signal on the selected port. "
                                                  "This can wake an instrument that does not respond."),
                                   this);
    explanation->setObjectName(QStringLiteral("Label1"));
    explanation->setWordWrap(true);
    explanation->setFixedWidth(CharWidths(explanation, ExplanationChars));

    m_portLabel = new QLabel(QStringLiteral("Port to Reset:"), this);
    m_portLabel->setObjectName(QStringLiteral("PortLabel"));
    m_ports = new QComboBox(this);
    m_ports->setObjectName(QStringLiteral("CommPort_Box"));
    m_portLabel->setBuddy(m_ports);

    auto* timeLabel = new QLabel(QStringLiteral("Reset time (seconds):"), this);
    timeLabel->setObjectName(QStringLiteral("TimeLabel"));
    m_time = new QLineEdit(QStringLiteral(" 90"), this);
    m_time->setObjectName(QStringLiteral("TimeBox"));
    m_time->setMaximumWidth(CharWidths(m_time, 8));
    m_time->installEventFilter(this);
    timeLabel->setBuddy(m_time);

    m_reset = new QPushButton(QStringLiteral("Reset"), this);
    m_reset->setObjectName(QStringLiteral("ResetButton"));
    m_reset->setAutoDefault(false);
    connect(m_reset, &QPushButton::clicked, this, &ResetForm::Reset);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    m_cancel->setDefault(true); // Enter cancels: a reset is never started by accident
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(m_portLabel, 0, 0);
    fields->addWidget(m_ports, 0, 1);
    fields->addWidget(timeLabel, 1, 0);
    fields->addWidget(m_time, 1, 1, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_reset);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    LoadPorts();
}

int ResetForm::Slot() const
{
    return m_window.Slot();
}

void ResetForm::LoadPorts()
{
    SerialLink& link = m_window.Link();
    const QStringList ports = ResetPortNames();
    m_ports->addItems(ports);
    m_ports->setCurrentText(InitialResetPort(
        ports, GetSetting(QStringLiteral("Connection"), QStringLiteral("Port")), PortName(link.CommPort())));
    // An open port is the one the reset goes to.
    const bool open = link.PortOpen();
    m_portLabel->setText(open ? QStringLiteral("Open Port:") : QStringLiteral("Port to Reset:"));
    m_ports->setEnabled(!open);
}

bool ResetForm::eventFilter(QObject* watched, QEvent* event)
{
    // The whole time is selected on entering the box, so typing replaces it;
    // after the click that gave the focus has placed the cursor.
    if (watched == m_time && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_time, [this] { m_time->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

void ResetForm::Reset()
{
    const ResetResult result = RunSerialReset(m_window, PortNumberFromName(m_ports->currentText()),
                                              ResetSeconds(m_time->text()), [this] { hide(); });
    switch (result.outcome) {
    case ResetOutcome::PortNotOpened:
        ShowErrorMessage(result.message); // the dialog stays for another port
        return;
    case ResetOutcome::BreakRefused:
    case ResetOutcome::PortClosed:
        ShowErrorMessage(result.message);
        break;
    case ResetOutcome::Stopped:
        break;
    case ResetOutcome::Completed: {
        const int answer = AskYesNoCancel(ConnectQuestion, QStringLiteral("Connect"), QStringLiteral("No"),
                                          QString(), AnswerYes, true, this);
        if (answer == AnswerYes && m_showConnect)
            m_showConnect();
        break;
    }
    }
    accept();
}
