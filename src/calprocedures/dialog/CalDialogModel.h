#pragma once
// The calibration dialog without its window: the four calibrations it works
// with, the three "New Calibration Data" boxes that choose, part by part,
// whether the revised calibration takes the newly measured values or the
// baseline's, the procedure state and the labels of the Load/Store tab.
//
//   InstCal      the window's own calibration (the same object, kept from
//                the dialog's load)
//   BaselineCal  what the revision starts from: a copy of InstCal, a file or
//                the sensor's calibration read again
//   NewCal       what the procedures measured: the model, channel links and
//                names of BaselineCal (taken again whenever the baseline
//                changes), blank until a procedure fills its part
//   RevisedCal   BaselineCal with the ticked parts of NewCal merged in, and
//                the user's own edits, which its change bits record
//
// What the user typed is never replaced behind their back: every merge
// writes a second calibration too, the revised one as the merges alone make
// it, and whatever value the user typed (the revised calibration and the
// open viewer's boxes hold it, that one does not) is put back after a merge
// unless the user agreed to lose it at the overwrite question.
//
// A box acts whenever its value changes, whether the user clicks it or the
// dialog sets it: the revised calibration then takes that part from NewCal
// (ticked) or from BaselineCal (unticked), after asking before it overwrites
// edits typed in that part. The form shows the boxes and labels from here
// and follows ChecksChanged and LabelsChanged.

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/CalMeasurements.h"
#include "calprocedures/CalThresholds.h"
#include "calprocedures/dialog/CalProcedureRun.h"
#include "calview/CalViewerBoxes.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class CalSetViewers;
class WindowContext;

// The three boxes of "New Calibration Data".
enum class NewDataBox { Mu, Offset, Gain };

// The parts each box stands for.
constexpr int32_t MuBoxParts = 0x41; // mu and the sigma exponent
constexpr int32_t OffsetBoxParts = 0x2;
constexpr int32_t GainBoxParts = 0x4;

// What the procedure in progress is (ProcState).
enum CalProcState : int { ProcIdle = 0, ProcGain = 2, ProcOffset = 3 };

struct NewDataCheck {
    bool enabled = false;
    bool checked = false;
};

class CalDialogModel : public QObject {
    Q_OBJECT
public:
    // Takes the window's calibration (made empty when it has none) as
    // InstCal, and its device type as the instrument model.
    explicit CalDialogModel(WindowContext& window, QObject* parent = nullptr);
    ~CalDialogModel() override;

    WindowContext& Window() const { return m_run.Window(); }
    CalProcedureRun& Run() { return m_run; }
    const CalProcedureRun& Run() const { return m_run; }

    DeviceType InstrumentModel = DeviceUnknown;
    // Rows of channels in the mu and gain grids, and of the offset grid.
    int PrimaryChannelCount = 0;
    int ChannelCount = 0;

    std::shared_ptr<CalibrationDataClass> InstCal;
    std::shared_ptr<CalibrationDataClass> BaselineCal;
    std::shared_ptr<CalibrationDataClass> NewCal;
    std::shared_ptr<CalibrationDataClass> RevisedCal;

    CalMeasurements Measured;
    CalThresholds Thresholds;
    // The revised calibration went into a file or, permanently, into the
    // sensor since it last changed.
    bool RevisedSaved = false;
    int ProcState = ProcIdle;
    // A step of the mu procedure ("First Step", "Next Step") is talking to the
    // sensor; it keeps ProcState 0, so the other procedures may start, but
    // the Load/Store tab's sensor buttons are refused (CheckSensorIdle).
    bool MuStepWaiting = false;

    // The viewers open on the sets (not owned; none: no viewer is open).
    void SetViewers(CalSetViewers* viewers);

    // ---- Load ----
    // The baseline becomes a copy of InstCal and the revised calibration a
    // copy of it with no change bits; NewCal starts blank with the
    // baseline's model, links and names; the done flags clear and the boxes
    // follow; "Not saved".
    void Load();

    // ---- The boxes ----
    NewDataCheck Check(NewDataBox box) const { return m_checks[Index(box)]; }
    QString GainCheckCaption() const
    {
        return m_gainStarred ? QStringLiteral("Gains*") : QStringLiteral("Gains");
    }
    bool GainNoteShown() const { return m_gainStarred; }
    // A change of a box's value, by the user or by the dialog. Setting the
    // value it has does nothing; a refused overwrite leaves it as it was.
    void SetChecked(NewDataBox box, bool ticked);
    // Brings the boxes in line with the done flags: a box whose part was
    // measured becomes enabled and ticked (the user's later choice stays),
    // one whose part was not is disabled and unticked. Gains count as
    // measured only with the dark offsets, which they are computed from.
    void UpdateNewDataChecks();

