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

namespace {

constexpr int DirectoryReadMs = 200;

} // namespace

TransferFilesForm::TransferFilesForm(WindowContext& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_window(window)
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
    connect(m_dirList, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_dirList->selectedItems().isEmpty() && SensorThere())
            m_transfer->setEnabled(true);
    });
    // A sensor that went (or a port the window closed) can be asked for
    // nothing: what would ask it is disabled until it is back.
    connect(&m_window, &WindowContext::ConnectionMenusChanged, this,
            Guarded("the download dialog following its sensor", [this] { FollowSensor(); }));
    m_transfer->setEnabled(false);
    StartDirectoryLoad();
}

TransferFilesForm::~TransferFilesForm()
{
    m_stop.Cancel();
}

bool TransferFilesForm::SensorThere() const
{
    return m_window.OnPort.IsOwnSensor();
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
    if (m_downloading)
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
    const QString model = DeviceTypeName(m_window.Record.Instrument.DeviceType);
    if (AskYesNoCancel(EraseMemoryQuestion(model), QStringLiteral("Erase"), QStringLiteral("No"), QString(),
                       AnswerNo, true, this) != AnswerYes)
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
    if (AskYesNoCancel(DeleteCastsQuestion(int(casts.size()), everyItem, lastNumber),
                       QStringLiteral("Delete"), QStringLiteral("Don't Delete"), QString(), AnswerCancel,
                       true, this) != AnswerYes)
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
        return DeleteCasts(m_window, casts, everyItem, m_stop, steps);
    }();
    m_deleting = false;
    m_clear->setText(m_deleteButtonCaption);
    for (QWidget* control : {static_cast<QWidget*>(m_clear), static_cast<QWidget*>(m_refresh),
                             static_cast<QWidget*>(m_selectAll), static_cast<QWidget*>(m_transfer)})
        control->setEnabled(true);
    FollowSensor();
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
    if (!form) {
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
