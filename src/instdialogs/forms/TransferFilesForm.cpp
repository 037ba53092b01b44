#include "instdialogs/forms/TransferFilesForm.h"

#include "instdialogs/CastDeletion.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/CommandSenders.h"
#include "instrument/commands/DirectoryListing.h"
#include "util/Guarded.h"
#include "util/PathUtils.h"
#include "util/RememberedFolders.h"
#include "util/SettingsStore.h"
#include "util/SteadyClock.h"
#include "util/UserServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <utility>

namespace {

constexpr int DirectoryReadMs = 200;

} // namespace

TransferFilesForm::TransferFilesForm(WindowContext& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_window(window),
      m_sensor(window)
{
    setObjectName(QStringLiteral("TransferFilesForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(DeviceTypeName(window.Record.Instrument.DeviceType) + QStringLiteral(" Logged Data"));
    BuildControls();
    ArrangeControls();
    m_window.Companions.Download = this;
    // The dialog is no child of the main window: it outlives it until its
    // own loops have ended, then closes.
    connect(&m_window, &WindowContext::Closing, this,
            Guarded("the main window closing the download dialog", [this] { EndForClosedWindow(); }));

    m_timer.setInterval(DirectoryReadMs);
    connect(&m_timer, &QTimer::timeout, this, &TransferFilesForm::ReadDirectory);
    connect(m_refresh, &QPushButton::clicked, this, &TransferFilesForm::Refresh);
    connect(m_clear, &QPushButton::clicked, this, &TransferFilesForm::Delete);
    connect(m_selectAll, &QPushButton::clicked, m_dirList, &QTreeWidget::selectAll);
    connect(m_transfer, &QPushButton::clicked, this, &TransferFilesForm::Download);
    connect(m_browse, &QPushButton::clicked, this, &TransferFilesForm::Browse);
    connect(m_close, &QPushButton::clicked, this, &TransferFilesForm::reject);
    // Download takes the selected casts, from the dialog's sensor only.
    connect(m_dirList, &QTreeWidget::itemSelectionChanged, this,
            Guarded("the download dialog's selection", [this] { FollowSensor(); }));
    // A sensor that went (or a port the window closed), or another sensor
    // that became the window's, can be asked for nothing: what would ask it
    // is disabled until the dialog's sensor is back.
    connect(&m_window, &WindowContext::ConnectionMenusChanged, this,
            Guarded("the download dialog following its sensor", [this] {
                FollowSensor();
                ShowSensorNote();
            }));
    StartDirectoryLoad();
}

TransferFilesForm::~TransferFilesForm()
{
    m_stop.Cancel();
}

void TransferFilesForm::FollowSensor()
{
    if (Busy())
        return; // what runs ends on its own, and then enables what it may
    const bool there = SensorThere();
    m_refresh->setEnabled(there);
    m_clear->setEnabled(there);
    m_transfer->setEnabled(there && !m_dirList->selectedItems().isEmpty());
}

void TransferFilesForm::ShowSensorNote()
{
    if (Busy())
        return; // what runs says how it ended
    if (SensorThere()) {
        if (std::exchange(m_noteShown, false))
            SetStatus(m_statusBeforeNote);
        return;
    }
    if (!m_noteShown) {
        m_statusBeforeNote = m_status->text();
        m_noteShown = true;
    }
    // No listing of the dialog's sensor comes now; one that reaches the
    // window is another sensor's.
    if (m_timer.isActive()) {
        m_timer.stop();
        m_loadPointer.reset();
        m_statusBeforeNote = QStringLiteral(" Directory not loaded");
    }
    SetStatus(m_sensor.AbsenceText());
}

void TransferFilesForm::SetStatus(const QString& text, bool bold)
{
    m_status->setText(text);
    QFont font = m_status->font();
    font.setBold(bold);
    m_status->setFont(font);
}

void TransferFilesForm::StartDirectoryLoad()
{
    m_load.Start(SteadyClockMs());
    m_loadPointer.emplace();
    m_memStatus->clear();
    m_progress->setRange(0, 30);
    m_progress->setValue(0);
    m_dirList->clear();
    m_dirList->setHeaderLabels({QString()});
    m_fileName->setText(AddBackslash(SavePath));
    m_datCheck->setChecked(
        GetSetting(AppSection, QStringLiteral("DownloadDAT"), QStringLiteral("1")).trimmed().toInt() != 0);
    m_timeText->clear();
    if (CanDeleteCasts(m_window.Record.Instrument))
        m_clear->setText(QStringLiteral("Delete"));
    ReadDirectory();
    m_timer.start();
    FollowSensor(); // the emptied list has no cast selected
}

void TransferFilesForm::ReadDirectory()
{
    if (!m_load.Running()) {
        m_timer.stop();
        m_loadPointer.reset();
        return;
    }
    const DirectoryStep step = m_load.Step(m_window.Record, SteadyClockMs());
    // The pointer is busy while the directory is awaited, no longer: after
    // the time-out the load keeps reading, but the program must not look
    // hung meanwhile.
    if (step.complete || step.timedOut)
        m_loadPointer.reset();
    if (step.complete) {
        m_timer.stop();
        m_progress->setValue(0);
        SetStatus(step.status);
        m_dirList->setEnabled(true);
        m_dirList->setFocus();
        return;
    }
    SetStatus(step.status, true);
    m_dirList->setEnabled(false);
    if (step.timedOut)
        m_progress->setValue(0);
    if (step.headerFound)
        m_dirList->setHeaderLabels({step.header});
    if (step.memoryFound)
        m_memStatus->setText(step.memoryStatus);
    for (const QString& cast : step.casts)
        new QTreeWidgetItem(m_dirList, QStringList{cast});
}

void TransferFilesForm::Refresh()
{
    if (!SensorThere())
        return;
    SendInstrumentCommand(QStringLiteral("DIR"), m_window);
    StartDirectoryLoad();
}

void TransferFilesForm::Browse()
{
    const QString base = m_fileName->text();
    const QString folder = BrowseForFolder(GetFolder(base), this);
    if (!folder.isEmpty())
        m_fileName->setText(AddBackslash(folder) + GetBaseName(base));
}

void TransferFilesForm::Delete()
{
    if (m_deleting) {
        m_stop.Cancel(); // the button reads "Stop"
        return;
    }
    if (m_downloading || !SensorThere())
        return;
    if (CanDeleteCasts(m_window.Record.Instrument))
        DeleteSelectedCasts();
    else
        EraseMemory();
}

void TransferFilesForm::EraseMemory()
{
    m_dirList->selectAll();
    Beep();
    if (AskYesNoCancel(EraseMemoryQuestion(m_sensor.Name()), QStringLiteral("Erase"), QStringLiteral("No"),
                       QString(), AnswerNo, true, this) != AnswerYes ||
        !SensorThere()) // the sensor went while the question was open
        return;
    SendInstrumentCommand(QStringLiteral("CLEARLOGCOMMAND"), m_window);
    m_window.Record.DirDone = false;
    StartDirectoryLoad();
}

void TransferFilesForm::DeleteSelectedCasts()
{
    QList<CastToDelete> casts;
    int16_t lastNumber = 0;
    for (int i = 0; i < m_dirList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_dirList->topLevelItem(i);
        if (!item->isSelected())
            continue;
        lastNumber = CastNumberOf(item->text(0));
        casts << CastToDelete{i, lastNumber};
    }
    if (casts.isEmpty()) {
        AskYesNoCancel(QStringLiteral("Select one or more casts to delete."), QStringLiteral("OK"), QString(),
                       QString(), AnswerYes, false, this);
        return;
    }
    const bool everyItem = casts.size() == m_dirList->topLevelItemCount();
    if (AskYesNoCancel(DeleteCastsQuestion(int(casts.size()), everyItem, lastNumber, m_sensor.Name()),
                       QStringLiteral("Delete"), QStringLiteral("Don't Delete"), QString(), AnswerCancel,
                       true, this) != AnswerYes ||
        !SensorThere()) // the sensor went while the question was open
        return;

    m_deleteButtonCaption = m_clear->text();
    m_clear->setText(QStringLiteral("Stop"));
    for (QWidget* control : {static_cast<QWidget*>(m_refresh), static_cast<QWidget*>(m_selectAll),
                             static_cast<QWidget*>(m_transfer)})
        control->setEnabled(false);
    m_deleting = true;
    m_stop = CancellationToken();
    CastDeletionSteps steps;
    steps.status = [this](const QString& text) { SetStatus(text); };
    steps.deleted = [this](int index) {
        if (QTreeWidgetItem* item = m_dirList->topLevelItem(index)) {
            item->setSelected(false);
            item->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
        }
    };
    const CastDeletionOutcome outcome = [&] {
        const BusyPointer busy;
        return DeleteCasts(m_window, m_sensor, casts, everyItem, m_stop, steps);
    }();
    m_deleting = false;
    m_clear->setText(m_deleteButtonCaption);
    for (QWidget* control : {static_cast<QWidget*>(m_clear), static_cast<QWidget*>(m_refresh),
                             static_cast<QWidget*>(m_selectAll), static_cast<QWidget*>(m_transfer)})
        control->setEnabled(true);
    FollowSensor();
    ShowSensorNote(); // no longer "Deleting cast n" when the sensor went
    if (m_closeRequested) {
        QDialog::reject();
        return;
    }
    ShowResultMessage(outcome.result);
    Refresh();
}

void TransferFilesForm::reject()
{
    // Close is disabled while a download runs (Stop ends it); Escape or the
    // window's close button does nothing more.
    if (m_downloading)
        return;
    m_timer.stop();
    m_loadPointer.reset();
    m_stop.Cancel();
    if (m_deleting) {
        // The running deletion ends on the token, then closes the dialog.
        m_closeRequested = true;
        return;
    }
    QDialog::reject();
}

void TransferFilesForm::EndForClosedWindow()
{
    m_timer.stop();
    m_stop.Cancel();
    if (!Busy()) {
        QDialog::reject();
        return;
    }
    m_closeRequested = true;
    m_windowClosed = true;
}

bool TransferFilesForm::EndDownloadThenClose(QWidget* mainForm)
{
    if (!m_downloading)
        return false;
    m_closeAfterDownload = mainForm;
    EndForClosedWindow();
    return true;
}

void TransferFilesForm::closeEvent(QCloseEvent* event)
{
    if (Busy()) {
        reject();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TransferCommand(WindowContext& window, QWidget* owner)
{
    auto* form = qobject_cast<TransferFilesForm*>(window.Companions.Download.data());
    if (form && !form->Busy() && window.OnPort.IsOwnSensor() && !form->Sensor().There()) {
        // The dialog of a sensor the window held before: the user asks for
        // the memory of the sensor it holds now.
        window.Companions.Download = nullptr;
        form->close();
        form = nullptr;
    }
    if (!form) {
        // The dialog lists the memory of the window's own sensor: none, no
        // dialog.
        if (!window.OnPort.IsOwnSensor() &&
            (window.View().ShowConnectDialog() == AnswerCancel || !window.OnPort.IsOwnSensor()))
            return;
        // DIR empties the listing queue first: what an earlier DIR left there
        // (typed in the terminal, or asked by a dialog closed at once) would
        // otherwise be read as well and list every cast twice.
        SendInstrumentCommand(QStringLiteral("DIR"), window);
        form = new TransferFilesForm(window);
        if (owner)
            form->move(owner->geometry().center() - form->rect().center());
    }
    form->show();
    form->raise();
    form->activateWindow();
}
