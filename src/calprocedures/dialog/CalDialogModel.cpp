#include "calprocedures/dialog/CalDialogModel.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/dialog/CalSetViewers.h"
#include "calprocedures/dialog/MeasuredParts.h"
#include "calprocedures/offset/DarkOffsetResults.h"
#include "instrument/WindowContext.h"
#include "util/DateUtils.h"
#include "util/PathUtils.h"
#include "util/UserServices.h"

namespace {

const QString NotSaved = QStringLiteral("Not saved");

CalSetViewers& NoViewers()
{
    static CalSetViewers none;
    return none;
}

} // namespace

CalDialogModel::CalDialogModel(WindowContext& window, QObject* parent)
    : QObject(parent), m_run(window), m_viewers(&NoViewers())
{
    EnsureCalibration(window.Record);
    InstCal = window.Record.Calibration;
    BaselineCal = std::make_shared<CalibrationDataClass>();
    NewCal = std::make_shared<CalibrationDataClass>();
    // The layout of the calibration the dialog opens on, until a baseline
    // brings its own.
    StartNewCalibration(*NewCal, *InstCal);
    RevisedCal = std::make_shared<CalibrationDataClass>();
    InstrumentModel = window.Record.Instrument.DeviceType;
    m_run.InstrumentModel = InstrumentModel;
    if (IsCorvo(InstrumentModel)) {
        PrimaryChannelCount = ChannelCount = 1;
    } else if (IsLumivane(InstrumentModel)) {
        PrimaryChannelCount = NumPrimaryChannels(InstrumentModel);
        ChannelCount = NumChannels(InstrumentModel);
    }
}

CalDialogModel::~CalDialogModel() = default;

void CalDialogModel::SetViewers(CalSetViewers* viewers)
{
    m_viewers = viewers ? viewers : &NoViewers();
}

void CalDialogModel::Load()
{
    SetDestLabel(NotSaved);
    RevisedSaved = false;
    ProcState = ProcIdle;
    Measured.MuDone = Measured.OffsetsDone = Measured.GainsDone = false;
    UpdateNewDataChecks();
    BaselineCal->Copy(*InstCal);
    StartNewCalibration(*NewCal, *BaselineCal);
    ApplyBaselineCalibration();
    RevisedCal->Changed = 0;
}

// ---- The boxes ----

int32_t CalDialogModel::PartsOf(NewDataBox box)
{
    switch (box) {
    case NewDataBox::Mu:
        return MuBoxParts;
    case NewDataBox::Offset:
        return OffsetBoxParts;
    case NewDataBox::Gain:
        break;
    }
    return GainBoxParts;
}

void CalDialogModel::SetChecked(NewDataBox box, bool ticked)
{
    const int i = Index(box);
    if (m_checks[i].checked == ticked || m_checkGuards[i])
        return;
    m_checkGuards[i] = true;
    const int32_t part = PartsOf(box);
    if (ConfirmOverwriteRevisedParts(part) == AnswerYes) {
        m_checks[i].checked = ticked;
        if (ticked)
            MergeRevisedCalibration(part, 0, true);
        else
            MergeRevisedCalibration(0, part, true);
    }
    m_checkGuards[i] = false;
    emit ChecksChanged();
}

void CalDialogModel::SetBoxState(NewDataBox box, bool enabled, bool ticked)
{
    NewDataCheck& check = m_checks[Index(box)];
    if (!enabled) {
        check.enabled = false;
        SetChecked(box, false);
    } else if (!check.enabled) {
        check.enabled = true;
        SetChecked(box, ticked);
    }
}

void CalDialogModel::UpdateNewDataChecks()
{
    m_gainStarred = Measured.GainsDone && !Measured.OffsetsDone;
    SetBoxState(NewDataBox::Gain, Measured.GainsDone && Measured.OffsetsDone, true);
    SetBoxState(NewDataBox::Offset, Measured.OffsetsDone, true);
    SetBoxState(NewDataBox::Mu, Measured.MuDone, true);
    emit ChecksChanged();
}

// ---- Merging ----

void CalDialogModel::TakeViewerEdits()
{
    // Edits typed into the open viewer and not yet written back count as
    // edits too; those already written back keep their bits, so they stay
    // protected after the viewer has shown the calibration afresh.
    if (m_viewers->RevisedViewOpen())
        RevisedCal->Changed |= m_viewers->RevisedViewChanges();
}

int CalDialogModel::ConfirmOverwriteRevisedParts(int32_t calParts)
{
    TakeViewerEdits();
    int answer = AnswerYes;
    if (RevisedCal->Changed & calParts) {
        answer =
            AskYesNoCancel(QStringLiteral("Selecting different calibration data will overwrite changes you "
                                          "manually typed into the revised calibration.  Proceed?"),
                           QStringLiteral("Yes"), QString(), QStringLiteral("Cancel"));
    }
    if (answer == AnswerYes)
        RevisedCal->Changed &= ~calParts;
    return answer;
}

