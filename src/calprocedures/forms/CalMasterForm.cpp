/*
 * Runs the calibration dialog from opening to deletion: it builds the tabs, follows the sensor's
 * presence, owns the two viewer windows and passes requests between the procedures and the model.
 * Opening registers the dialog with its window and sets the instrument up; Unload undoes both,
 * once, whichever way the dialog goes. Closing has two stages: PrepToClose may still refuse, while
 * Unload cannot. Procedures can be running while the dialog is closed, so a count of them delays
 * the deletion until the last has returned. After Unload the object may live on for a while, and
 * methods that can be reached then test m_unloaded first.
 */
#include "calprocedures/forms/CalMasterForm.h"

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/dialog/CalInstrumentSetup.h"
#include "calprocedures/dialog/CalSettings.h"
#include "calprocedures/forms/CalGainTab.h"
#include "calprocedures/forms/CalLoadStoreTab.h"
#include "calprocedures/forms/CalMuTab.h"
#include "calprocedures/forms/CalOffsetTab.h"
#include "calprocedures/forms/CalSettingsForm.h"
#include "calprocedures/forms/GainTabForm.h"
#include "calview/forms/CalibrationForm.h"
#include "chart/PlotAxes.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowServices.h"
#include "util/Guarded.h"
#include "util/ProgramFolders.h"
#include "util/UserServices.h"
#include "util/forms/CentreOverOwner.h"
#include "util/forms/FormPersistence.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString PositionSection = QStringLiteral("CalMasterForm");
const QString BaselineCaption = QStringLiteral("Baseline Calibration");
const QString RevisedCaption = QStringLiteral("Revised Calibration");

// The pointer clears itself when the dialog is destroyed, so Instance never returns a dangling
// one.
QPointer<CalMasterForm>& TheDialog()
{
    static QPointer<CalMasterForm> dialog;
    return dialog;
}

