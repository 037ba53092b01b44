#include "instdialogs/forms/SampleOptionsForm.h"

#include "calibration/CalibrationDataClass.h"
#include "chart/ChartBatch.h"
#include "instdialogs/SampleOptionsApply.h"
#include "instrument/WindowContext.h"
#include "util/ConversionUtils.h"
#include "util/UserServices.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

SampleOptionsForm::SampleOptionsForm(WindowContext& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_window(window), m_sensor(window)
{
    setObjectName(QStringLiteral("SampleOptionsForm"));
    setWindowTitle(QStringLiteral("Sampling Options"));
    setModal(true);
    BuildControls();
    ShowFamily();
    ArrangeControls();

    for (int i = 0; i < 2; ++i)
        connect(m_rate[size_t(i)].box, &QLineEdit::textChanged, this, [this, i] { RateTextChanged(i); });
    connect(m_burstMode, &QCheckBox::toggled, this, &SampleOptionsForm::BurstModeClicked);
    connect(m_shutterEnable, &QCheckBox::toggled, this, &SampleOptionsForm::ShutterEnableClicked);
    connect(m_reload, &QPushButton::clicked, this, &SampleOptionsForm::LoadSampleParams);
    connect(m_apply, &QPushButton::clicked, this, &SampleOptionsForm::Apply);
    connect(m_close, &QPushButton::clicked, this, &SampleOptionsForm::reject);
    // Every number box but the operate time selects its whole text on entry.
    for (QLineEdit* box : {m_rate[0].box, m_rate[1].box, m_delay.box, m_burstLength.box, m_burstCycle.box,
                           m_warmup.box, m_total.box})
        box->installEventFilter(this);

    BurstModeClicked();
    ShutterEnableClicked();
    ShowSampleParamsLoading();
}

void SampleOptionsForm::ShowFamily()
{
    const InstrumentIdentity& sensor = m_window.Record.Instrument;
    const DeviceType type = sensor.DeviceType;
    const bool corvo = IsCorvo(type);
    m_sleepOnMemFull->setVisible(!corvo && !IsFathraOrNerio(type));
    m_autoStart->setVisible(!corvo);
    m_nonvolatile->setVisible(!corvo);
    m_dataFormatLabel->setVisible(corvo);
    for (QRadioButton* option : m_dataFormat)
        option->setVisible(corvo);
    m_shutterFrame->setVisible(HasShutter(sensor));

    const bool lumivane6 = type == DeviceLumivane6;
    const CalibrationDataClass& cal = EnsureCalibration(m_window.Record);
    const int16_t wavelengths[] = {cal.lambda(6), cal.lambda(7)};
    for (int i = 0; i < 2; ++i) {
        if (wavelengths[i] != 0)
            m_flFrames[size_t(i)]->setTitle(
                QStringLiteral("%1nm bb/fluorescence sharing").arg(wavelengths[i]));
    }
    m_flFrames[0]->setVisible(lumivane6);
    m_flFrames[1]->setVisible(lumivane6 && wavelengths[1] != 0);
}

void SampleOptionsForm::BurstModeClicked()
{
    const bool on = m_burstMode->isChecked();
    for (const Row* row : {&m_burstCycle, &m_burstLength, &m_warmup, &m_total})
        row->SetEnabled(on);
    const bool lumivane = IsLumivane(m_window.Record.Instrument.DeviceType);
    m_warmup.SetVisible(lumivane);
    m_total.SetVisible(lumivane);
}

void SampleOptionsForm::ShutterEnableClicked()
{
    const bool on = m_shutterEnable->isChecked();
    m_shutterAuto->setEnabled(on);
    for (QRadioButton* option : m_direction)
        option->setEnabled(on);
    m_shutterTime.SetEnabled(on);
}

void SampleOptionsForm::RateTextChanged(int index)
{
    if (m_rateUpdateGuard)
        return;
    m_rateUpdateGuard = true;
    m_rate[size_t(1 - index)].box->setText(MirroredRateText(m_rate[size_t(index)].box->text()));
    m_rateUpdateGuard = false;
}

bool SampleOptionsForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (box == m_rate[0].box && event->type() == QEvent::FocusOut) {
        // The rate the period gives, without writing the period back: the
        // period is what the sensor gets.
        if (TextToDouble(m_rate[1].box->text()) != 0) {
            m_rateUpdateGuard = true;
            m_rate[0].box->setText(MirroredRateText(m_rate[1].box->text()));
            m_rateUpdateGuard = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int SampleOptionsForm::exec()
{
    // Once the dialog is on screen, so its loading look shows during the wait.
    QTimer::singleShot(0, this, &SampleOptionsForm::LoadSampleParams);
    return QDialog::exec();
}

void SampleOptionsForm::ShowSampleParamsLoading()
{
    m_rateUpdateGuard = true;
    for (const Row& row : m_rate)
        row.box->setText(LoadingText);
    m_rateUpdateGuard = false;
    for (const Row* row : {&m_rate[0], &m_rate[1], &m_delay, &m_burstCycle, &m_burstLength, &m_total,
                           &m_warmup, &m_shutterTime}) {
        row->box->setText(LoadingText);
        row->box->setEnabled(false);
    }
    for (QWidget* control : {static_cast<QWidget*>(m_sleepOnMemFull), static_cast<QWidget*>(m_autoStart),
                             static_cast<QWidget*>(m_burstMode), static_cast<QWidget*>(m_shutterEnable),
                             static_cast<QWidget*>(m_shutterAuto), static_cast<QWidget*>(m_direction[0]),
                             static_cast<QWidget*>(m_direction[1]), static_cast<QWidget*>(m_dataFormat[0]),
                             static_cast<QWidget*>(m_dataFormat[1])})
        control->setEnabled(false);
    for (const auto& options : m_flOptions) {
        for (QRadioButton* option : options)
            option->setEnabled(false);
    }
    m_apply->setEnabled(false);
}

void SampleOptionsForm::SetBusy(bool busy)
{
    m_busy = busy;
    m_reload->setEnabled(!busy);
    m_apply->setEnabled(!busy && m_paramsRead);
    m_close->setEnabled(true);
}

bool SampleOptionsForm::ClosedMeanwhile()
{
    if (!m_stop.IsCancelled())
        return false;
    QDialog::reject();
    return true;
}

bool SampleOptionsForm::SensorGone()
{
    if (!m_sensor.Gone())
        return false;
    ShowErrorMessage(m_sensor.AbsenceText() + QStringLiteral("  Nothing was sent."));
    return true;
}

void SampleOptionsForm::LoadSampleParams()
{
    if (m_busy || m_stop.IsCancelled() || SensorGone())
        return;
    ShowSampleParamsLoading();
    m_paramsRead = false;
    SetBusy(true);
    const SampleLoadOutcome outcome = [&] {
        const BusyPointer busy;
        return ReadSampleParams(m_window, m_stop);
    }();
    SetBusy(false);
    if (ClosedMeanwhile())
        return;
    ShowLoaded(outcome);
}

void SampleOptionsForm::ShowLoaded(const SampleLoadOutcome& outcome)
{
    const InstrumentRecord& record = m_window.Record;
    if (outcome.received)
        Fill(ShownSampleParams(record.Sampling, HasShutter(record.Instrument), Entry()));
    if (record.Instrument.DeviceType == DeviceLumivane6) {
        if (outcome.fluorescenceRead)
            SelectFlOptions(record.Sampling.FL1Status, record.Sampling.FL2Status);
        else
            SelectFlOptions(NoFlOption, NoFlOption);
    }
    for (const Row* row : {&m_rate[0], &m_rate[1], &m_delay})
        row->box->setEnabled(true);
    for (QWidget* control : {static_cast<QWidget*>(m_sleepOnMemFull), static_cast<QWidget*>(m_autoStart),
                             static_cast<QWidget*>(m_burstMode), static_cast<QWidget*>(m_dataFormat[0]),
                             static_cast<QWidget*>(m_dataFormat[1])})
        control->setEnabled(true);
    for (const auto& options : m_flOptions) {
        for (QRadioButton* option : options)
            option->setEnabled(true);
    }
    if (outcome.received && HasShutter(record.Instrument))
        m_shutterEnable->setEnabled(true);
    BurstModeClicked();
    ShutterEnableClicked();
    m_paramsRead = outcome.received;
    SetBusy(false);
}

void SampleOptionsForm::Fill(const SampleOptionsEntry& shown)
{
    m_burstCycle.box->setText(shown.burstInterval);
    m_rate[1].box->setText(shown.period); // the rate follows
    m_burstLength.box->setText(shown.burstLength);
    m_delay.box->setText(shown.startDelay);
    m_warmup.box->setText(shown.warmup);
    m_total.box->setText(shown.totalDuration);
    m_sleepOnMemFull->setChecked(shown.sleepWhenMemoryFills);
    m_autoStart->setChecked(shown.startOnPowerUp);
    m_burstMode->setChecked(shown.burstMode);
    m_dataFormat[shown.hexFormat ? 1 : 0]->setChecked(true);
    if (HasShutter(m_window.Record.Instrument)) {
        m_shutterAuto->setChecked(shown.shutterAutomatic);
        m_shutterEnable->setChecked(shown.shutterEnabled);
        m_shutterTime.box->setText(shown.operateTime);
        m_direction[shown.clockwise ? 0 : 1]->setChecked(true);
    }
}

void SampleOptionsForm::SelectFlOptions(int fl1, int fl2)
{
    const int selected[] = {fl1, fl2};
    for (size_t frame = 0; frame < 2; ++frame) {
        for (size_t i = 0; i < 3; ++i) {
            QRadioButton* option = m_flOptions[frame][i];
            // Unchecking needs the group's exclusivity lifted for a moment.
            option->setAutoExclusive(false);
            option->setChecked(int(i) == selected[frame]);
            option->setAutoExclusive(true);
        }
    }
}

SampleOptionsEntry SampleOptionsForm::Entry() const
{
    SampleOptionsEntry entry;
    entry.rate = m_rate[0].box->text();
    entry.period = m_rate[1].box->text();
    entry.startDelay = m_delay.box->text();
    entry.burstLength = m_burstLength.box->text();
    entry.burstInterval = m_burstCycle.box->text();
    entry.warmup = m_warmup.box->text();
    entry.totalDuration = m_total.box->text();
    entry.operateTime = m_shutterTime.box->text();
    entry.sleepWhenMemoryFills = m_sleepOnMemFull->isChecked();
    entry.startOnPowerUp = m_autoStart->isChecked();
    entry.burstMode = m_burstMode->isChecked();
    entry.hexFormat = m_dataFormat[1]->isChecked();
    entry.shutterEnabled = m_shutterEnable->isChecked();
    entry.shutterAutomatic = m_shutterAuto->isChecked();
    entry.clockwise = m_direction[0]->isChecked();
    int* selected[] = {&entry.fl1, &entry.fl2};
    for (size_t frame = 0; frame < 2; ++frame) {
        for (size_t i = 0; i < 3; ++i) {
            if (m_flOptions[frame][i]->isChecked())
                *selected[frame] = int(i);
        }
    }
    entry.nonvolatile = m_nonvolatile->isChecked();
    return entry;
}

void SampleOptionsForm::SetPeriodText(const QString& text)
{
    if (!text.isEmpty())
        m_rate[1].box->setText(text);
}

void SampleOptionsForm::Apply()
{
    if (m_busy || !m_paramsRead || SensorGone())
        return;
    SampleApplyPlan plan = PlanSampleApply(m_window.Record, Entry());
    if (plan.status == SampleApplyStatus::BadBox) {
        ShowErrorMessage(plan.message);
        if (auto* box = findChild<QLineEdit*>(plan.badBox))
            box->setFocus();
        return;
    }
    SetPeriodText(plan.periodShown);
    if (plan.status == SampleApplyStatus::AskTimeShare) {
        const int answer = AskYesNoCancel(TimeShareQuestion, QStringLiteral("Yes"), QString(),
                                          QStringLiteral("Cancel"), AnswerYes, true, this);
        if (answer != AnswerYes)
            return;
        plan = PlanSampleApply(m_window.Record, Entry(), true);
        SetPeriodText(plan.periodShown);
    }
    // Nothing reaches the port once the sensor went (while the question was
    // open); the read that follows says so.
    const CompanionOperation operation(m_window, m_sensor);
    QueueSampleApply(m_window, plan);

    ShowSampleParamsLoading();
    m_paramsRead = false;
    SetBusy(true);
    WaitForSettingsTaken(m_window, m_stop);
    SetBusy(false);
    if (ClosedMeanwhile())
        return;
    LoadSampleParams();
}

void SampleOptionsForm::reject()
{
    // A running wait sees the token and ends; its caller then closes.
    m_stop.Cancel();
    if (!m_busy)
        QDialog::reject();
}
