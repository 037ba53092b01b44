/*
 * Collects a port, a baud rate and a model, and runs connection attempts for one window while
 * showing how they go. The form passes itself to the attempt as its ConnectView: the attempt reads
 * the choices from it, and writes status, port, rate and model back. The window's ConnectState
 * links the two sides: UpdateStatus derives the enabled controls and the Close or Stop caption
 * from it, and CloseClicked sets it to idle to stop an attempt. m_answer records a cancel, and
 * done saves the choices only without one.
 */
#include "instdialogs/forms/ConnectForm.h"

#include "instdialogs/ConnectQuestions.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectionMenus.h"
#include "instrument/connection/ConnectionSettings.h"
#include "instrument/link/SerialPorts.h"
#include "util/UserServices.h"
#include "util/forms/FormMetrics.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Plain digits, since ShowBaud looks a rate up by its QString::number text and Load by the stored
// text.
const char* const BaudRates[] = {"4800", "9600", "19200", "38400", "57600", "115200"};

// The status line holds the longest of its texts (" Connecting to " and a
// model name) without the dialog changing its width.
constexpr double StatusChars = 34;

QLabel* Caption(const char* text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QComboBox* List(const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); // the lists line up
    return box;
}

} // namespace

ConnectForm::ConnectForm(WindowContext& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_window(window), m_outcome(ConnectOutcome::Stopped)
{
    setObjectName(QStringLiteral("ConnectForm"));
    setWindowTitle(QStringLiteral("Connect To Instrument"));

    auto* statusCaption = Caption("Status:", "StatusLabel", this);
    m_status = Caption(" No Connection", "StatusBox", this);
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    m_status->setMinimumWidth(CharWidths(m_status, StatusChars));

    m_ports = List("CommPort_Box", this);
    m_bauds = List("BAUD_box", this);
    for (const char* baud : BaudRates)
        m_bauds->addItem(QString::fromLatin1(baud));
    m_models = List("Instrument_Box", this);
    auto* portCaption = Caption("Com Port", "PortLabel", this);
    auto* baudCaption = Caption("Baud Rate", "BaudLabel", this);
    auto* modelCaption = Caption("Instrument Type", "ModelLabel", this);
    portCaption->setBuddy(m_ports);
    baudCaption->setBuddy(m_bauds);
    modelCaption->setBuddy(m_models);

    m_loadCal = new QCheckBox(QStringLiteral("Load Calibration From Instrument"), this);
    m_loadCal->setObjectName(QStringLiteral("UploadCal_Check"));
    m_loadCal->setChecked(true);
    m_noQuery = new QCheckBox(QStringLiteral("Open port without identifying instrument"), this);
    m_noQuery->setObjectName(QStringLiteral("NoQueryCheck"));
    // The slot uses m_search, which is created only further down, so m_noQuery must not be toggled
    // before that.
    connect(m_noQuery, &QCheckBox::toggled, this, [this](bool openOnly) {
        m_search->setEnabled(!openOnly);
        m_loadCal->setEnabled(!openOnly);
    });

    m_connect = new QPushButton(QStringLiteral(" Connect"), this);
    m_connect->setObjectName(QStringLiteral("OK"));
    m_connect->setDefault(true);
    connect(m_connect, &QPushButton::clicked, this, &ConnectForm::ConnectClicked);
    m_search = new QPushButton(QStringLiteral("Search"), this);
    m_search->setObjectName(QStringLiteral("AutoDetect"));
    // With autoDefault on, a focused Search button would take over as default button; off, Enter
    // keeps pressing Connect.
    m_search->setAutoDefault(false);
    connect(m_search, &QPushButton::clicked, this, &ConnectForm::SearchClicked);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("Cancel"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &ConnectForm::CloseClicked);

    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(statusCaption);
    statusRow->addWidget(m_status, 1);
    auto* fields = new QGridLayout;
    fields->addWidget(portCaption, 0, 0);
    fields->addWidget(m_ports, 0, 1);
    fields->addWidget(baudCaption, 1, 0);
    fields->addWidget(m_bauds, 1, 1);
    fields->addWidget(modelCaption, 2, 0);
    fields->addWidget(m_models, 2, 1);
    fields->setColumnStretch(1, 1);
    auto* checks = new QVBoxLayout;
    checks->addWidget(m_loadCal);
    checks->addWidget(m_noQuery);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_connect);
    buttons->addWidget(m_search);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(statusRow);
    layout->addLayout(fields);
    layout->addLayout(checks);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Comes last because Load fills the lists and calls UpdateStatus, which touches nearly all the
    // controls made above.
    Load();
}

