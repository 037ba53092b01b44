#include "calprocedures/dialog/CalDialogModel.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/dialog/CalSetViewers.h"
#include "calprocedures/dialog/MeasuredParts.h"
#include "calprocedures/dialog/RevisedTypedValues.h"
#include "calprocedures/offset/DarkOffsetResults.h"
#include "instrument/WindowContext.h"
#include "util/DateUtils.h"
#include "util/PathUtils.h"
#include "util/UserServices.h"

#include <QStringList>
#include <algorithm>

namespace {

const QString NotSaved = QStringLiteral("Not saved");

CalSetViewers& NoViewers()
{
    static CalSetViewers none;
    return none;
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
    m_typed.Clear();
    ApplyBaselineCalibration();
}

// ---- The boxes ----

QString CalDialogModel::CheckCaption(NewDataBox box)
{
    switch (box) {
    case NewDataBox::Mu:
        return QStringLiteral("Mu/Sigma");
    case NewDataBox::Offset:
        return QStringLiteral("Offsets");
    case NewDataBox::Gain:
        break;
    }
    return QStringLiteral("Gains");
}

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

// ---- What the user typed ----

void CalDialogModel::TakeTypedValues(const CalConfirmedValues& confirmed)
{
    m_typed.Take(confirmed);
    MarkTypedParts();
}

void CalDialogModel::MarkTypedParts()
{
    RevisedCal->Changed = m_typed.Parts();
}

std::vector<CalTypedValue> CalDialogModel::TypedValues()
{
    if (!m_viewers->RevisedViewOpen())
        return m_typed.Values();
    CalTypedRecord typed = m_typed;
    typed.Take(m_viewers->RevisedViewPending());
    return typed.Values();
}

void CalDialogModel::TakeViewerValues()
{
    if (m_viewers->RevisedViewOpen() && !m_viewers->RevisedViewPending().IsEmpty())
        SaveViewerEdits();
}

void CalDialogModel::SaveViewerEdits()
{
    if (m_viewers->RevisedViewOpen())
        TakeTypedValues(m_viewers->SaveRevisedViewEdits());
}

// ---- Merging ----

int CalDialogModel::ConfirmOverwriteRevisedParts(int32_t calParts)
{
    const auto overwritten = [calParts](const CalEditableValue& value) {
        return (PartsThatMerge(value) & calParts) != 0;
    };
    int32_t overwrittenParts = 0;
    for (const CalTypedValue& typed : TypedValues())
        overwrittenParts |= PartsThatMerge(typed.value) & calParts;
    if (overwrittenParts == 0)
        return AnswerYes;
    // Named, so that two questions of one event (an offset run ends with
    // the gains) say which is which.
    QStringList boxes;
    for (const NewDataBox box : {NewDataBox::Mu, NewDataBox::Offset, NewDataBox::Gain}) {
        if (overwrittenParts & PartsOf(box))
            boxes << u'"' + CheckCaption(box) + u'"';
    }
    const QString named = boxes.size() > 1 ? boxes.mid(0, boxes.size() - 1).join(QStringLiteral(", ")) +
                                                 QStringLiteral(" and ") + boxes.last()
                                           : boxes.value(0);
    const int answer =
        AskYesNoCancel(QStringLiteral("Selecting different calibration data for %1 will overwrite "
                                      "changes you manually typed into the revised calibration.  "
                                      "Proceed?")
                           .arg(named),
                       QStringLiteral("Yes"), QString(), QStringLiteral("Cancel"));
    if (answer == AnswerYes) {
        // The user let these go: the next merge of their parts replaces them.
        TakeViewerValues();
        m_typed.DropIf(overwritten);
        MarkTypedParts();
    }
    return answer;
}

int CalDialogModel::ConfirmReplaceBaseline()
{
    if (TypedValues().empty())
        return AnswerYes;
    return AskYesNoCancel(
        QStringLiteral("Selecting a new baseline calibration will overwrite any changes you "
                       "manually typed into the revised calibration.  Proceed?"),
        QStringLiteral("Yes"), QString(), QStringLiteral("Cancel"));
}

void CalDialogModel::ReplaceBaseline(const CalibrationDataClass& baseline)
{
    // What the viewer holds pending goes with the rest.
    SaveViewerEdits();
    m_typed.Clear();
    MarkTypedParts();
    BaselineCal->Copy(baseline);
    ApplyBaselineCalibration();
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
    // The viewer's pending edits are the user's: kept as those confirmed
    // (the baseline may be the one there was, a file of another model
    // having been refused).
    SaveViewerEdits();
    TakeBaselineLayout();
    // The copy writes over every typed value; the record puts them back
    // (it holds some only when the baseline is the file the revised
    // calibration was just saved to).
    const CalibrationDataClass before = *RevisedCal;
    RevisedCal->Copy(*BaselineCal);
    PutBackTypedValues(m_typed, before, *RevisedCal, [](const CalEditableValue&) { return true; });
    MarkTypedParts();
    if (TypedValuesStampTime())
        RevisedCal->CalTime = before.CalTime;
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
    // The viewer's pending edits first: they are the user's as much as those
    // confirmed, and are kept the same way.
    if (keepEdits)
        SaveViewerEdits();
    const CalibrationDataClass before = *RevisedCal;
    MergeParts(newParts, baselineParts, keepEdits);
    const int32_t parts = newParts | baselineParts;
    PutBackTypedValues(m_typed, before, *RevisedCal, [parts, keepEdits](const CalEditableValue& value) {
        return MergeWritesOver(value, parts, keepEdits);
    });
    MarkTypedParts();
    if (m_viewers->RevisedViewOpen())
        m_viewers->ReloadRevisedView();
    if (parts != 0)
        SetDestLabel(NotSaved);
    RevisedSaved = false;
}

void CalDialogModel::MergeParts(int32_t newParts, int32_t baselineParts, bool keepEdits)
{
    CalibrationDataClass& revised = *RevisedCal;
    TakeBaselinePolySigma(revised, *BaselineCal);
    if (!keepEdits) {
        // Nor is the mu of the fluorescence channels.
        for (int chan = NumPrimaryChannels(InstrumentModel); chan < NumChannels(InstrumentModel); ++chan)
            revised.SetMu(chan, 0, BaselineCal->Mu(chan));
    }
    if (baselineParts != 0) {
        revised.Merge(*BaselineCal, baselineParts);
        // The typed values that stay keep the time they were typed.
        if (!TypedValuesStampTime())
            revised.CalTime = BaselineCal->CalTime;
    }
    if (newParts != 0) {
        // Only what was measured: the new data's other channels are blank.
        revised.Merge(
            MeasuredOverBaseline(*BaselineCal, *NewCal, newParts, PrimaryChannelCount, ChannelCount),
            newParts);
        revised.CalTime = NowDayNumber();
    }
}

void CalDialogModel::TakeNewParts(int32_t parts)
{
    const bool muTicked = Check(NewDataBox::Mu).checked;
    std::array<bool, 3> enabledBefore{};
    for (const NewDataBox box : {NewDataBox::Mu, NewDataBox::Offset, NewDataBox::Gain})
        enabledBefore[Index(box)] = Check(box).enabled;
    // A box this enables is ticked by it, once.
    UpdateNewDataChecks();
    // What the user typed over the earlier evaluation stays (the merge keeps
    // it); the question comes when the user ticks or unticks the box.
    if ((parts & CalPartMu) && muTicked)
        MergeRevisedCalibration(MuBoxParts, 0, true);
    const std::pair<int32_t, NewDataBox> boxes[] = {
        {CalPartMu, NewDataBox::Mu}, {CalPartOffset, NewDataBox::Offset}, {CalPartGain, NewDataBox::Gain}};
    for (const auto& [part, box] : boxes) {
        if ((parts & part) && enabledBefore[Index(box)] && Check(box).enabled)
            SetChecked(box, true);
    }
}

void CalDialogModel::TakeSavedBaseline(const CalibrationDataClass& saved)
{
    SaveViewerEdits();
    BaselineCal->Copy(saved);
    // The file was written from the revised calibration, whose channels'
    // gains are relative to the gain settings it knows; the file does not
    // say which (reading takes the setting whose gain is 1, which a typed
    // gain may have changed), and a merge at another setting would rescale
    // them.
    for (int chan = 0; chan < CalibrationDataClass::NumCalChannels - 1; ++chan) {
        const int16_t setting = RevisedCal->MuGain(chan);
        if (setting == 1 || setting == 2)
            BaselineCal->SetMuGain(chan, setting);
    }
    ApplyBaselineCalibration();
}

// ---- What goes out ----

CalibrationDataClass& CalDialogModel::RevisedForOutput()
{
    SaveViewerEdits();
    return *RevisedCal;
}

void CalDialogModel::MarkRevisedSaved()
{
    RevisedSaved = true;
    m_typed.Clear();
    MarkTypedParts();
}

std::vector<CalTypedValue> CalDialogModel::MarkRevisedStored(const CalibrationDataClass& held)
{
    RevisedSaved = true;
    const std::vector<CalTypedValue> missing = ValuesNotHeld(m_typed, held);
    m_typed.DropIf([&](const CalEditableValue& value) {
        return std::none_of(missing.cbegin(), missing.cend(),
                            [&](const CalTypedValue& typed) { return SameValue(typed.value, value); });
    });
    MarkTypedParts();
    return missing;
}

bool CalDialogModel::HasUnsavedEdits()
{
    return !TypedValues().empty();
}

void CalDialogModel::DiscardUnsaved()
{
    RevisedSaved = true;
    m_typed.Clear();
    MarkTypedParts();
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
