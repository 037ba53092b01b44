/*
 * Runs a terminal window for one main window's sensor, with typed keys going out and responses,
 * data and status values coming in. Incoming text reaches m_display first; ShowChanges notes what
 * is due and ShowDisplay copies it into the widgets, but only while the form is visible, so a
 * hidden terminal stays current at little cost. Keys are caught by an application-wide event
 * filter and sent one character at a time by TypeCharacter. Menu items and buttons are found by
 * object name and stay disabled until WireCommand has given them something to do. Closing hides
 * and empties the form, which is deleted only when its main window closes.
 */
#include "instdialogs/forms/TermulatorForm.h"

#include "instdialogs/forms/WindowMenuChoice.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalTransferWaits.h"
#include "instrument/commands/CommandSenders.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"
#include "util/Guarded.h"
#include "util/SteadyClock.h"
#include "util/UserServices.h"
#include "util/forms/BringForward.h"
#include "util/forms/FormMetrics.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString NoConnectionMessage =
    QStringLiteral("No commands can be sent because no connection is active. Use the Connect command to open "
                   "a connection");

// A fixed-pitch font of the size of the form's own font, so the columns line
// up and grow with the system font.
QFont FixedFont(const QWidget* widget)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(widget->font().pointSizeF());
    return font;
}

// The names are used at run time: WireCommand, SetCommandEnabled and ShowDisplay find their
// widgets by them, so a renamed widget is no longer found although everything still compiles.
template <typename W> W* Named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QPlainTextEdit* TextBox(QWidget* parent, const QString& name, const QString& tip)
{
    auto* box = Named(new QPlainTextEdit(parent), name);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap); // both scroll bars
    box->setFont(FixedFont(box));
    box->setToolTip(tip);
    return box;
}

// Replaces the whole text, which puts the cursor back at the start, hence the move to the end to
// show the newest line. The user's selection and scroll position are lost, so call it only when
// the text has changed.
void ShowAtEnd(QPlainTextEdit* box, const QString& text)
{
    box->setPlainText(text);
    box->moveCursor(QTextCursor::End);
    box->ensureCursorVisible();
}

} // namespace