int CalDialogModel::ConfirmReplaceBaseline()
{
    TakeViewerEdits();
    int answer = AnswerYes;
    if (RevisedCal->Changed != 0) {
        answer = AskYesNoCancel(
            QStringLiteral("Selecting a new baseline calibration will overwrite any changes you "
                           "manually typed into the revised calibration.  Proceed?"),
            QStringLiteral("Yes"), QString(), QStringLiteral("Cancel"));
    }
    if (answer == AnswerYes)
        RevisedCal->Changed = 0;
    return answer;
}

void CalDialogModel::ShowBaselineSource()
{
    const QString file = BaselineCal->SourceFile();
    if (!file.isEmpty()) {
        m_sourceLabel = QStringLiteral("File \"") + GetBaseName(file) + u'.' + GetExtension(file) + u'"';
    } else {
        m_sourceLabel = DeviceTypeName(BaselineCal->DeviceType) + u' ' + BaselineCal->SerialNum;
    }
    emit LabelsChanged();
}

void CalDialogModel::TakeBaselineLayout()
{
    const bool linksChanged = TakeChannelLayout(*NewCal, *BaselineCal);
    if (linksChanged && Measured.OffsetsDone) {
        // Which channels were lit and which receiver a light shares decide
        // the offsets; the run kept every channel's statistics with the
        // light off and on.
        const OperationResult written =
            WriteDarkOffsets(Measured, InstrumentModel, ChannelCount, *InstCal, *NewCal);
        if (!written) {
            ShowResultMessage(written);
            Measured.OffsetsDone = false;
            UpdateNewDataChecks();
        }
    }
    emit ChannelLayoutChanged(linksChanged);
}

void CalDialogModel::ApplyBaselineCalibration()
{
    TakeBaselineLayout();
    RevisedCal->Copy(*BaselineCal);
    RevisedCal->Changed = 0;
    ShowBaselineSource();
    if (m_viewers->BaselineViewOpen())
        m_viewers->ReloadBaselineView();
    MergeCheckedParts(false);
}

void CalDialogModel::MergeCheckedParts(bool keepEdits)
{
    int32_t newParts = 0;
    int32_t baselineParts = 0;
    for (const NewDataBox box : {NewDataBox::Mu, NewDataBox::Offset, NewDataBox::Gain})
        (Check(box).checked ? newParts : baselineParts) |= PartsOf(box);
    MergeRevisedCalibration(newParts, baselineParts, keepEdits);
}

void CalDialogModel::MergeRevisedCalibration(int32_t newParts, int32_t baselineParts, bool keepEdits)
{
    CalibrationDataClass& revised = *RevisedCal;
    // The polynomial sigma is never measured here: it always comes from the
    // baseline.
    revised.Merge(*BaselineCal, CalPartPolySigma);
    if (!keepEdits) {
        // Nor is the mu of the fluorescence channels.
        for (int chan = NumPrimaryChannels(InstrumentModel); chan < NumChannels(InstrumentModel); ++chan)
            revised.SetMu(chan, 0, BaselineCal->Mu(chan));
    } else if (m_viewers->RevisedViewOpen()) {
        m_viewers->SaveRevisedViewEdits();
    }
    if (baselineParts != 0) {
        revised.Merge(*BaselineCal, baselineParts);
        revised.CalTime = BaselineCal->CalTime;
    }
    if (newParts != 0) {
        // Only what was measured: the new data's other channels are blank.
        revised.Merge(
            MeasuredOverBaseline(*BaselineCal, *NewCal, newParts, PrimaryChannelCount, ChannelCount),
            newParts);
        revised.CalTime = NowDayNumber();
    }
    // What is left marks the user's own edits.
    revised.Changed &= ~(newParts | baselineParts);
    if (m_viewers->RevisedViewOpen())
        m_viewers->ReloadRevisedView();
    if (newParts != 0 || baselineParts != 0)
        SetDestLabel(NotSaved);
    RevisedSaved = false;
}

// ---- Procedures ----

int CalDialogModel::CheckProcedureIdle(bool ask)
{
    if (ProcState == ProcIdle)
        return AnswerYes;
    QString subject = QStringLiteral("A calibration ");
    if (ProcState == ProcGain)
        subject = QStringLiteral("A gain calibration ");
    else if (ProcState == ProcOffset)
        subject = QStringLiteral("An offset calibration ");
    if (!ask) {
        ShowErrorMessage(subject +
                         QStringLiteral("is in progress.  You must quit or finish that process before "
                                        "starting another."));
        return AnswerCancel;
    }
    const int answer = AskYesNoCancel(subject + QStringLiteral("is in progress.  Do you wish to abandon it?"),
                                      QStringLiteral("Yes"), QStringLiteral("No"), QString(), AnswerNo);
    if (answer == AnswerYes)
        m_run.RequestCancel();
    return answer;
}

int CalDialogModel::CheckSensorIdle()
{
    if (ProcState != ProcIdle)
        return CheckProcedureIdle(false);
    if (MuStepWaiting) {
        ShowErrorMessage(
            QStringLiteral("A calibration is in progress.  You must quit or finish that process before "
                           "starting another."));
        return AnswerCancel;
    }
    return AnswerYes;
}

void CalDialogModel::SetDestLabel(const QString& text)
{
    m_destLabel = text;
    emit LabelsChanged();
}
