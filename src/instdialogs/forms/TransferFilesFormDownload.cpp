// The download dialog's Download button: the checks and the overwrite
// question first, then the download with the controls showing its progress
// and the button reading "Stop".

#include "instdialogs/forms/TransferFilesForm.h"

#include "instdialogs/CastDownload.h"
#include "instdialogs/DownloadTexts.h"
#include "instrument/WindowContext.h"
#include "instrument/commands/DirectoryListing.h"
#include "util/PathUtils.h"
#include "util/UserServices.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

// Calls come in pairs: disabling saves the download button's caption and enabling puts it back.
// Disabling twice in a row would save "Stop" as the caption. The download button itself is not in
// the list, since it has to stay usable to stop the download.
void TransferFilesForm::EnableTransferControls(bool enabled)
{
    for (QWidget* control :
         {static_cast<QWidget*>(m_refresh), static_cast<QWidget*>(m_clear),
          static_cast<QWidget*>(m_selectAll), static_cast<QWidget*>(m_datCheck),
          static_cast<QWidget*>(m_fileName), static_cast<QWidget*>(m_browse), static_cast<QWidget*>(m_close)})
        control->setEnabled(enabled);
    if (!enabled) {
        m_downloadButtonCaption = m_transfer->text();
        m_transfer->setText(QStringLiteral("Stop"));
    } else {
        m_transfer->setText(m_downloadButtonCaption);
        // The loop has just enabled "Load Directory" and Delete whatever the sensor's state, so
        // FollowSensor has the last word on them and on Download.
        FollowSensor();
    }
}

void TransferFilesForm::RefuseDownload(const QString& message)
{
    SetStatus(QStringLiteral("Transfer Failed"));
    ShowErrorMessage(message);
}

// One call lasts from the click to the end of the download, as DownloadCasts returns only then. A
// second click meanwhile enters this method again and cancels through m_stop; the first call then
// finishes and cleans up.
void TransferFilesForm::Download()
{
    InstrumentRecord& record = m_window.Record;
    if (m_downloading || record.Downloading || record.State == StateDownloading) {
        m_stop.Cancel(); // the button reads "Stop"
        return;
    }
    if (m_deleting || !SensorThere())
        return;
    if (const OperationResult ready = CheckDownloadState(record); !ready) {
        RefuseDownload(ready.message);
        return;
    }
    const QString base = m_fileName->text();
    if (const OperationResult folder = CheckDownloadBase(base); !folder) {
        RefuseDownload(folder.message);
        return;
    }

    DownloadRequest request;
    request.base = base;
    request.datFiles = m_datCheck->isChecked();
    ExistingCastFiles existing;
    for (int i = 0; i < m_dirList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_dirList->topLevelItem(i);
        if (!item->isSelected())
            continue;
        // The line's index goes along with the cast so that the downloaded step below can find the
        // line again and unselect it.
        const CastToDownload cast{i, CastNumberOf(item->text(0)), ExpectedLinesOf(item->text(0))};
        if (cast.number == 0)
            continue; // never downloaded: it is unselected below
        request.casts << cast;
        // Counts what would be overwritten and keeps the last name of each kind. With casts 3 and
        // 5 selected, both raw files present and only cast 3's dat file, raw is 2, dat is 1 and
        // lastRaw names cast 5's file.
        for (const bool raw : {true, false}) {
            if (!raw && !request.datFiles)
                continue;
            const QString path =
                CastFileName(base, cast.number, raw ? QStringLiteral("raw") : QStringLiteral("dat"));
            if (!FileExists(path))
                continue;
            (raw ? existing.raw : existing.dat) += 1;
            (raw ? existing.lastRaw : existing.lastDat) = GetFileName(path);
        }
    }
    // A name that can hold no file is refused before anything is asked.
    if (const OperationResult names = CheckCastFileNames(request, record); !names) {
        RefuseDownload(names.message);
        return;
    }
    const QString question = OverwriteQuestion(existing);
    if (!question.isEmpty() &&
        AskYesNoCancel(question, QStringLiteral("Yes"), QString(), QStringLiteral("Cancel"), AnswerCancel,
                       true, this) != AnswerYes) {
        SetStatus(QStringLiteral("Transfer Cancelled"));
        return;
    }
    if (!SensorThere())
        return; // the sensor went while the question was open

    // A directory load still under way is given up here, along with its busy pointer, so that its
    // reader does not run during the download.
    m_timer.stop();
    m_loadPointer.reset();
    EnableTransferControls(false);
    for (int i = 0; i < m_dirList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_dirList->topLevelItem(i);
        if (CastNumberOf(item->text(0)) == 0)
            item->setSelected(false);
    }
    m_downloading = true;
    // A token cancelled by an earlier Stop would end this download at once, so each one starts
    // with a new token.
    m_stop = CancellationToken();
    DownloadSteps steps;
    steps.status = [this](const QString& text) { SetStatus(text); };
    steps.progress = [this](int value, int maximum) {
        m_progress->setRange(0, maximum);
        m_progress->setValue(value);
    };
    steps.timeText = [this](const QString& text) { m_timeText->setText(text); };
    steps.downloaded = [this](int index) {
        if (QTreeWidgetItem* item = m_dirList->topLevelItem(index))
            item->setSelected(false);
    };
    // The lambda limits the busy pointer and the hold on the window's commands to the download
    // itself: both have ended before any message below appears.
    const DownloadOutcome outcome = [&] {
        const BusyPointer busy;
        const CompanionOperation operation(m_window, m_sensor);
        return DownloadCasts(m_window, request, m_stop, steps);
    }();
    // Cleared before the controls are enabled, because FollowSensor leaves the buttons disabled
    // while something runs.
    m_downloading = false;
    SetStatus(outcome.status);
    EnableTransferControls(true);
    if (!m_closeRequested) {
        ShowResultMessage(outcome.result);
        return;
    }
    // The main window went while the download ran: the dialog goes with it,
    // so the message says what its status line would have.
    if (m_windowClosed)
        ShowErrorMessage(WindowClosedDownloadText(outcome.wholeFiles, outcome.cutFiles));
    // The base class's reject closes the dialog directly, without going through this class's own
    // override.
    QDialog::reject();
    // Queued, so the main window closes only after this method has returned. The QPointer is null
    // if that window has been destroyed meanwhile.
    if (m_closeAfterDownload)
        QMetaObject::invokeMethod(m_closeAfterDownload.data(), &QWidget::close, Qt::QueuedConnection);
}
