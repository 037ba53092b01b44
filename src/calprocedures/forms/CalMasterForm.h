#pragma once
// The calibration dialog: the baseline, the procedures that measure new
// gains, dark offsets and mu, and the revised calibration they make. It works
// for one main window (a companion of the window's object) and its sensor,
// and exists once in the program. It is not modal: a procedure runs inside
// the click on its button and waits in the event loop, while the windows'
// ticks send its commands and hand it the sensor's lines.
//
// It works for the sensor that was the window's own when it loaded
// (CalProcedureRun::Sensor): Get From Instrument, To Instrument and the
// procedures' Start ask that sensor only, and only while it is the window's
// own; meanwhile a line under the tabs says whose the dialog is and that
// the sensor is not there, and a procedure that runs ends as Quit ends it,
// sending nothing more. A dialog loaded without a sensor works on
// calibrations only.
//
// Closing asks first (PrepToClose): whether to abandon a running procedure,
// whether to discard measured data not yet saved. A procedure still on its
// way out when the dialog closes ends at its next wait; the dialog is
// destroyed only once it has returned (ProcedureScope).

#include "calprocedures/dialog/CalDialogModel.h"
#include "calprocedures/dialog/CalSession.h"
#include "calprocedures/dialog/CalSetViewers.h"

#include <QDialog>
#include <QPointer>

class CalGainTab;
class CalibrationForm;
class CalLoadStoreTab;
class CalMuTab;
class CalOffsetTab;
class QLabel;
class QPushButton;
class QTabWidget;
class WindowContext;

// The tabs by index; only the first four exist.
enum CalTab : int { LoadStoreTabIndex = 0, MuTabIndex = 1, OffsetTabIndex = 2, GainTabIndex = 3 };

class CalMasterForm : public QDialog, private CalSetViewers, private CalSessionHost {
    Q_OBJECT
public:
    // Loads the dialog for the window: takes its calibration, sets the sensor
    // up, lays out the grids and becomes the window's calibration dialog. The
    // dialog takes the icon of owner (the main window) but is a window of its
    // own: it outlives a main window that closes while a procedure of it
    // still waits, and deletes itself once unloaded.
    CalMasterForm(WindowContext& window, QWidget* owner = nullptr);
    ~CalMasterForm() override;

    // The program's one calibration dialog, while it exists.
    static CalMasterForm* Instance();

    CalDialogModel& Model() { return m_model; }
    const CalDialogModel& Model() const { return m_model; }
    CalProcedureRun& Run() { return m_model.Run(); }
    // What the procedure tabs run on.
    CalSession& Session() { return m_session; }
    WindowContext& ParentWindow() const { return m_model.Window(); }
    // The window was connected when the dialog loaded: the tabs and buttons
    // that need the sensor are there.
    bool ConnectedAtLoad() const { return m_connectedAtLoad; }

    QTabWidget* SSTab() const { return m_tabs; }
    CalMuTab* MuTab() const { return m_muTab; }
    CalOffsetTab* OffsetTab() const { return m_offsetTab; }
    CalGainTab* GainTab() const { return m_gainTab; }

    // The sample of a data line the window decoded.
    void AddSample(const RawSample& sample) { Run().AddSample(sample); }
    bool IdleSeconds(double seconds) { return Run().IdleSeconds(seconds); }

    // 1 when the dialog may close (a running procedure is then told to stop);
    // -1 when the user kept it open, which brings it forward.
    int PrepToClose();
    // Closes and unloads the dialog: the window loses its calibration dialog,
    // the sensor goes back to normal operation. Asks nothing.
    void Unload();
    bool Unloaded() const { return m_unloaded; }

    // Held by a procedure for as long as it runs: the dialog is not destroyed
    // meanwhile, even when it closes.
    class ProcedureScope {
    public:
        explicit ProcedureScope(CalMasterForm& dialog);
        ~ProcedureScope();
        ProcedureScope(const ProcedureScope&) = delete;
        ProcedureScope& operator=(const ProcedureScope&) = delete;

    private:
        QPointer<CalMasterForm> m_dialog;
    };

    // The tab change, also run once at load.
    void SSTab_Click(int previousTab);
    // A button of the Load/Store tab, by its name.
    void LoadStoreButtonClicked(const QString& name);

    // The two viewers on the baseline and the revised calibration, while
    // open.
    CalibrationForm* BaselineView() const;
    CalibrationForm* RevisedView() const;
    void ShowBaselineView();
    void ShowRevisedView();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The Load/Store tab's buttons (CalLoadStoreCommands.cpp).
    void GetInstCalButton_Click();
    void FileFromButton_Click();
    void CompareButton_Click();
    void FileToButton_Click();
    void ToInstButton_Click();
    // True, after saying why, when the revised viewer holds a value it
    // refuses: nothing may write or send the revised calibration until then.
    bool RevisedViewRefuses();

    QWidget* BuildButtons();
    // Whether the dialog's sensor is the window's own, to be asked anything.
    bool SensorThere() const;
    // What asks the sensor is enabled only while it is; the note says why
    // not.
    void FollowSensor();
    void LoadDialog();
    void ShowHelp();
    void ShowSettings();
    void DeleteWhenIdle();
    CalibrationForm* MakeViewer(const std::shared_ptr<CalibrationDataClass>& calibration,
                                const QString& caption);

    // The viewers as the calibration sets see them.
    bool BaselineViewOpen() const override;
    void ReloadBaselineView() override;
    bool RevisedViewOpen() const override;
    CalConfirmedValues RevisedViewPending() override;
    CalConfirmedValues SaveRevisedViewEdits() override;
    void ReloadRevisedView() override;

    // What the procedures ask of the dialog.
    bool ConfirmOverwriteRevisedParts(uint32_t parts) override;
    void UpdateNewDataChecks() override;
    void TakeNewParts(uint32_t parts) override;
    void ShowRecomputedGains(bool set) override;
    void TurnOnGraphChannels(uint32_t parts) override;
    void BringToFront() override;
    void RunProcedure(const std::function<void()>& action) override;

    CalDialogModel m_model;
    CalSession m_session{m_model};
    bool m_connectedAtLoad = false;
    bool m_unloaded = false;
    int m_runningProcedures = 0;
    bool m_deleteWhenIdle = false;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_sensorNote = nullptr;
    CalLoadStoreTab* m_loadStoreTab = nullptr;
    CalMuTab* m_muTab = nullptr;
    CalOffsetTab* m_offsetTab = nullptr;
    CalGainTab* m_gainTab = nullptr;
    QPointer<CalibrationForm> m_baselineView;
    QPointer<CalibrationForm> m_revisedView;
    int m_currentTab = LoadStoreTabIndex;
};

// The calibrate command's end: the one calibration dialog is shown, made
// afresh for the window when there is none (a closed one still on its way
// out counts as none).
CalMasterForm* ShowCalibrationDialog(WindowContext& window, QWidget* owner);