TermulatorForm::TermulatorForm(WindowContext& window, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_window(window)
{
    setObjectName(QStringLiteral("TermulatorForm"));
    setWindowTitle(QStringLiteral("Terminal Emulator"));
    // Controls and menus come before any wiring, because WireCommand looks its target up by name
    // and connects nothing when the name does not exist yet.
    BuildControls();
    BuildMenus();
    WireOwnCommands();
    m_window.Companions.Terminal = this;
    connect(&m_window, &WindowContext::InputHandled, this,
            Guarded("refreshing the terminal", [this] { Refresh(); }));
    connect(&m_window, &WindowContext::InstrumentStatusRefreshed, this,
            Guarded("the terminal's save item", [this] { ShowInstrumentStatus(false); }));
    connect(&m_window, &WindowContext::InstrumentStateChanged, this,
            Guarded("the terminal's instrument state", [this] { ShowInstrumentStatus(true); }));
    connect(
        &m_window, &WindowContext::ConnectStatusShown, this,
        Guarded("the terminal's connection status", [this](const QString& text) { ShowStatusText(text); }));
    connect(&m_window, &WindowContext::ConnectionMenusChanged, this,
            Guarded("the terminal's connection menus", [this] { ShowConnectionMenus(); }));
    // The signal tells only of later changes, so the present state is shown once by hand.
    ShowConnectionMenus();
    // The terminal refresh comes before the tick calibrates the lines it
    // read: the panels show the last of them too, also when no line follows
    // (a family whose lines the terminal does not decode reads them there).
    connect(&m_window, &WindowContext::LastSamplesTaken, this, Guarded("the terminal's panels", [this] {
        RewriteSensorPanels(m_window, m_display, SteadyClockMs());
        ShowChanges();
    }));
    // Another sensor took the window over: the panels no longer show the
    // earlier sensor's last values, here or on the main window.
    connect(&m_window, &WindowContext::EarlierSensorDataClosed, this,
            Guarded("the terminal's panels", [this] {
                RewriteSensorPanels(m_window, m_display, SteadyClockMs());
                ShowChanges();
            }));
    // The terminal goes with its main window.
    connect(&m_window, &WindowContext::Closing, this, Guarded("closing the terminal", [this] {
        // Hiding a visible terminal runs hideEvent, which rebuilds the Window menus. The deletion
        // waits for the event loop, because the window's signal is still being delivered to this
        // object.
        hide();
        deleteLater();
    }));
    // Installed on the application, so one filter covers the form and all its children, whichever
    // has the focus. It therefore sees the events of other windows too and has to let them pass.
    qApp->installEventFilter(this);
    resize(CharWidths(this, 110), TextLines(this, 30));
}

// The filter is taken off before the members and child widgets go, so no event sent during their
// destruction reaches it.
TermulatorForm::~TermulatorForm()
{
    qApp->removeEventFilter(this);
}

QWidget* TermulatorForm::BuildTopStrip()
{
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    auto* connectButton = Named(new QToolButton(strip), QStringLiteral("AutoDetect_Button"));
    connectButton->setText(QStringLiteral("Connect"));
    connectButton->setToolTip(QStringLiteral("Connect to Instrument"));
    row->addWidget(connectButton);
    // Start and Stop share one place: one of them shows at a time.
    for (const auto& [name, caption, tip] : {std::tuple{"Start_Button", "Start", "Start Instrument"},
                                             std::tuple{"Stop_Button", "Stop", "Stop Instrument"}}) {
        auto* button = Named(new QToolButton(strip), QString::fromLatin1(name));
        button->setText(QString::fromLatin1(caption));
        button->setToolTip(QString::fromLatin1(tip));
        button->hide();
        row->addWidget(button);
    }
    auto* bar = Named(new QStatusBar(strip), QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    const char* const captions[] = {"Status", "Elapsed Time", "Depth", "Voltage", "Temp."};
    // Counts from 1 because the object names do: index 3 takes captions[2], "Depth", and becomes
    // StatusPanel_3, the label ShowDisplay fills with the depth.
    for (int index = 1; index <= 5; ++index) {
        auto* panel = Named(new QLabel(QString::fromLatin1(captions[index - 1]), bar),
                            QStringLiteral("StatusPanel_%1").arg(index));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        // A label otherwise guesses its format and would render text that looks like markup.
        panel->setTextFormat(Qt::PlainText);
        panel->setMinimumWidth(CharWidths(panel, index == 1 ? 16 : 9));
        if (index > 1)
            panel->hide(); // shown while the window is connected
        bar->addWidget(panel, index == 1 ? 2 : 1);
    }
    row->addWidget(bar, 1);
    return strip;
}

QWidget* TermulatorForm::BuildCommandArea()
{
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    m_command = Named(new QLineEdit(area), QStringLiteral("Command_Box"));
    m_command->setFont(FixedFont(m_command));
    m_command->setToolTip(QStringLiteral("Enter a command"));
    m_response = TextBox(area, QStringLiteral("Response_Box"), QStringLiteral("Display command responses"));
    auto* commandLabel = new QLabel(QStringLiteral("Command:"), area);
    commandLabel->setBuddy(m_command);
    auto* responseLabel = new QLabel(QStringLiteral("Response:"), area);
    responseLabel->setBuddy(m_response);

    m_dataDisplay =
        Named(new QGroupBox(QStringLiteral("Data Display"), area), QStringLiteral("DataDisplayFrame"));
    auto* options = new QVBoxLayout(m_dataDisplay);
    m_hex = Named(new QRadioButton(QStringLiteral("Raw Hex"), m_dataDisplay), QStringLiteral("ASCII_Option"));
    m_hex->setToolTip(QStringLiteral("Display Incomming Data Raw"));
    m_hex->setChecked(true);
    m_decimal =
        Named(new QRadioButton(QStringLiteral("Raw Decimal"), m_dataDisplay), QStringLiteral("Numerical"));
    options->addWidget(m_hex);
    options->addWidget(m_decimal);

    grid->addWidget(commandLabel, 0, 0);
    grid->addWidget(m_command, 0, 1);
    grid->addWidget(responseLabel, 1, 0, Qt::AlignTop);
    // The frame stands at the bottom of the left column, just above the divider.
    grid->addWidget(m_dataDisplay, 2, 0, Qt::AlignBottom);
    // The response box spans rows 1 and 2, and row 2 takes the spare height. That leaves room in
    // the left column for the label at the top and the frame at the bottom.
    grid->addWidget(m_response, 1, 1, 2, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    return area;
}

void TermulatorForm::BuildControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(BuildTopStrip());
    auto* line = new QFrame(central);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    // The divider between the command area and the data box; each side keeps
    // a few lines.
    auto* divider = Named(new QSplitter(Qt::Vertical, central), QStringLiteral("DividerPicture"));
    // Without this, dragging the divider past a side's minimum height would fold that side away
    // altogether.
    divider->setChildrenCollapsible(false);
    QWidget* commandArea = BuildCommandArea();
    // One command line plus three lines of response. BuildCommandArea must have run by now, since
    // it creates both widgets measured here.
    commandArea->setMinimumHeight(m_command->sizeHint().height() + TextLines(m_response, 3));
    m_data = TextBox(central, QStringLiteral("Data_Box"), QStringLiteral("Data from instrument"));
    m_data->setMinimumHeight(TextLines(m_data, 3));
    divider->addWidget(commandArea);
    divider->addWidget(m_data);
    divider->setStretchFactor(0, 3);
    divider->setStretchFactor(1, 2);
    layout->addWidget(divider, 1);
    setCentralWidget(central);

    // Watching one button is enough: the two exclude each other, so choosing Raw Hex switches this
    // one off and the same slot sets RawDecimal to false.
    connect(m_decimal, &QRadioButton::toggled, this, [this](bool on) { m_display.RawDecimal = on; });
}

// Ties a command to the menu item of that name or, if there is none, to the tool button. Call it
// once for a name: a second call adds another connection, and one click would then run both
// commands.
void TermulatorForm::WireCommand(const QString& name, const std::function<void()>& command)
{
    m_wired.insert(name, true);
    if (QAction* action = MenuItem(name)) {
        connect(action, &QAction::triggered, this, [command] { command(); });
        // The item returns to the state stored in its "designEnabled" property. An item without
        // that property reads as false and stays disabled until SetCommandEnabled turns it on.
        action->setEnabled(action->property("designEnabled").toBool());
        return;
    }
    if (auto* button = findChild<QToolButton*>(name)) {
        connect(button, &QToolButton::clicked, this, [command] { command(); });
        button->setEnabled(true);
    }
}

// A name that was never wired counts as false here, so its item stays disabled even when the
// caller asks for it to be enabled.
void TermulatorForm::SetCommandEnabled(const QString& name, bool enabled)
{
    const bool wired = m_wired.value(name, false);
    if (QAction* action = MenuItem(name))
        action->setEnabled(enabled && wired);
    else if (auto* button = findChild<QToolButton*>(name))
        button->setEnabled(enabled && wired);
}

QAction* TermulatorForm::MenuItem(const QString& name) const
{
    return findChild<QAction*>(name);
}

// Runs for a hidden terminal too: m_display is kept up to date, and only the copying into the
// widgets waits until the form shows.
void TermulatorForm::Refresh()
{
    UpdateTerminal(m_window, m_display, SteadyClockMs());
    ShowChanges();
}

void TermulatorForm::ShowChanges()
{
    if (m_display.PanelsChanged) {
        // The display's flag is cleared on every pass, so the form keeps its own note that the
        // panels are due. The note outlasts any number of passes while the form is hidden.
        m_panelsStale = true;
        m_display.PanelsChanged = false;
    }
    if (isVisible())
        ShowDisplay();
}

// Each flag is cleared only after its widget has been written. Unchanged boxes are left alone,
// because ShowAtEnd would pull a user who has scrolled back to the end again.
void TermulatorForm::ShowDisplay()
{
    if (m_display.ResponseChanged) {
        ShowAtEnd(m_response, m_display.ResponseBox);
        m_display.ResponseChanged = false;
    }
    if (m_display.DataChanged) {
        ShowAtEnd(m_data, m_display.DataBox.Text());
        m_display.DataChanged = false;
    }
    if (m_panelsStale) {
        // These lookups are not tested for null, so the names must match those BuildTopStrip
        // gives. Panels 1 and 2 are not written here.
        findChild<QLabel*>(QStringLiteral("StatusPanel_3"))->setText(m_display.DepthPanel);
        findChild<QLabel*>(QStringLiteral("StatusPanel_4"))->setText(m_display.VoltagePanel);
        findChild<QLabel*>(QStringLiteral("StatusPanel_5"))->setText(m_display.TempPanel);
        m_panelsStale = false;
    }
}

void TermulatorForm::ShowTerminal()
{
    BringForward(this);
}

void TermulatorForm::StartAfresh()
{
    // The new object also drops the old change flags and the kept texts. The queue is emptied as
    // well, so lines still waiting there do not turn up in the fresh terminal.
    m_display = TerminalDisplay{};
    m_panelsStale = false;
    m_window.TerminalQueue.Clear();
    m_response->clear();
    m_data->clear();
    m_command->clear();
    // If Raw Decimal was chosen, this switches it off, and its toggled slot writes false into the
    // new m_display, so button and flag agree.
    m_hex->setChecked(true);
}

bool TermulatorForm::WaitForOutput()
{
    // The leading :: picks the free function instead of this method. The token is made on the
    // spot, so callers get no handle to end the wait early.
    return ::WaitForOutput(m_window, CancellationToken());
}

// Returning false lets an event go its normal way; returning true ends it here. The type is tested
// first because every event of the application passes through.
bool TermulatorForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key press reaches the native window object first, which is no widget and is let through,
    // and then the focused widget, where it is caught. Dialogs opened over the terminal are
    // windows of their own and keep their keys.
    if (!widget || widget->window() != this || !isVisible())
        return false;
    if (type == QEvent::ShortcutOverride) {
        // The menus' shortcuts go before the boxes' own keys (Ctrl+X connects).
        event->ignore();
        // A focused text box would accept this event for its own editing keys and so keep them
        // from the shortcuts. Left ignored and stopped here, the key goes on to the menus.
        return true;
    }
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.isEmpty())
        return false; // no character: arrows, page keys and the like move as usual
    // The focus moves to the command box, so a key typed while the data box has it still shows up
    // where commands are entered.
    m_command->setFocus();
    TypeCharacter(text.front());
    return true; // handled once; no control inserts it by itself
}