void ConnectForm::Load()
{
    WindowContext& window = m_window;
    // A fresh dialog starts from idle, so the UpdateStatus below finds no attempt running and
    // enables the choices.
    window.Record.ConnectState = ConnectIdle;
    m_ports->addItems(ConnectPortNames(window));
    const ConnectionSettings settings = LoadConnectionSettings();
    // InitialConnectPort gets the listed ports, so the list must be filled first. If its answer is
    // not in the list, the first entry stays selected.
    const int shown = m_ports->findText(InitialConnectPort(ListedPorts(), window, settings.Port));
    if (shown >= 0)
        m_ports->setCurrentIndex(shown);
    // The models by their codes, up to the first name that reads "unknown".
    const QString unknown = DeviceTypeName(DeviceUnknown);
    // The loop ends at the first "unknown" name, or at DeviceUnknown itself, so that name stands
    // in the list once and last. The selection below and the fallback in ShowModel count on it
    // being the last entry.
    for (int code = 0; code <= static_cast<int>(DeviceUnknown); ++code) {
        const QString name = DeviceTypeName(static_cast<DeviceType>(code));
        m_models->addItem(name);
        if (name == unknown)
            break;
    }
    m_models->setCurrentIndex(m_models->count() - 1);
    // A stored rate that is not listed, such as "300", gives -1 and 9600 is selected instead.
    const int baud = m_bauds->findText(settings.Baud);
    m_bauds->setCurrentIndex(baud >= 0 ? baud : m_bauds->findText(QStringLiteral("9600")));
    m_loadCal->setChecked(settings.LoadCal);
    UpdateStatus();
    if (m_window.View().TerminalDetecting())
        m_close->setText(QStringLiteral("Cancel"));
}

void ConnectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    UpdateStatus();
}

// Runs an attempt on the port shown. m_answer is reset before the attempt, not after it, so that a
// press of Stop while it runs is still there as AnswerCancel when the dialog closes. The messages
// wait until the attempt has returned and its outcome is kept.
void ConnectForm::ConnectClicked()
{
    CurrentWindowIndex = m_window.Slot();
    m_answer = AnswerYes;
    const ConnectResult result = ConnectToChosenPort(m_window, *this, m_noQuery->isChecked());
    m_outcome = result.outcome;
    ShowConnectMessages(result.messages);
    UpdateConnectionMenus(m_window);
}

// Follows the same order as ConnectClicked, but searches through DoConnect. The UpdateStatus at
// the end brings the controls and the caption into line with the state the search left.
void ConnectForm::SearchClicked()
{
    CurrentWindowIndex = m_window.Slot();
    m_answer = AnswerYes;
    const ConnectResult result = DoConnect(m_window, *this, true);
    m_outcome = result.outcome;
    ShowConnectMessages(result.messages);
    UpdateConnectionMenus(m_window);
    UpdateStatus();
}

// The button's caption decides what a press does. On "Stop" it sets the state to idle, which the
// attempt notices at its next look, turns the caption to "Close" and leaves the dialog open; the
// next press then closes it. Both cases record AnswerCancel first.
void ConnectForm::CloseClicked()
{
    m_answer = AnswerCancel;
    if (m_close->text() != QLatin1String("Close")) {
        // An attempt is running (or the terminal was detecting): stop it.
        m_window.Record.ConnectState = ConnectIdle;
        m_close->setText(QStringLiteral("Close"));
        return;
    }
    // The base class's reject is named on purpose: this class's own reject calls CloseClicked and
    // would recurse without end.
    QDialog::reject();
}

void ConnectForm::reject()
{
    // Escape and the window's close box act as the Close or Stop button: a
    // running attempt is stopped, never left without its dialog.
    CloseClicked();
}

// Both accept and reject end here. CloseClicked has set AnswerCancel before rejecting, so the
// choices are saved when CloseDialog accepts, unless Stop was pressed during the last attempt.
// What is saved is what the controls show now, including values the attempt put there through
// ShowPort, ShowBaud or ClearLoadCalibration.
void ConnectForm::done(int result)
{
    if (m_answer != AnswerCancel) {
        ConnectionSettings settings;
        settings.Port = m_ports->currentText();
        settings.Baud = m_bauds->currentText();
        settings.LoadCal = m_loadCal->isChecked();
        SaveConnectionSettings(settings);
    }
    QDialog::done(result);
}

QString ConnectForm::PortText() const
{
    return m_ports->currentText();
}

QString ConnectForm::BaudText() const
{
    return m_bauds->currentText();
}

