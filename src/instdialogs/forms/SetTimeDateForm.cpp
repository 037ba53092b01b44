#include "instdialogs/forms/SetTimeDateForm.h"

#include "instdialogs/ClockTexts.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandSenders.h"
#include "util/UserServices.h"
#include "util/forms/FormMetrics.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

template <typename W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

qint64 SecondOf(const QDateTime& time)
{
    return time.toMSecsSinceEpoch() / 1000;
}

} // namespace

SetTimeDateForm::SetTimeDateForm(WindowContext& window, int tickIntervalMs, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_window(window), m_sensor(window), m_tickIntervalMs(tickIntervalMs)
{
    setObjectName(QStringLiteral("SetTimeDateForm"));
    setWindowTitle(QStringLiteral("Set Instrument Time & Date"));
    setModal(true);

    auto* instrument = Named(new QGroupBox(QStringLiteral("Instrument Time"), this), "InstrumentFrame");
    auto* shownClock = new QFormLayout(instrument);
    m_instDate = Named(new QLineEdit(instrument), "InstDateBox");
    m_instTime = Named(new QLineEdit(instrument), "InstTimeBox");
    for (QLineEdit* box : {m_instDate, m_instTime})
        box->setReadOnly(true);
    shownClock->addRow(QStringLiteral("Date:"), m_instDate);
    shownClock->addRow(QStringLiteral("Time:"), m_instTime);

    auto* toSet = Named(new QGroupBox(QStringLiteral("Time to Set"), this), "TimeToSetFrame");
    auto* choices = new QVBoxLayout(toSet);
    m_computer = Named(new QRadioButton(QStringLiteral("Set to Computer"), toSet), "ComputerOption");
    m_manual = Named(new QRadioButton(QStringLiteral("Set Manually"), toSet), "ManualOption");
    m_computer->setChecked(true);
    m_date = Named(new QDateTimeEdit(toSet), "DTPicker1");
    m_date->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    m_date->setCalendarPopup(true);
    m_time = Named(new QDateTimeEdit(toSet), "DTPicker2");
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(m_date);
    pickers->addWidget(m_time);
    choices->addWidget(m_computer);
    choices->addWidget(m_manual);
    choices->addLayout(pickers);

    auto* setButton = Named(new QPushButton(QStringLiteral("Set Time"), this), "SetPCButton");
    setButton->setDefault(true);
    auto* closeButton = Named(new QPushButton(QStringLiteral("Close"), this), "Cancel");
    closeButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(setButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instrument);
    layout->addWidget(toSet);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough for its caption: the content alone is narrower.
    const QMargins margins = layout->contentsMargins();
    layout->addStrut(CaptionWidth(this) - margins.left() - margins.right());

    m_formTimer = Named(new QTimer(this), "FormTimer");
    m_formTimer->setInterval(1000);
    connect(m_formTimer, &QTimer::timeout, this, &SetTimeDateForm::RefreshDisplay);
    m_secondTimer = new QTimer(this);
    m_secondTimer->setSingleShot(true);
    m_secondTimer->setTimerType(Qt::PreciseTimer);
    connect(m_secondTimer, &QTimer::timeout, this, &SetTimeDateForm::SendTimeAtStartOfSecond);

    connect(setButton, &QPushButton::clicked, this, &SetTimeDateForm::SetTimeClicked);
    // Close stops the timers with the dialog; a time still waiting for its
    // second is not sent.
    connect(closeButton, &QPushButton::clicked, this, [this] {
        m_formTimer->stop();
        m_secondTimer->stop();
        reject();
    });
    for (QDateTimeEdit* picker : {m_date, m_time}) {
        // A click lands on the picker's text field, keys reach the picker.
        picker->installEventFilter(this);
        for (QLineEdit* field : picker->findChildren<QLineEdit*>())
            field->installEventFilter(this);
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this] {
            if (!m_settingPickers)
                ChooseManually();
        });
    }

    // Load: the pickers show the computer's clock, and the sensor is asked
    // for its own.
    m_formTimer->start();
    ShowComputerTime();
    m_instTime->clear();
    m_window.Record.ClockReceived = false;
    SendInstrumentCommand(QStringLiteral("GETTIME"), m_window);
}

namespace {

// A click, or a key that changes the text (Tab and the like only move on).
bool IsEditingEvent(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            return true;
        return !key->text().isEmpty() && key->text().front().isPrint();
    }
    default:
        return false;
    }
}

} // namespace

int SetTimeDateForm::ClockWindowIndex() const
{
    return m_window.Slot();
}

void SetTimeDateForm::ShowComputerTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_settingPickers = true;
    m_date->setDate(now.date());
    m_time->setTime(now.time());
    m_settingPickers = false;
}

void SetTimeDateForm::ChooseManually()
{
    m_manual->setChecked(true);
}

void SetTimeDateForm::RefreshDisplay()
{
    if (m_computer->isChecked())
        ShowComputerTime();
    const InstrumentRecord& record = m_window.Record;
    const SensorClockTexts texts =
        SensorClockBoxTexts(record.ClockReceived, QDateTime::currentDateTime(), record.ClockOffset);
    m_instDate->setText(texts.Date);
    m_instTime->setText(texts.Time);
}

void SetTimeDateForm::SetTimeClicked()
{
    if (m_sensor.Gone()) {
        ShowErrorMessage(m_sensor.AbsenceText() + QStringLiteral("  Nothing was sent."));
        return;
    }
    // The time is taken when the computer's clock starts its next second.
    m_waitFromSecond = SecondOf(QDateTime::currentDateTime());
    SendTimeAtStartOfSecond();
}

void SetTimeDateForm::SendTimeAtStartOfSecond()
{
    const QDateTime now = QDateTime::currentDateTime();
    if (SecondOf(now) == m_waitFromSecond) {
        m_secondTimer->start(int(1000 - now.toMSecsSinceEpoch() % 1000));
        return;
    }
    if (m_sensor.Gone())
        return; // it went within the second; the window tells the loss
    SendInstrumentCommand(QStringLiteral("SETDATE"), m_window, SetDateArgument(TimeToSet()));
    m_window.Record.ClockReceived = false; // " loading..." until the reply
}

QDateTime SetTimeDateForm::TimeToSet() const
{
    const QDateTime chosen =
        m_computer->isChecked() ? QDateTime::currentDateTime() : QDateTime(m_date->date(), m_time->time());
    return chosen.addMSecs(ClockAllowanceMs(m_window.Record.Instrument.DeviceType, m_tickIntervalMs));
}

bool SetTimeDateForm::eventFilter(QObject* watched, QEvent* event)
{
    // A click on a picker, or a key typed into it, is the user's choice of a
    // time of their own: from then on the refresh no longer rewrites the
    // pickers, so digits typed but not yet a whole value stay.
    if (IsEditingEvent(event)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        for (QDateTimeEdit* picker : {m_date, m_time}) {
            if (widget && (widget == picker || picker->isAncestorOf(widget)))
                ChooseManually();
        }
    }
    return QDialog::eventFilter(watched, event);
}
