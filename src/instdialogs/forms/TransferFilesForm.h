#pragma once
// "<model> Logged Data": the casts in the memory of one main window's
// sensor. It reads the memory directory, downloads the selected casts into
// files and deletes casts (one by one where the sensor can, else its whole
// memory). Modeless, at most one per main window (the window's
// Companions.Download); TransferCommand opens it.
//
// The dialog only queues commands and watches the window's record: the
// window's tick sends the text, parses the replies and, while downloading,
// writes what arrives. Its own Stop, its Close and its main window closing
// (the window's Closing) stop a running deletion; Stop and the main window
// closing stop a download (Close is disabled meanwhile). Nothing else does.

#include "chart/ChartBatch.h"
#include "instrument/commands/DirectoryLoad.h"
#include "util/CancellationToken.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class WindowContext;

class TransferFilesForm : public QDialog {
    Q_OBJECT
public:
    explicit TransferFilesForm(WindowContext& window, QWidget* parent = nullptr);
    ~TransferFilesForm() override;

    WindowContext& Window() const { return m_window; }
    // A new directory load (the listing itself is asked for by the caller).
    void StartDirectoryLoad();
    // One step of the directory reader (every 200 ms while a load runs).
    void ReadDirectory();
    // "Load Directory": asks for the listing and loads it.
    void Refresh();
    void Delete();
    void Download();
    void Browse();
    void reject() override;
    // The main window is about to close: a running download ends as Stop
    // ends it, says what it kept, and then closes mainForm again. False
    // (nothing done) when no download runs.
    bool EndDownloadThenClose(QWidget* mainForm);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void ArrangeControls();
    void EnableTransferControls(bool enabled);
    // Whether the window's sensor is on its port, to be asked anything.
    bool SensorThere() const;
    // Load Directory, Delete and Download are enabled only while it is (and
    // nothing runs).
    void FollowSensor();
    void DeleteSelectedCasts();
    void EraseMemory();
    void SetStatus(const QString& text, bool bold = false);
    bool Busy() const { return m_deleting || m_downloading; }
    // The main window closes (its window's Closing) or is about to: what runs
    // stops, and the dialog closes once it has.
    void EndForClosedWindow();

    WindowContext& m_window;
    QTimer m_timer;
    DirectoryLoad m_load;
    std::optional<BusyPointer> m_loadPointer; // while the directory loads
    CancellationToken m_stop;
    bool m_deleting = false;
    bool m_downloading = false;
    bool m_closeRequested = false;
    bool m_windowClosed = false;
    QPointer<QWidget> m_closeAfterDownload;
    QString m_downloadButtonCaption;
    QString m_deleteButtonCaption;

    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_timeText = nullptr;
    QLabel* m_memStatusLabel = nullptr;
    QLabel* m_memStatus = nullptr;
    QTreeWidget* m_dirList = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_transfer = nullptr;
    QLabel* m_fileNameLabel = nullptr;
    QLineEdit* m_fileName = nullptr;
    QPushButton* m_browse = nullptr;
    QCheckBox* m_datCheck = nullptr;
    QPushButton* m_close = nullptr;
};

// The main window's "Get Data From Instrument...": opens the window's
// dialog, making it and asking for the directory when it has none.
void TransferCommand(WindowContext& window, QWidget* owner);
