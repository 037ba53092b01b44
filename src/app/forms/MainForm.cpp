/*
 * Builds a main window and turns its Qt events into loading, activation and closing. Controls and
 * menus come first in the constructor, because WireCommand finds its items by object name and they
 * must exist by then. Wiring also marks an item as having a command, and SetCommandEnabled
 * switches on only marked items. A close that is not refused ends in Unload.
 */
#include "app/forms/MainForm.h"

#include "app/WindowTick.h"
#include "app/forms/MainFormView.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowSlots.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QLayout>

int MainForm::FormIndex() const
{
    return m_window.Slot();
}

MainForm::MainForm(WindowContext& window, QWidget* parent) : QMainWindow(parent), m_window(window)
{
    setObjectName(QStringLiteral("MainForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    // The window may become smaller than its controls need (when many windows
    // are tiled on a small screen): the controls then keep their size and
    // what does not fit is cut off, rather than windows overlapping.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    BuildMenus();
    WireWindowCommands();
    WireProcessingCommands();
    WireCalibrationCommands();
    WireInstrumentCommands();
    WireProgramCommands();
    WireConnectionCommands();
    WireGraphCommands();
    WireGraphDialogCommands();
    WireLegendCommands();
    WireFileCommands();
    WirePlotViewCommands();
    WireBatchCommands();
    WireFileDialogCommands();
    WireTerminalCommands();
    m_timer = new AcquisitionTimer(m_window, this);
    m_view = std::make_unique<MainFormView>(*this);
}

// Defined here, where MainFormView is a complete type, as unique_ptr needs that to delete it.
MainForm::~MainForm() = default;

QAction* MainForm::MenuItem(const QString& name) const
{
    return findChild<QAction*>(name);
}

QWidget* MainForm::Control(const QString& name) const
{
    return findChild<QWidget*>(name);
}

namespace {

const char* const CommandProperty = "keldavineCommand";

} // namespace

void MainForm::WireCommand(const QString& name, const std::function<void()>& command)
{
    QObject* item = MenuItem(name);
    if (!item)
        item = Control(name);
    // A name that matches nothing stops a debug build here; with asserts off it is ignored below.
    Q_ASSERT_X(item, "WireCommand", qPrintable(name));
    if (!item)
        return;
    if (auto* action = qobject_cast<QAction*>(item))
        connect(action, &QAction::triggered, this, command);
    else if (auto* button = qobject_cast<QAbstractButton*>(item))
        connect(button, &QAbstractButton::clicked, this, command);
    // The mark has to be set before the next call, which enables nothing without it. An item
    // lacking DesignEnabledProperty reads as false and starts disabled.
    item->setProperty(CommandProperty, true);
    SetCommandEnabled(name, item->property(DesignEnabledProperty).toBool());
}

bool MainForm::HasCommand(const QString& name) const
{
    QObject* item = MenuItem(name);
    if (!item)
        item = Control(name);
    return item && item->property(CommandProperty).toBool();
}

void MainForm::SetCommandEnabled(const QString& name, bool enabled)
{
    const bool allowed = enabled && HasCommand(name);
    if (QAction* action = MenuItem(name))
        action->setEnabled(allowed);
    else if (QWidget* control = Control(name))
        control->setEnabled(allowed);
}

void MainForm::showEvent(QShowEvent* event)
{
    LoadIfNeeded();
    QMainWindow::showEvent(event);
}

void MainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The change event also comes when the window loses activation, hence the isActiveWindow test;
    // activation before loading is passed over.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_loaded)
        Activated();
}

// A window that never loaded closes without questions, as m_loaded is tested before
// PrepToCloseForm is called.
void MainForm::closeEvent(QCloseEvent* event)
{
    // One closing question round at a time: a close asked for while the
    // window's questions are open is ignored.
    if (m_closing || (m_loaded && PrepToCloseForm() == -1)) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

MainForm* MainFormOf(int slot)
{
    // The range test keeps a bad slot number from MainWindows; the cast below gives nullptr for a
    // window of another type.
    if (slot < 0 || slot >= MainWindowSlotCount)
        return nullptr;
    return qobject_cast<MainForm*>(MainWindows(slot));
}