// Each character goes out as it is typed; Enter, which arrives as a carriage return, passes the
// collected line to SendTerminalLine and empties the box. With the port closed, the user gets a
// message and the box stays as it was. A character above 0xFF, such as the euro sign (0x20AC), is
// dropped without a message.
void TermulatorForm::TypeCharacter(QChar typed)
{
    if (!m_window.Link().PortOpen()) {
        ShowErrorMessage(NoConnectionMessage);
        return;
    }
    if (typed == u'\r') {
        SendTerminalLine(m_window, m_command->text());
        m_command->clear();
        return;
    }
    // The wire carries one byte per character: a character beyond Latin-1
    // cannot reach the sensor.
    if (typed.unicode() > 0xFF)
        return;
    // Added at the end wherever the cursor stood, so the box shows the characters in the order
    // they were sent.
    m_command->setText(m_command->text() + typed);
    m_command->end(false);
    // The port can still fail after the check above. The error is caught here because Qt does not
    // support exceptions that leave an event handler; the character stays in the box.
    try {
        m_window.Link().Output(QString(typed));
    } catch (const SerialPortError& error) {
        ShowErrorMessage(error.description());
    }
}

void TermulatorForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Everything is marked as changed, because the widgets may be behind m_display by any number
    // of refreshes.
    m_display.ResponseChanged = m_display.DataChanged = true; // what was kept while hidden
    m_panelsStale = true;
    ShowDisplay();
    RebuildWindowMenus();
}

void TermulatorForm::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance when the form is minimised.
    // The terminal is then still open and keeps its entries.
    if (!event->spontaneous())
        RebuildWindowMenus(); // its entries leave the Window menus
}

void TermulatorForm::closeEvent(QCloseEvent* event)
{
    // Closing hides the terminal; it comes back as new.
    QMainWindow::closeEvent(event);
    // The form is still on screen at this point; Qt hides it after this handler returns with the
    // event accepted.
    StartAfresh();
}

void TermulatorForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // This event comes both when the window gains and when it loses activation; only the gain
    // counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Activated();
}

// Returns null when the window has no terminal, since qobject_cast passes a null pointer through,
// so callers must test the result.
TermulatorForm* TerminalOf(WindowContext& window)
{
    return qobject_cast<TermulatorForm*>(window.Companions.Terminal.data());
}