QString ConnectForm::ModelText() const
{
    return m_models->currentText();
}

void ConnectForm::SetLoadCalibration(bool checked)
{
    m_loadCal->setChecked(checked);
}

bool ConnectForm::LoadCalibrationChecked() const
{
    return m_loadCal->isChecked();
}

QStringList ConnectForm::ListedPorts() const
{
    QStringList ports;
    for (int i = 0; i < m_ports->count(); ++i)
        ports << m_ports->itemText(i);
    return ports;
}

void ConnectForm::SetStatusText(const QString& text)
{
    ShowStatus(text);
}

void ConnectForm::ShowStatus(const QString& text)
{
    m_status->setText(text);
    emit StatusTextShown(text);
}

// A port that is not listed leaves the selection as it is.
void ConnectForm::ShowPort(const QString& name)
{
    const int index = m_ports->findText(name);
    if (index >= 0)
        m_ports->setCurrentIndex(index);
}

// A rate without an entry, such as 14400, changes nothing: the user's choice stays.
void ConnectForm::ShowBaud(int32_t baud)
{
    const int index = m_bauds->findText(QString::number(baud));
    if (index >= 0)
        m_bauds->setCurrentIndex(index);
}

// Unlike ShowPort and ShowBaud, a model that is not found changes the selection, to the "unknown"
// entry at the end.
void ConnectForm::ShowModel(DeviceType deviceType)
{
    const int index = m_models->findText(DeviceTypeName(deviceType));
    m_models->setCurrentIndex(index >= 0 ? index : m_models->count() - 1);
}

void ConnectForm::ClearLoadCalibration()
{
    m_loadCal->setChecked(false);
}

void ConnectForm::EnableChoices(bool enabled)
{
    // Close is left out so that it can stop an attempt while the rest is off. The casts give the
    // braced list the single element type it needs.
    for (QWidget* control : {static_cast<QWidget*>(m_ports), static_cast<QWidget*>(m_bauds),
                             static_cast<QWidget*>(m_models), static_cast<QWidget*>(m_connect)})
        control->setEnabled(enabled);
    // Search also stays off while the port is to be opened without identifying the sensor, as in
    // the m_noQuery slot.
    m_search->setEnabled(enabled && !m_noQuery->isChecked());
}

// Brings the dialog into line with the window's ConnectState. While the state is busy, the status
// text and model are left alone, because the attempt writes its own through SetStatusText and
// ShowModel. The caption set at the end is what CloseClicked goes by, so the two must keep the
// same words.
void ConnectForm::UpdateStatus()
{
    WindowContext& window = m_window;
    const bool busy = window.Record.ConnectState == ConnectBusy;
    if (!busy) {
        // Without a sensor of its own or an open port the record's model is not shown, and the
        // user's selection stays.
        if (window.OnPort.IsOwnSensor() || window.Link().PortOpen())
            ShowModel(window.Record.Instrument.DeviceType);
        ShowStatus(ConnectStatusText(window));
    }
    EnableChoices(!busy);
    m_close->setText(busy ? QStringLiteral("Stop") : QStringLiteral("Close"));
}

void ConnectForm::FocusConnect()
{
    if (m_connect->isEnabled())
        m_connect->setFocus();
}

// Accepting leads through done, which saves the choices, and ends the exec in ShowConnectDialog.
void ConnectForm::CloseDialog()
{
    accept();
}

bool ConnectForm::TryReadOutAgain()
{
    return AskTryReadOutAgain();
}

SerialMismatchChoice ConnectForm::ChooseOnSerialMismatch(const QString& sensorSerial,
                                                         const QString& calibrationSerial)
{
    return AskOnSerialMismatch(m_window, sensorSerial, calibrationSerial);
}

bool ConnectForm::ChooseCalibrationFile(const QString& reason)
{
    return AskChooseCalibrationFile(m_window, reason);
}

int ShowConnectDialog(WindowContext& window, QWidget* owner)
{
    ConnectForm form(window, owner);
    form.exec();
    // Answer is returned rather than the result of exec, since a dialog stopped by the user can
    // still be closed by accept.
    return form.Answer();
}

void ShowStatusOnConnectDialogs(WindowContext& window, const QString& text)
{
    // The dialog belongs to whichever window opened it (the main window, its
    // terminal, the calibration dialog), so it is looked for among all windows.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        auto* dialog = qobject_cast<ConnectForm*>(widget);
        // Several windows can each have a connect dialog, so the address of the window decides
        // which one gets the text.
        if (dialog && &dialog->Window() == &window && dialog->isVisible())
            dialog->SetStatusText(text);
    }
}
