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
//                the values the user typed, which its change bits mark
//
// What the user typed is kept as what they did: the values they typed into
// the revised viewer and confirmed there, each with its box and part, in a
// record of their own (calview/CalTypedValues.h; how the merges meet them,
// RevisedTypedValues.h). The record, not a difference
// between calibrations, says what is typed: a merge rescales, rounds and
// works out values too. A typed value is never replaced behind the user's
// back: the merge of a box's part asks first when it would write over one,
// and every other merge puts back what it wrote over, in the calibration's
// current terms. "Yes" at a question lets go of the values it named (at the
// question before a new baseline, once the baseline has come); a save into
// a file lets go of them all (the file holds them), a store in the sensor
// of those it holds as typed.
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
#include "calview/CalTypedValues.h"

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
    // "Mu/Sigma", "Offsets", "Gains": the box's caption, and its name in a
    // question.
    static QString CheckCaption(NewDataBox box);
    QString GainCheckCaption() const
    {
        return CheckCaption(NewDataBox::Gain) + (m_gainStarred ? QStringLiteral("*") : QString());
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

    // ---- What the user typed ----
    // Values typed into the revised viewer went into the revised
    // calibration, as it holds them (the viewer's own "OK"), and those it
    // worked out there are typed no more.
    void TakeTypedValues(const CalConfirmedValues& confirmed);
    void TakeTypedValues(const std::vector<CalTypedValue>& typed)
    {
        TakeTypedValues(CalConfirmedValues{typed, {}});
    }
    // The values typed and confirmed, as the revised calibration holds them.
    const CalTypedRecord& Typed() const { return m_typed; }

    // ---- Merging ----
    // 1 when a merge of those parts may write over the typed values (the
    // user is asked only when there are some, typed into the open viewer
    // too, naming the boxes whose parts hold them), which the record then
    // lets go.
    int ConfirmOverwriteRevisedParts(int32_t calParts);
    // 1 when the baseline may be replaced (the user is asked only when
    // there are typed values, typed into the open viewer too). The record
    // keeps them until a new baseline comes (ReplaceBaseline): a file
    // chooser cancelled, a file that does not load or a read-out that fails
    // after "Yes" leaves them typed.
    int ConfirmReplaceBaseline();
    // A new baseline came: the record lets go of every typed value (the
    // open viewer's pending ones too), and the revised calibration starts
    // again from it.
    void ReplaceBaseline(const CalibrationDataClass& baseline);
    // The revised calibration starts again from the baseline, with the
    // ticked new parts merged in and the typed values put back (the open
    // viewer's pending ones too). NewCal takes the baseline's model, links
    // and names first: the procedures measure by that layout and the merge
    // takes the fluorescence offsets of its shared receivers. Offsets
    // measured under other links are worked out again from the run's
    // statistics, so they fit the new layout and none is lost.
    void ApplyBaselineCalibration();
    void MergeCheckedParts(bool keepEdits);
    void MergeRevisedCalibration(int32_t newParts, int32_t baselineParts, bool keepEdits);
    // A procedure has finished: the boxes follow the done flags, so its
    // parts come in through them; mu is merged again when its box was
    // ticked already (a second evaluation), and a box the user had unticked
    // is ticked. Each box is ticked once, so the user is asked about it at
    // most once. A box that stays disabled (gains without offsets) takes
    // nothing.
    void TakeNewParts(int32_t parts);
    // The revised calibration was written over the baseline's own file: the
    // baseline becomes that file, and the revised calibration starts again
    // from it keeping what the user typed, which the file holds.
    void TakeSavedBaseline(const CalibrationDataClass& saved);

    // ---- What goes out ----
    // The revised calibration with the open viewer's edits written into it,
    // as it goes into a file or the sensor.
    CalibrationDataClass& RevisedForOutput();
    // It went into a file.
    void MarkRevisedSaved();
    // It was stored permanently in the sensor, which now holds held (the
    // window's calibration as read back, or the image it saved): the typed
    // values it does not hold as typed stay unsaved, and are returned.
    std::vector<CalTypedValue> MarkRevisedStored(const CalibrationDataClass& held);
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
    void ShowBaselineSource();
    void TakeBaselineLayout();
    // The typed values: the record's and those typed into the open viewer,
    // less those it has worked out since.
    std::vector<CalTypedValue> TypedValues();
    // The viewer's pending values go into the revised calibration and the
    // record, so that the record can let go of those the user agreed to lose.
    void TakeViewerValues();
    // Any pending edits of the open viewer written into the revised
    // calibration, and what the user typed there into the record.
    void SaveViewerEdits();
    // The change bits mark the parts of the typed values.
    void MarkTypedParts();
    // Values typed into the revision other than the comment: it keeps the
    // time they were typed rather than take the baseline's.
    bool TypedValuesStampTime() const { return (m_typed.Parts() & ~CalPartComment) != 0; }
    // The merges of one rebuild, without the typed values.
    void MergeParts(int32_t newParts, int32_t baselineParts, bool keepEdits);

    CalProcedureRun m_run;
    CalTypedRecord m_typed;
    CalSetViewers* m_viewers = nullptr;
    std::array<NewDataCheck, 3> m_checks{};
    // A box's handling is running: its own revert must not run it again.
    std::array<bool, 3> m_checkGuards{};
    bool m_gainStarred = false;
    QString m_sourceLabel;
    QString m_destLabel;
};