    // ---- Merging ----
    // 1 when the revised calibration may lose its edits in those parts (the
    // user is asked only when there are some), whose change bits then clear.
    int ConfirmOverwriteRevisedParts(int32_t calParts);
    // 1 when the baseline may be replaced; all change bits then clear.
    int ConfirmReplaceBaseline();
    // The revised calibration starts again from the baseline, with the
    // ticked new parts merged in. NewCal takes the baseline's model, links
    // and names first: the procedures measure by that layout and the merge
    // takes the fluorescence offsets of its shared receivers. Offsets
    // measured under other links are worked out again from the run's
    // statistics, so they fit the new layout and none is lost.
    void ApplyBaselineCalibration();
    void MergeCheckedParts(bool keepEdits);
    void MergeRevisedCalibration(int32_t newParts, int32_t baselineParts, bool keepEdits);
    // A procedure has finished: the boxes follow the done flags, so its
    // parts come in through them; mu is merged again when its box was
    // ticked already (a second evaluation). A box that stays disabled
    // (gains without offsets) takes nothing.
    void TakeNewParts(int32_t parts);
    // The revised calibration was written over the baseline's own file: the
    // baseline becomes that file, and the revised calibration starts again
    // from it keeping what the user typed, which the file holds.
    void TakeSavedBaseline(const CalibrationDataClass& saved);

    // ---- What goes out ----
    // The revised calibration with the open viewer's edits written into it,
    // as it goes into a file or the sensor.
    CalibrationDataClass& RevisedForOutput();
    // It went into a file or, permanently, into the sensor.
    void MarkRevisedSaved();
    // The user typed values into the revised calibration that have not gone
    // into a file or the sensor since (the open viewer's boxes count).
    bool HasUnsavedEdits();
    // Closing goes on without the unsaved data: a second call during the same
    // close asks no more.
    void DiscardUnsaved();

    // ---- Procedures ----
    // 1 when no procedure is in progress or the user has just abandoned it
    // (ask); otherwise says why nothing starts (not ask) and returns -1.
    int CheckProcedureIdle(bool ask);
    // 1 when nothing talks to the sensor: neither a procedure nor a mu
    // step. Otherwise says why nothing else may talk to it now (its replies
    // would mix with the procedure's) and returns -1.
    int CheckSensorIdle();

    // ---- The Load/Store tab's labels ----
    QString SourceLabel() const { return m_sourceLabel; }
    QString DestLabel() const { return m_destLabel; }
    void SetDestLabel(const QString& text);

signals:
    void ChecksChanged();
    void LabelsChanged();
    // NewCal has taken the baseline's layout again: the grids show its
    // channel names; with other links, the offsets measured before were
    // worked out again by them.
    void ChannelLayoutChanged(bool linksChanged);

private:
    static int Index(NewDataBox box) { return int(box); }
    static int32_t PartsOf(NewDataBox box);
    void SetBoxState(NewDataBox box, bool enabled, bool ticked);
    // Marks every typed value's part changed; the typed values.
    std::vector<CalEditableValue> TakeViewerEdits();
    void ShowBaselineSource();
    void TakeBaselineLayout();
    // The revised calibration as the user sees it: the open viewer's working
    // copy with what its boxes hold, else RevisedCal itself.
    const CalibrationDataClass& SeenRevised();
    // The values the user typed that the merges did not make.
    std::vector<CalEditableValue> TypedEdits();
    // Puts the typed values of from back into the revised calibration (and
    // their parts into its change bits) and shows it afresh.
    void RestoreTypedEdits(const CalibrationDataClass& from, const std::vector<CalEditableValue>& edits);

    CalProcedureRun m_run;
    // RevisedCal as the merges alone made it, without the user's edits.
    CalibrationDataClass m_merged;
    // RevisedCal as it last went into a file or the sensor.
    CalibrationDataClass m_saved;
    CalSetViewers* m_viewers = nullptr;
    std::array<NewDataCheck, 3> m_checks{};
    // A box's handling is running: its own revert must not run it again.
    std::array<bool, 3> m_checkGuards{};
    bool m_gainStarred = false;
    QString m_sourceLabel;
    QString m_destLabel;
};
