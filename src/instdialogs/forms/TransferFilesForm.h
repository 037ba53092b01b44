#pragma once
// "<model> Logged Data": the casts in the memory of one main window's
// sensor. It reads the memory directory, downloads the selected casts into
// files and deletes casts (one by one where the sensor can, else its whole
// memory). Modeless, at most one per main window (the window's
// Companions.Download); TransferCommand opens it.
//
// It belongs to the sensor that was the window's own when it opened
// (CompanionSensor.h) and asks that sensor only: Load Directory, Delete and
// Download are enabled only while it is the window's own sensor (Download
// only while a cast is selected). While it is not (it went, or another
// sensor is the window's), the status line says so and a directory load
// ends; when the dialog's sensor is back, everything works again. A
// deletion or a download that runs when it goes asks nothing more.
//
// The dialog only queues commands and watches the window's record: the
// window's tick sends the text, parses the replies and, while downloading,
// writes what arrives. Its own Stop, its Close and its main window closing
// (the window's Closing) stop a running deletion; Stop and the main window
// closing stop a download (Close is disabled meanwhile). Nothing else does.

#include "chart/ChartBatch.h"
#include "instrument/CompanionSensor.h"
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
    // The sensor the dialog belongs to.
    const CompanionSensor& Sensor() const { return m_sensor; }
    // A deletion or a download runs.
    bool Busy() const { return m_deleting || m_downloading; }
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
    // Whether the dialog's sensor is the window's own, to be asked anything.
    bool SensorThere() const { return m_sensor.There(); }
    // Load Directory, Delete and Download are enabled only while it is (and
    // nothing runs), Download only while a cast is selected.
    void FollowSensor();
    // While it is not, the status line says so (whose the dialog is, and
    // which other sensor the window holds) and a directory load ends; when
    // it is back, the status line shows again what it showed before.
    void ShowSensorNote();
    // Download refused before anything was sent: the message, and the status
    // line no longer tells an earlier download's end.
    void RefuseDownload(const QString& message);
    void DeleteSelectedCasts();
    void EraseMemory();
    void SetStatus(const QString& text, bool bold = false);
    // The main window closes (its window's Closing) or is about to: what runs
    // stops, and the dialog closes once it has.
    void EndForClosedWindow();

    WindowContext& m_window;
    const CompanionSensor m_sensor;
    bool m_noteShown = false; // ShowSensorNote's text is on the status line
    QString m_statusBeforeNote;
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
// dialog, making it and asking for the directory when it has none. The
// dialog is its own sensor's: without a sensor of its own the window is
// offered the connect dialog first, and opens none when it stays without;
// an idle dialog left by another sensor gives way to one for the window's.
void TransferCommand(WindowContext& window, QWidget* owner);
