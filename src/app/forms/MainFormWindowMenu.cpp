// The titles of a main window and its Window menu: the open windows with
// their companions, and the four ways of arranging them.

#include "app/forms/MainForm.h"

#include "instdialogs/forms/TermulatorForm.h"
#include "instdialogs/forms/WindowMenuChoice.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"
#include "mainwindows/WindowMenu.h"

#include <QAction>
#include <QMenu>

// Keeps a main window's caption and the entries of its Window menu in step with the open windows.
// BuildWindowMenu stores a key in each entry, and SelectWindowFromWindowsMenu later turns that key
// back into a window to show. Entries are found by their numbered object names, so the numbers
// must run from 0 without a gap.
void MainForm::ShowTitles()
{
    setWindowTitle(m_window.SlotInfo.Caption);
    if (TermulatorForm* terminal = TerminalOf(m_window))
        terminal->ShowTitle();
}

void MainForm::BuildWindowMenu()
{
    const bool anyWindow = CountOpenWindows() > 0;
    for (int mode = 0; mode < 4; ++mode)
        SetCommandEnabled(QStringLiteral("Arrange_menu_%1").arg(mode), anyWindow);

    const std::vector<WindowMenuEntry> entries = WindowMenuEntries(m_window.Slot());
    QList<QAction*> existing;
    // Collects the entries already in the menu; the first number without an action ends the
    // search.
    for (int i = 0;; ++i) {
        QAction* action = MenuItem(QStringLiteral("AddWindows_menu_%1").arg(i));
        if (!action)
            break;
        existing << action;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        QAction* action = nullptr;
        if (i < size_t(existing.size())) {
            action = existing[qsizetype(i)];
        } else {
            // The handler keeps the number, not the window: the entry's key is read when it is
            // clicked, so a reused entry leads to the window it was last given.
            const int index = int(i);
            action = m_windowMenu->addAction(QString());
            action->setObjectName(QStringLiteral("AddWindows_menu_%1").arg(index));
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this, index] { SelectWindowFromWindowsMenu(index); });
        }
        action->setText(entries[i].Caption);
        action->setData(entries[i].Key);
        action->setChecked(entries[i].Checked);
        action->setVisible(true);
    }
    // The first entry always exists; the others go when their windows do.
    for (qsizetype i = qsizetype(entries.size()); i < existing.size(); ++i) {
        // With five entries present and two wanted, 0 and 1 are reused and 2 to 4 deleted, which
        // leaves the numbering without a gap. With none wanted, entry 0 is only hidden and serves
        // again at the next build.
        if (i == 0)
            existing[i]->setVisible(false);
        else
            delete existing[i];
    }
}

void MainForm::SelectWindowFromWindowsMenu(int index)
{
    QAction* action = MenuItem(QStringLiteral("AddWindows_menu_%1").arg(index));
    if (!action)
        return;
    // A click has already flipped the mark of a checkable action by the time this runs, so the
    // mark is set anew before the choice is shown.
    const WindowMenuChoice choice = WindowMenuChoiceForKey(action->data().toString());
    // The check mark stays on this window's own entry.
    action->setChecked(choice.Slot == m_window.Slot() && choice.Target == WindowMenuTarget::MainWindow);
    ShowWindowMenuChoice(choice);
}
