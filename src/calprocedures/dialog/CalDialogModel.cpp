#include "calprocedures/dialog/CalDialogModel.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/dialog/CalSetViewers.h"
#include "calprocedures/dialog/MeasuredParts.h"
#include "calprocedures/offset/DarkOffsetResults.h"
#include "calview/CalViewerEdits.h"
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

// The parts whose merge writes a value the viewer edits. Beside its own
// part's, the mu merge writes the calibration temperature and the sigma
// merge the first sigma coefficient.
int32_t PartsThatMerge(const CalEditableValue& value)
{
    if (value.kind != NoOffsetKind)
        return CalPartOffset;
    const QString& box = value.box;
    if (box.startsWith(QLatin1String("GainBox_")))
        return CalPartGain;
    if (box == QLatin1String("MuBox") || box == QLatin1String("MuRhoBox"))
        return value.part; // CalPartMu, or CalPartFlMu on a fluorescence channel
    if (box == QLatin1String("bCalTempBox"))
        return CalPartMu;
    if (box == QLatin1String("SigmaExpBox") || box == QLatin1String("SigmaBox_0"))
        return CalPartExpSigma;
    return 0;
}

// The polynomial sigma is never measured here: the second and third
// coefficients always come from the baseline. The first stays as it is: it
// comes with the sigma exponent, from the new data or the baseline as the
// "Mu/Sigma" box says, and taking the baseline's here would drop a measured
// one whenever another box changes.
void TakeBaselinePolySigma(CalibrationDataClass& revised, const CalibrationDataClass& baseline)
{
    std::array<double, CalibrationDataClass::NumCalChannels> first{};
    for (int chan = 0; chan < CalibrationDataClass::NumCalChannels - 1; ++chan)
        first[size_t(chan)] = revised.Sigma(chan, 0);
    revised.Merge(baseline, CalPartPolySigma);
    for (int chan = 0; chan < CalibrationDataClass::NumCalChannels - 1; ++chan)
        revised.SetSigma(chan, 0, first[size_t(chan)]);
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

const CalibrationDataClass& CalDialogModel::SeenRevised()
{
    const CalibrationDataClass* work = m_viewers->RevisedViewOpen() ? m_viewers->RevisedViewWork() : nullptr;
    return work ? *work : *RevisedCal;
}

std::vector<CalEditableValue> CalDialogModel::TypedEdits()
{
    return TypedChanges(SeenRevised(), m_merged);
}

std::vector<CalEditableValue> CalDialogModel::TakeViewerEdits()
{
    // Edits typed into the open viewer and not yet written back count as
    // edits too; those already written back keep their bits, so they stay
    // protected after the viewer has shown the calibration afresh. The
    // values tell the rest: the viewer gives the revised calibration only
    // the bits of its latest edits, and forgets the earlier ones.
    if (m_viewers->RevisedViewOpen())
        RevisedCal->Changed |= m_viewers->RevisedViewChanges();
    std::vector<CalEditableValue> edits = TypedEdits();
    for (const CalEditableValue& edit : edits)
        RevisedCal->Changed |= edit.part;
    return edits;
}

int CalDialogModel::ConfirmOverwriteRevisedParts(int32_t calParts)
{
    std::vector<CalEditableValue> overwritten;
    for (const CalEditableValue& edit : TakeViewerEdits()) {
        if (PartsThatMerge(edit) & calParts)
            overwritten.push_back(edit);
    }
    int answer = AnswerYes;
    if ((RevisedCal->Changed & calParts) || !overwritten.empty()) {
        answer =
            AskYesNoCancel(QStringLiteral("Selecting different calibration data will overwrite changes you "
                                          "manually typed into the revised calibration.  Proceed?"),
                           QStringLiteral("Yes"), QString(), QStringLiteral("Cancel"));
    }
    if (answer == AnswerYes) {
        RevisedCal->Changed &= ~calParts;
        // The user let these go: the next merge of their parts replaces them.
        const CalibrationDataClass& seen = SeenRevised();
        for (const CalEditableValue& edit : overwritten)
            CopyEditableValue(seen, m_merged, edit);
    }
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
    m_merged.Copy(*BaselineCal);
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
    // The viewer's pending edits first: they are the user's as much as those
    // written back, and are kept the same way.
    if (keepEdits && m_viewers->RevisedViewOpen())
        m_viewers->SaveRevisedViewEdits();
    const std::vector<CalEditableValue> edits =
        keepEdits ? TypedChanges(revised, m_merged) : std::vector<CalEditableValue>{};
    const CalibrationDataClass typed = revised;

    const CalibrationDataClass measured =
        newParts != 0
            ? MeasuredOverBaseline(*BaselineCal, *NewCal, newParts, PrimaryChannelCount, ChannelCount)
            : CalibrationDataClass();
    for (CalibrationDataClass* target : {&revised, &m_merged}) {
        TakeBaselinePolySigma(*target, *BaselineCal);
        if (!keepEdits) {
            // Nor is the mu of the fluorescence channels.
            for (int chan = NumPrimaryChannels(InstrumentModel); chan < NumChannels(InstrumentModel); ++chan)
                target->SetMu(chan, 0, BaselineCal->Mu(chan));
        }
        if (baselineParts != 0) {
            target->Merge(*BaselineCal, baselineParts);
            target->CalTime = BaselineCal->CalTime;
        }
        if (newParts != 0) {
            // Only what was measured: the new data's other channels are blank.
            target->Merge(measured, newParts);
            target->CalTime = NowDayNumber();
        }
    }
    // What is left marks the user's own edits.
    revised.Changed &= ~(newParts | baselineParts);
    RestoreTypedEdits(typed, edits);
    if (newParts != 0 || baselineParts != 0)
        SetDestLabel(NotSaved);
    RevisedSaved = false;
}

void CalDialogModel::RestoreTypedEdits(const CalibrationDataClass& from,
                                       const std::vector<CalEditableValue>& edits)
{
    for (const CalEditableValue& edit : edits) {
        CopyEditableValue(from, *RevisedCal, edit);
        RevisedCal->Changed |= edit.part;
    }
    if (m_viewers->RevisedViewOpen())
        m_viewers->ReloadRevisedView();
}

void CalDialogModel::TakeNewParts(int32_t parts)
{
    const bool muTicked = Check(NewDataBox::Mu).checked;
    UpdateNewDataChecks();
    // What the user typed over the earlier evaluation stays (the merge keeps
    // it); the question comes when the user ticks or unticks the box.
    if ((parts & CalPartMu) && muTicked)
        MergeRevisedCalibration(MuBoxParts, 0, true);
    const std::pair<int32_t, NewDataBox> boxes[] = {
        {CalPartMu, NewDataBox::Mu}, {CalPartOffset, NewDataBox::Offset}, {CalPartGain, NewDataBox::Gain}};
    for (const auto& [part, box] : boxes) {
        if ((parts & part) && Check(box).enabled)
            SetChecked(box, true);
    }
}

void CalDialogModel::TakeSavedBaseline(const CalibrationDataClass& saved)
{
    if (m_viewers->RevisedViewOpen())
        m_viewers->SaveRevisedViewEdits();
    const CalibrationDataClass typed = *RevisedCal;
    const std::vector<CalEditableValue> edits = TypedChanges(typed, m_merged);
    BaselineCal->Copy(saved);
    ApplyBaselineCalibration();
    RestoreTypedEdits(typed, edits);
}

// ---- What goes out ----

CalibrationDataClass& CalDialogModel::RevisedForOutput()
{
    if (m_viewers->RevisedViewOpen())
        m_viewers->SaveRevisedViewEdits();
    return *RevisedCal;
}

void CalDialogModel::MarkRevisedSaved()
{
    RevisedSaved = true;
    m_saved = *RevisedCal;
}

bool CalDialogModel::HasUnsavedEdits()
{
    // Since the last save, or else since the merges.
    return !TypedChanges(SeenRevised(), RevisedSaved ? m_saved : m_merged).empty();
}

void CalDialogModel::DiscardUnsaved()
{
    RevisedSaved = true;
    m_saved = SeenRevised();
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
