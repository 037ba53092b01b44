/*
 * Passes what the window object asks of its window on screen to the main form, its dialogs and its
 * terminal. The constructor sets the view into the form's window object, so the form must outlive
 * the view, which holds it by reference. Questions about a terminal or calibration dialog that
 * does not exist get a harmless answer: false, or AnswerYes where closing is asked for.
 */
#include "app/forms/MainFormView.h"

#include "app/forms/MainForm.h"
#include "calprocedures/forms/CalMasterForm.h"
#include "calview/WindowCalCommands.h"
#include "chart/ChartSetup.h"
#include "chartcontrol/ChartControl.h"
#include "filecommands/LogFiles.h"
#include "filecommands/forms/SaveErrorAlert.h"
#include "instdialogs/ConnectQuestions.h"
#include "instdialogs/forms/CalReminderForm.h"
#include "instdialogs/forms/ConnectForm.h"
#include "instdialogs/forms/TermulatorForm.h"
#include "instrument/WindowCalibration.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectAttempt.h"
#include "mainwindows/MainWindowSlots.h"
#include "mainwindows/WindowTitles.h"

MainFormView::MainFormView(MainForm& form) : m_form(form)
{
    m_form.WindowObject().SetView(this);
}

MainFormView::~MainFormView()
{
    // A newer window of the slot may have set its own view meanwhile.
    WindowContext& window = m_form.WindowObject();
    if (&window.View() == this)
        window.SetView(nullptr);
}

QObject* MainFormView::DialogOwner()
{
    return &m_form;
}

bool MainFormView::IsInFront()
{
    return ActiveMainFormIndex() == m_form.FormIndex();
}

void MainFormView::ShowConnectionMenus()
{
    // The titles are brought up to date first, then the menus that depend on the connection.
    UpdateWindowTitles(m_form.WindowObject());
    m_form.ApplyConnectionMenus();
}

void MainFormView::ShowFileControls(bool logsOpen, bool sigmaLocked)
{
    m_form.ShowFileControls(logsOpen, sigmaLocked);
}

void MainFormView::ShowLoadedFileControls()
{
    m_form.ShowLoadedFileControls();
}

bool MainFormView::ShowSaveFailureNotice(const QString& text)
{
    ShowSaveErrorAlert(text, &m_form);
    // The result is true whatever the user does with the alert.
    return true;
}

int MainFormView::ShowConnectDialog()
{
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no arguments.
    return ::ShowConnectDialog(m_form.WindowObject(), &m_form);
}

bool MainFormView::ChartShown()
{
    return m_form.ChartShown();
}

bool MainFormView::ChannelViewShown()
{
    // isHidden() tells the panel's own state, so a panel that was opened still counts as shown
    // while the main window itself is not visible; isVisible() would give false then.
    const QWidget* panel = m_form.Control(QStringLiteral("Channel_Frame"));
    return panel && !panel->isHidden();
}

void MainFormView::ShowChannelView(bool shown)
{
    if (shown)
        m_form.OpenChannelView();
    else
        m_form.CloseChannelView();
}

void MainFormView::ShowInstrumentStatus(const InstrumentStatusControls& shown, bool redrawn)
{
    m_form.ShowInstrumentStatus(shown, redrawn);
}

int MainFormView::SelectCalibration()
{
    return SelectCalCommand(m_form.WindowObject(), &m_form);
}

void MainFormView::SetUpChart()
{
    // A window made but not loaded yet has no chart to lay out.
    WindowContext& window = m_form.WindowObject();
    if (window.Plot.Chart)
        SetUpChartForInstrument(window);
}

void MainFormView::ShowCalSource()
{
    m_form.UpdateCalSourceBox();
}

void MainFormView::EnableCalibrationItems(bool enabled)
{
    m_form.EnableCalibrationItems(enabled);
}

void MainFormView::ShowConnectDialogStatus(const QString& text)
{
    ShowStatusOnConnectDialogs(m_form.WindowObject(), text);
}

int MainFormView::CloseEarlierSensorData(const InstrumentIdentity& /*earlier*/)
{
    // Only a result of 1 lets the caller go on; any other value becomes AnswerCancel.
    return ::CloseEarlierSensorData(m_form.WindowObject()) == 1 ? AnswerYes : AnswerCancel;
}

// The connect dialog reads the calibration into one of its own and keeps the
// window's when the read-out fails.
std::optional<bool> MainFormView::ReconnectForReadBack()
{
    WindowContext& window = m_form.WindowObject();
    ConnectForm comparing(window, &m_form);
    comparing.SetLoadCalibration(true);
    comparing.setWindowTitle(QStringLiteral("Comparing Calibration"));
    // Shown with show() rather than exec(), because DoConnect has to run while the dialog is on
    // screen.
    comparing.show();
    const ConnectResult result = DoConnect(window, comparing, false);
    comparing.close();
    // The messages wait until the comparing dialog is closed, so they do not appear on top of it.
    ShowConnectMessages(result.messages);
    // The answer is the state of the port after the attempt, not the attempt's own result; this
    // method never returns an empty optional.
    return window.OnPort.IsOwnSensor();
}

void MainFormView::ShowTerminal()
{
    if (TermulatorForm* terminal = TerminalOf(m_form.WindowObject()))
        terminal->ShowTerminal();
}

bool MainFormView::TerminalDetecting()
{
    const TermulatorForm* terminal = TerminalOf(m_form.WindowObject());
    return terminal && terminal->Detecting();
}

void MainFormView::ShowCalReminder(const QString& serial, const QString& message, double now)
{
    ShowCalReminderForm(serial, message, now);
}

int16_t MainFormView::OpenLogs(const QString& rawFileType, bool withCalibratedLog)
{
    return int16_t(OpenDataFiles(m_form.WindowObject(), rawFileType, withCalibratedLog));
}

void MainFormView::StartTick()
{
    m_form.EnableTick();
}

int MainFormView::CloseCalDialog()
{
    // The cast gives null both when no dialog is open and when the object is of another type;
    // either way there is nothing to close and the answer is yes.
    auto* dialog = qobject_cast<CalMasterForm*>(m_form.WindowObject().Companions.CalDialog.data());
    if (!dialog)
        return AnswerYes;
    // The dialog is unloaded only after it has agreed to close; on any other answer it stays open
    // and the caller is told to cancel.
    if (dialog->PrepToClose() != AnswerYes)
        return AnswerCancel;
    dialog->Unload();
    return AnswerYes;
}