QPushButton* NewButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // In a dialog, Qt lets Enter press an auto-default button; with this off, Enter in a field
    // does not open the help or close the dialog.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CalMasterForm* ShowCalibrationDialog(WindowContext& window, QWidget* owner)
{
    CalMasterForm* dialog = CalMasterForm::Instance();
    // A hidden dialog is not reused: it is unloaded and a new one is built, so the model is loaded
    // afresh. A visible one is only brought forward, with its work intact.
    if (dialog && !dialog->isVisible()) {
        dialog->Unload();
        dialog = nullptr;
    }
    if (!dialog)
        dialog = new CalMasterForm(window, owner);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

// The dialog has no parent, so it is not deleted along with the owner, which only lends its icon.
// The model gets its viewers before LoadDialog, so they are in place when the model loads.
CalMasterForm::CalMasterForm(WindowContext& window, QWidget* owner) : QDialog(nullptr), m_model(window)
{
    setObjectName(QStringLiteral("CalMasterForm"));
    if (owner)
        setWindowIcon(owner->windowIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    TheDialog() = this;
    m_model.SetViewers(this);
    LoadDialog();
}

CalMasterForm::~CalMasterForm()
{
    // The model is detached first, so that it cannot call back into a dialog that is being
    // destroyed.
    m_model.SetViewers(nullptr);
    if (!m_unloaded)
        Unload();
}

CalMasterForm* CalMasterForm::Instance()
{
    return TheDialog();
}

void CalMasterForm::LoadDialog()
{
    WindowContext& window = ParentWindow();
    m_model.Thresholds = RecallCalSettings();
    VsTimeCommand(window);
    // Remembered for the dialog's whole life: it decides which tabs are offered and whether a
    // missing sensor is worth a note.
    m_connectedAtLoad = window.OnPort.IsOwnSensor();
    window.Companions.CalDialog = this;
    // While it is the window's calibration dialog, the dialog takes the
    // sample of every line the window's line path decodes.
    connect(&window, &WindowContext::LineDecoded, this, [this](LineType, const RawSample& sample) {
        if (ParentWindow().Companions.CalDialog == this)
            AddSample(sample);
    });
    setWindowTitle(DeviceTypeName(m_model.InstCal->DeviceType) + QStringLiteral(" Calibration"));
    RebuildWindowMenus();
    // This comes before the tabs are made, because the Load/Store tab reads the model's checks and
    // labels in its constructor.
    m_model.Load();
    m_session.SetHost(this);
    SetUpInstrumentForCalibration(m_model.InstrumentModel, window);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    m_loadStoreTab = new CalLoadStoreTab(*this, m_tabs);
    m_muTab = new CalMuTab(*this, m_tabs);
    m_offsetTab = new CalOffsetTab(*this, m_tabs);
    m_gainTab = new CalGainTab(*this, m_tabs);
    m_tabs->addTab(m_loadStoreTab, QStringLiteral(" Load/Store "));
    m_tabs->addTab(m_muTab, QStringLiteral(" Mu "));
    m_tabs->addTab(m_offsetTab, QStringLiteral(" Dark Offsets "));
    m_tabs->addTab(m_gainTab, QStringLiteral(" Gains "));
    // The procedures that need the sensor are offered only when it is there.
    m_tabs->setTabVisible(OffsetTabIndex, m_connectedAtLoad);
    m_tabs->setTabVisible(GainTabIndex, m_connectedAtLoad);
    m_sensorNote = new QLabel(this);
    m_sensorNote->setObjectName(QStringLiteral("SensorNote"));
    m_sensorNote->setTextFormat(Qt::PlainText);
    m_sensorNote->setWordWrap(true);
    // Needs the tabs and the note to exist: it looks up the buttons by name and writes to the
    // note.
    FollowSensor();
    // Another sensor that became the window's, or the sensor gone: nothing
    // asks it until the dialog's sensor is back.
    connect(&window, &WindowContext::ConnectionMenusChanged, this,
            Guarded("the calibration dialog following its sensor", [this] { FollowSensor(); }));
    connect(&m_model, &CalDialogModel::ChecksChanged, m_loadStoreTab, &CalLoadStoreTab::ShowChecks);
    connect(&m_model, &CalDialogModel::LabelsChanged, m_loadStoreTab, &CalLoadStoreTab::ShowLabels);
    // Connected only after the tabs are added, since adding the first one already changes the
    // current tab. SSTab_Click receives the tab being left, as m_currentTab is updated inside it.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            Guarded("changing the tab", [this](int) { SSTab_Click(m_currentTab); }));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_sensorNote);
    layout->addWidget(BuildButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_tabs->setCurrentIndex(LoadStoreTabIndex);
    // Setting the index emits nothing when that tab is already current, so the arrival is run
    // directly.
    SSTab_Click(LoadStoreTabIndex);
    // Centred first, so that a remembered position can replace it.
    CentreOverOwner(this, qobject_cast<QWidget*>(window.View().DialogOwner()));
    RestoreWindowPosition(this, PositionSection);
}

QWidget* CalMasterForm::BuildButtons()
{
    auto* row = new QWidget(this);
    auto* help = NewButton(QStringLiteral("Help"), QStringLiteral("AboutButton"), row);
    auto* settings = NewButton(QStringLiteral("Advanced..."), QStringLiteral("SettingsButton"), row);
    auto* close = NewButton(QStringLiteral("Close"), QStringLiteral("CloseButton"), row);
    connect(help, &QPushButton::clicked, this, Guarded("opening the help", [this] { ShowHelp(); }));
    connect(settings, &QPushButton::clicked, this,
            Guarded("opening the settings", [this] { ShowSettings(); }));
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(help);
    layout->addWidget(settings);
    layout->addStretch();
    layout->addWidget(close);
    return row;
}

bool CalMasterForm::SensorThere() const
{
    return m_model.Run().Sensor.There();
}

// Brings the buttons that talk to the sensor and the note under the tabs in line with whether the
// sensor is there. It can be called at any time: after Unload it does nothing, and a button that
// is not found is passed over.
void CalMasterForm::FollowSensor()
{
    if (m_unloaded)
        return;
    const bool there = SensorThere();
    for (const char* name : {"GetInstCalButton", "ToInstButton"}) {
        if (auto* button = findChild<QPushButton*>(QLatin1String(name)))
            button->setEnabled(there);
    }
    // A running procedure's Start is the procedure's own (disabled while it
    // runs).
    if (m_runningProcedures == 0) {
        for (const char* name : {"OffsetStartButton", "GainStartButton"}) {
            if (auto* button = findChild<QPushButton*>(QLatin1String(name)))
                button->setEnabled(there);
        }
    }
    // A dialog loaded without a sensor says nothing of one.
    const bool note = m_connectedAtLoad && !there;
    m_sensorNote->setText(note ? m_model.Run().Sensor.AbsenceText() : QString());
    m_sensorNote->setVisible(note);
}

void CalMasterForm::SSTab_Click(int /*previousTab*/)
{
    // Read from the tab widget, not from the argument, so a direct call and the signal behave
    // alike.
    m_currentTab = m_tabs->currentIndex();
    switch (m_currentTab) {
    case MuTabIndex:
        m_muTab->Arrive();
        break;
    case OffsetTabIndex:
        m_offsetTab->Arrive();
        break;
    case GainTabIndex:
        m_gainTab->Arrive();
        break;
    default:
        m_loadStoreTab->Arrive();
        break;
    }
}

void CalMasterForm::ShowHelp()
{
    static const char* const Pages[] = {"aboutLoadStore.htm", "aboutMus.htm", "aboutOffsets.htm",
                                        "aboutGains.htm"};
    // The tab widget reports -1 when no tab is current; that becomes 0, the Load/Store page.
    const int tab = std::clamp(m_tabs->currentIndex(), 0, 3);
    const OperationResult shown = ShowHelpFile(QLatin1String(Pages[tab]));
    if (!shown.ok)
        ShowResultMessage(shown);
}

void CalMasterForm::ShowSettings()
{
    CalSettingsForm settings(m_model.Thresholds, this);
    settings.exec();
}

// ---- Closing ----

int CalMasterForm::PrepToClose()
{
    if (m_model.CheckProcedureIdle(true) != AnswerYes) {
        show();
        raise();
        return AnswerCancel;
    }
    m_model.ProcState = ProcIdle;
    const CalMeasurements& measured = m_model.Measured;
    // A value the revised viewer refuses is typed but cannot be saved: as
    // unsaved as measured data.
    const bool refused = RevisedView() && !RevisedView()->RefusalNote().isEmpty();
    // So is a value typed into the revised calibration and not saved since.
    if (((measured.OffsetsDone || measured.MuDone || measured.GainsDone) && !m_model.RevisedSaved) ||
        refused || m_model.HasUnsavedEdits()) {
        const int answer =
            AskYesNoCancel(QStringLiteral("You have unsaved calibration data.  Do you wish to discard?"),
                           QStringLiteral("Yes"), QStringLiteral("No"), QString(), AnswerNo);
        // Any answer but Yes keeps the dialog, including the question being dismissed.
        if (answer != AnswerYes) {
            show();
            raise();
            return AnswerCancel;
        }
        // A second call during the same close asks no more.
        m_model.DiscardUnsaved();
    }
    // Cancelling waits until the user has agreed, so a refused close leaves the session open.
    Run().RequestCancel();
    m_session.Close();
    for (CalibrationForm* view : {BaselineView(), RevisedView()}) {
        if (view)
            view->close();
    }
    return AnswerYes;
}

// Takes the dialog out of service. Besides closeEvent, the destructor and ShowCalibrationDialog
// call it, and those skip PrepToClose, so the cancelling and closing of viewers is repeated here.
void CalMasterForm::Unload()
{
    if (m_unloaded)
        return;
    // Set before anything else, so that calls arriving during the steps below, such as a second
    // Unload or FollowSensor, return at once.
    m_unloaded = true;
    WindowContext& window = ParentWindow();
    // Cleared only if still this dialog, so that a successor's registration is not wiped.
    if (window.Companions.CalDialog == this)
        window.Companions.CalDialog = nullptr;
    if (TheDialog() == this)
        TheDialog() = nullptr;
    Run().RequestCancel();
    m_session.Close();
    for (CalibrationForm* view : {BaselineView(), RevisedView()}) {
        if (view)
            view->close();
    }
    {
        // Only the dialog's own sensor goes back to normal operation.
        const CompanionOperation operation(window, Run().Sensor);
        RestoreInstrumentSettings(m_model.InstrumentModel, window);
    }
    RebuildWindowMenus();
    SaveWindowPosition(this, PositionSection);
    hide();
    DeleteWhenIdle();
}

// A procedure still on the call stack would return into a deleted object, so the deletion is left
// to the last ProcedureScope.
void CalMasterForm::DeleteWhenIdle()
{
    if (m_runningProcedures > 0)
        m_deleteWhenIdle = true;
    else
        deleteLater();
}

void CalMasterForm::closeEvent(QCloseEvent* event)
{
    // Once unloaded, the dialog closes without asking. The base class is not called, since its
    // handler would call reject, which leads back to close.
    if (!m_unloaded && PrepToClose() != AnswerYes) {
        event->ignore();
        return;
    }
    event->accept();
    Unload();
}

// Escape arrives here. Going through close puts the question about unsaved data to the user, where
// the base class would just hide the dialog.
void CalMasterForm::reject()
{
    close();
}

// Counts the procedures in progress, and they may nest. A button handler that starts another scope
// takes the count from 1 to 2; the inner end brings it to 1 and deletes nothing, and the outer end
// brings it to 0 and deletes a dialog that was unloaded meanwhile.
CalMasterForm::ProcedureScope::ProcedureScope(CalMasterForm& dialog) : m_dialog(&dialog)
{
    ++dialog.m_runningProcedures;
}

CalMasterForm::ProcedureScope::~ProcedureScope()
{
    if (!m_dialog)
        return;
    if (--m_dialog->m_runningProcedures == 0 && m_dialog->m_deleteWhenIdle)
        m_dialog->deleteLater();
}

// ---- The viewers ----

CalibrationForm* CalMasterForm::BaselineView() const
{
    // A viewer that was closed but not yet deleted counts as absent, so callers never write to a
    // window the user has dismissed.
    return m_baselineView && m_baselineView->isVisible() ? m_baselineView.data() : nullptr;
}

CalibrationForm* CalMasterForm::RevisedView() const
{
    return m_revisedView && m_revisedView->isVisible() ? m_revisedView.data() : nullptr;
}

CalibrationForm* CalMasterForm::MakeViewer(const std::shared_ptr<CalibrationDataClass>& calibration,
                                           const QString& caption)
{
    auto* viewer = new CalibrationForm(calibration, nullptr, this);
    viewer->setModal(false);
    viewer->SetFixedCaption(caption);
    // The position is kept under the caption, the same key that is used to restore it below, so
    // the two viewers remember separate places.
    viewer->SavePositionByCaption = true;
    CentreOverOwner(viewer, this);
    RestoreWindowPosition(viewer, caption);
    // A closed viewer deletes itself later, from the event loop; the Show methods deal with one
    // still waiting for that.
    connect(viewer, &QDialog::finished, viewer, &QObject::deleteLater);
    return viewer;
}

void CalMasterForm::ShowBaselineView()
{
    if (!BaselineView()) {
        // A closed viewer may still be awaiting its deletion. It is deleted now so that the new
        // one can take its place; deleting a null pointer does nothing.
        delete m_baselineView;
        m_baselineView = MakeViewer(m_model.BaselineCal, BaselineCaption);
        // The baseline is for looking at only, so the edit box and OK go too, which the revised
        // viewer keeps.
        for (const char* name :
             {"EditCheck", "OK_Button", "SelectFileButton", "CompareButton", "SaveButton"}) {
            if (auto* control = m_baselineView->findChild<QWidget*>(QLatin1String(name)))
                control->hide();
        }
    }
    m_baselineView->show();
    m_baselineView->raise();
    m_baselineView->activateWindow();
}

void CalMasterForm::ShowRevisedView()
{
    if (!RevisedView()) {
        delete m_revisedView;
        m_revisedView = MakeViewer(m_model.RevisedCal, RevisedCaption);
        for (const char* name : {"SelectFileButton", "CompareButton", "SaveButton"}) {
            if (auto* control = m_revisedView->findChild<QWidget*>(QLatin1String(name)))
                control->hide();
        }
        // What the user confirms there by "OK" is recorded as typed (what a
        // write the dialog asks for confirms comes back from that write).
        connect(m_revisedView, &CalibrationForm::ValuesConfirmed, this,
                Guarded("recording the typed values",
                        [this](const CalConfirmedValues& confirmed) { m_model.TakeTypedValues(confirmed); }));
    }
    m_revisedView->show();
    m_revisedView->raise();
    m_revisedView->activateWindow();
}

bool CalMasterForm::BaselineViewOpen() const
{
    return BaselineView() != nullptr;
}

void CalMasterForm::ReloadBaselineView()
{
    if (CalibrationForm* view = BaselineView()) {
        view->CopySrcCal();
        view->LoadDataIntoCalForm();
        view->SetFixedCaption(BaselineCaption);
    }
}

bool CalMasterForm::RevisedViewOpen() const
{
    return RevisedView() != nullptr;
}

// With no viewer open the result is an empty set, so callers need not check RevisedViewOpen first.
// The same holds for SaveRevisedViewEdits.
CalConfirmedValues CalMasterForm::RevisedViewPending()
{
    CalibrationForm* view = RevisedView();
    return view ? view->PendingValues() : CalConfirmedValues{};
}

CalConfirmedValues CalMasterForm::SaveRevisedViewEdits()
{
    CalibrationForm* view = RevisedView();
    return view ? view->SaveChangesToSourceCal() : CalConfirmedValues{};
}

void CalMasterForm::ReloadRevisedView()
{
    if (CalibrationForm* view = RevisedView())
        view->ReloadFromSource();
}

// ---- What the procedures ask of the dialog ----

bool CalMasterForm::ConfirmOverwriteRevisedParts(uint32_t parts)
{
    // Only an answer of 1 counts as consent; any other value keeps the revised parts.
    return m_model.ConfirmOverwriteRevisedParts(int32_t(parts)) == 1;
}

void CalMasterForm::UpdateNewDataChecks()
{
    m_model.UpdateNewDataChecks();
}

void CalMasterForm::TakeNewParts(uint32_t parts)
{
    m_model.TakeNewParts(int32_t(parts));
}

// The message appears in both cases, while the ratios are redrawn only when the gains were set. A
// dialog already unloaded is left untouched.
void CalMasterForm::ShowRecomputedGains(bool set)
{
    if (m_unloaded)
        return;
    if (set)
        ::ShowGainRatios(m_model.Measured, m_model.PrimaryChannelCount, *m_gainTab->Form());
    m_gainTab->Form()->SetMessage(GainsRecomputedMessage(set), MessageTone::Normal);
}

void CalMasterForm::TurnOnGraphChannels(uint32_t parts)
{
    ::TurnOnGraphChannels(ParentWindow(), int(parts));
}

void CalMasterForm::BringToFront()
{
    if (m_unloaded)
        return;
    show();
    raise();
    activateWindow();
}

// Runs one procedure with the dialog kept alive and its commands bound to the dialog's sensor. The
// scopes end in reverse order, so the sensor binding is released before a waiting deletion can be
// scheduled.
void CalMasterForm::RunProcedure(const std::function<void()>& action)
{
    {
        ProcedureScope scope(*this);
        // What the procedure sends goes to the dialog's sensor only.
        const CompanionOperation operation(ParentWindow(), Run().Sensor);
        action();
    }
    // This stands outside the braces because FollowSensor leaves the Start buttons alone while the
    // count is above 0. If the procedure ended in an unload, deletion is only queued, so the call
    // is still valid and returns at once.
    FollowSensor();
}
